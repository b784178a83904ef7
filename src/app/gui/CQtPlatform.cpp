/*
 * Implements the window application's platform services on Qt: message boxes, file and format
 * dialogs, progress windows, the settings-backed profile, the clipboard and the desktop's opener.
 * MessageBox sends each message first to a collecting sink, then to the notice queue, and only
 * then to ShowMessageBox, which builds a box on the heap and maps its answer to the ID codes.
 * Clipboard blocks travel under a MIME type that MimeTypeFor derives from the format name, so the
 * setter and the readers must be given the same name.
 */
#include "app/gui/CQtPlatform.h"

#include "app/CFrameRules.h"

#include "platform/gui/CFileFormatDlg.h"
#include "app/gui/CQtProgress.h"
#include "platform/gui/CSignalFileDlg.h"
#include "views/CClipboardBlock.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QUrl>

namespace varnel {

namespace {

// The private clipboard formats the application registers: the name is the
// format's description, the MIME type what the desktop clipboard carries, so
// two running instances exchange blocks under it.
struct CClipboardFormat {
    const char* szName;
    const char* szMimeType;
};
constexpr CClipboardFormat kClipboardFormats[] = {
    {CClipboardBlock::kFormatName, CClipboardBlock::kMimeType},
};

// Known formats take their registered MIME type; any other name is lower-cased after a common
// prefix, so "Pattern" becomes "application/x-varnel-pattern".
QString MimeTypeFor(const std::string& format)
{
    for (const CClipboardFormat& known : kClipboardFormats)
        if (format == known.szName)
            return QString::fromLatin1(known.szMimeType);
    return QStringLiteral("application/x-varnel-") + QString::fromStdString(format).toLower();
}

// A new QSettings for each call; its writes reach the store at the latest when it is destroyed at
// the end of the calling statement.
QSettings Profile()
{
    return QSettings(QStringLiteral("Sorel Labs Inc."), QStringLiteral("Varnel"));
}

} // namespace

int CQtPlatform::MessageBox(const std::string& text, unsigned style)
{
    // Only messages with a lone OK button are collected; a question still opens a box, since its
    // caller needs the answer.
    if (m_pCollected && (style & MB_TYPEMASK) == MB_OK) {
        m_pCollected->push_back(text);
        return IDOK;
    }
    // When the notice queue takes the text, no box is shown now and the caller gets IDOK.
    if (m_notices.Offer(text, style))
        return IDOK;
    return ShowMessageBox(text, style);
}

void CQtPlatform::ShowHeldNotices()
{
    // Each held notice opens its own box, one after the other, and each answer is dropped.
    for (const CNoticeQueue::CNotice& notice : m_notices.TakeHeld())
        ShowMessageBox(notice.strText, notice.nStyle);
}

int CQtPlatform::ShowMessageBox(const std::string& text, unsigned style)
{
    // The parent may go while the box is open (the splash closes itself on a
    // timer) and take the box along: the box is never on the stack.
    QPointer<QMessageBox> box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(QStringLiteral("Varnel"));
    box->setText(QString::fromStdString(text));
    // A value matching none of the four icon cases leaves the box without an icon.
    switch (style & 0xF0) {
    case MB_ICONERROR:
        box->setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box->setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box->setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // A type with no case here, MB_OK among them, gets a lone OK button.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    }
    const int answer = box->exec();
    delete box.data(); // null when its parent went and took it along
    switch (answer) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

std::optional<CFileDialogResult> CQtPlatform::AskFileName(const CFileDialogRequest& request)
{
    CSignalFileDlg dialog(request, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    CFileDialogResult result = dialog.Result();
    // An accepted dialog that yields no path counts as cancelled, so callers never get an empty
    // path.
    if (result.strPath.empty())
        return std::nullopt;
    return result;
}

std::optional<CFileFormatChoice> CQtPlatform::AskFileFormat(const CFileFormatRequest& request)
{
    CFileFormatDlg dialog(request, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

std::unique_ptr<IProgress> CQtPlatform::CreateProgress(bool bShowClose)
{
    return std::make_unique<CQtProgress>(bShowClose);
}

void CQtPlatform::Beep()
{
    QApplication::beep();
}

int CQtPlatform::GetProfileInt(const std::string& section, const std::string& key, int nDefault)
{
    // Keys are stored as "section/key": section "Frame" and key "Width" read "Frame/Width", and a
    // missing key yields nDefault.
    return Profile().value(QString::fromStdString(section + '/' + key), nDefault).toInt();
}

void CQtPlatform::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    Profile().setValue(QString::fromStdString(section + '/' + key), value);
}

std::string CQtPlatform::GetProfileString(const std::string& section, const std::string& key)
{
    // A missing key yields an empty string, which callers cannot tell from a stored empty value.
    return Profile().value(QString::fromStdString(section + '/' + key)).toString().toStdString();
}

void CQtPlatform::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    Profile().setValue(QString::fromStdString(section + '/' + key), QString::fromStdString(value));
}

void CQtPlatform::SetClipboardBlock(const std::string& format, const std::vector<uint8_t>& data,
                                    const std::string& text)
{
    // The clipboard takes ownership of the QMimeData given to setMimeData, so it is not deleted
    // here.
    auto* mime = new QMimeData;
    mime->setData(MimeTypeFor(format),
                  QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    // Plain text goes beside the block only when it is given.
    if (!text.empty())
        mime->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QApplication::clipboard()->setMimeData(mime);
}

std::optional<std::string> CQtPlatform::GetClipboardText()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText())
        return std::nullopt;
    return mime->text().toStdString();
}

bool CQtPlatform::HasClipboardData(const std::string& format)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    // The plain-text format is checked as text; every other name goes through MimeTypeFor.
    return format == kClipboardText ? mime->hasText() : mime->hasFormat(MimeTypeFor(format));
}

std::optional<std::vector<uint8_t>> CQtPlatform::GetClipboardBlock(const std::string& format)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(MimeTypeFor(format)))
        return std::nullopt;
    QByteArray bytes = mime->data(MimeTypeFor(format));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void CQtPlatform::ShowHelpTopic(int)
{
    CFrameRules::OpenManual();
}

bool CQtPlatform::OpenDocument(const std::string& path)
{
    // The path becomes a file URL for the desktop; false when nothing opens it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace varnel
