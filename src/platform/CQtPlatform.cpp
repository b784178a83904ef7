/*
 * Backs the platform with Qt. Message boxes and file dialogs are shown over the active window, the
 * system clipboard holds one MIME type per format, and integer profile values live in persistent
 * QSettings. The File Format question and progress are not shown: the first returns nullopt, and
 * the second reports nothing.
 */
#include "CQtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace varnel {

namespace {

// Until the progress window exists, long operations report nothing visible.
class CSilentProgress : public IProgress {
public:
    void SetTitle(const std::string&) override {}
    void SetMessage(const std::string&, bool) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void Close(int) override {}
};

QString MimeTypeFor(const std::string& format)
{
    // Example: format Pattern maps to application/x-varnel-pattern; lower-casing makes the case of
    // the format name irrelevant.
    return QStringLiteral("application/x-varnel-") + QString::fromStdString(format).toLower();
}

QSettings Profile()
{
    // A QSettings made on each call opens the same persistent store, named by organization and
    // application.
    return QSettings(QStringLiteral("Sorel Labs Inc."), QStringLiteral("Varnel"));
}

} // namespace

int CQtPlatform::MessageBox(const std::string& text, unsigned style)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Varnel"));
    box.setText(QString::fromStdString(text));
    // The masked style picks the icon; other values leave the box without one.
    switch (style & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // Cancel, and any result not listed, maps to IDCANCEL.
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
    }
}

std::optional<CFileDialogResult> CQtPlatform::AskFileName(const CFileDialogRequest& request)
{
    QStringList filters;
    // Each filter has the form text|patterns, so Text|*.txt;*.csv becomes Text (*.txt *.csv).
    // Without a bar, the whole entry is the text and the patterns are empty.
    for (const auto& f : request.aFilters) {
        auto bar = f.find('|');
        QString text = QString::fromStdString(f.substr(0, bar));
        QString patterns = bar == std::string::npos ? QString() : QString::fromStdString(f.substr(bar + 1));
        filters << QStringLiteral("%1 (%2)").arg(text, patterns.replace(';', ' '));
    }
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.strTitle));
    dialog.setAcceptMode(request.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // An index outside the filters leaves Qt's default selection.
    if (request.nFilterIndex >= 0 && request.nFilterIndex < filters.size())
        dialog.selectNameFilter(filters[request.nFilterIndex]);
    // The suffix is added when the user types a name without one.
    dialog.setDefaultSuffix(QString::fromStdString(request.strDefaultExt));
    if (!request.strInitialPath.empty())
        dialog.selectFile(QString::fromStdString(request.strInitialPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    CFileDialogResult result;
    result.strPath = dialog.selectedFiles().first().toStdString();
    // indexOf gives -1 when the chosen filter is not in the list.
    result.nFilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    // bTimeColumn is not offered in this dialog; the request's value passes through.
    result.bTimeColumn = request.bTimeColumn;
    return result;
}

std::optional<CFileFormatChoice> CQtPlatform::AskFileFormat(const CFileFormatRequest&)
{
    return std::nullopt;
}

std::unique_ptr<IProgress> CQtPlatform::CreateProgress(bool)
{
    return std::make_unique<CSilentProgress>();
}

void CQtPlatform::Beep()
{
    QApplication::beep();
}

int CQtPlatform::GetProfileInt(const std::string& section, const std::string& key, int nDefault)
{
    // QSettings treats the slash as a group separator, so each section becomes a group holding its
    // keys.
    return Profile().value(QString::fromStdString(section + '/' + key), nDefault).toInt();
}

void CQtPlatform::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    Profile().setValue(QString::fromStdString(section + '/' + key), value);
}

void CQtPlatform::SetClipboardBlock(const std::string& format, const std::vector<uint8_t>& data)
{
    // setMimeData takes ownership of the QMimeData, so it is allocated with new and not deleted
    // here. The call replaces all clipboard formats at once.
    auto* mime = new QMimeData;
    mime->setData(MimeTypeFor(format), QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    QApplication::clipboard()->setMimeData(mime);
}

std::optional<std::vector<uint8_t>> CQtPlatform::GetClipboardBlock(const std::string& format)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // Null clipboard content and a missing format both give nullopt.
    if (!mime || !mime->hasFormat(MimeTypeFor(format)))
        return std::nullopt;
    QByteArray bytes = mime->data(MimeTypeFor(format));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool CQtPlatform::OpenDocument(const std::string& path)
{
    // The path becomes a file URL opened with the desktop's default application; the result says
    // whether Qt could open it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace varnel
