/*
 * Builds the open and save dialog for signal files on Qt's own QFileDialog widgets from a request,
 * and reads the user's answer back. The request's "Text|*.a;*.b" entries become Qt name filters
 * kept in m_filters in request order, so FilterIndex can map the selected filter text back to the
 * request's index. When saving, a strip built from the IDD_SIGNAL_FILE_SAVE template adds the Time
 * Column box. OnFilterChanged runs once at construction and again on every filterSelected: it
 * shows that strip only under the time-column filter and sets the default suffix.
 */
#include "platform/gui/CSignalFileDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QRegularExpression>

namespace varnel {

namespace {

// The extension of a name filter's first pattern ("Text (*.asc *.txt)" →
// "asc"); empty for wildcards such as "*" or "*.*".
QString FirstExtension(const QString& filter)
{
    // Matches the first "*." followed by letters, digits or underscores: "Data (*.sig *.asc)"
    // gives "sig", while "*.*" has no such run and gives an empty result.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

CSignalFileDlg::CSignalFileDlg(const CFileDialogRequest& request, QWidget* parent)
    : QFileDialog(parent, QString::fromStdString(request.strTitle)), m_request(request),
      m_filters(NameFilters(request.aFilters))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(request.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(request.bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setNameFilters(m_filters);
    if (request.bSave && request.nTimeColumnFilter >= 0 && request.nTimeColumnFilter < m_filters.size())
        AddTimeColumnBox();
    connect(this, &QFileDialog::filterSelected, this, [this] { OnFilterChanged(); });
    if (request.nFilterIndex >= 0 && request.nFilterIndex < m_filters.size())
        selectNameFilter(m_filters[request.nFilterIndex]);
    if (!request.strInitialPath.empty())
        selectFile(QString::fromStdString(request.strInitialPath));
    OnFilterChanged();
}

// Splits each entry at its first '|': "Signal|*.sig;*.dat" becomes "Signal (*.sig *.dat)". An
// entry without '|' keeps all its text as the label and gets "()" appended.
QStringList CSignalFileDlg::NameFilters(const std::vector<std::string>& aFilters)
{
    QStringList filters;
    for (const auto& f : aFilters) {
        auto bar = f.find('|');
        QString text = QString::fromStdString(f.substr(0, bar));
        QString patterns = bar == std::string::npos ? QString() : QString::fromStdString(f.substr(bar + 1));
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "Text (*.sig)" already names its patterns the way Qt reads them.
        QString suffix = QStringLiteral("(%1)").arg(patterns);
        filters << (text.endsWith(suffix) ? text : QStringLiteral("%1 %2").arg(text, suffix));
    }
    return filters;
}

void CSignalFileDlg::AddTimeColumnBox()
{
    // The box comes from its template, in a strip under the dialog's own controls.
    m_pExtension = new QWidget(this);
    m_pBuilder = std::make_unique<CDialogBuilder>(*m_pExtension);
    m_pBuilder->Build(CDialogTemplates::IDD_SIGNAL_FILE_SAVE);
    TimeColumnBox()->setChecked(m_request.bTimeColumn);
    // The strip spans every column of a new last row; if the layout is not a grid, the strip is
    // not placed in it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_pExtension, grid->rowCount(), 0, 1, grid->columnCount());
}

QCheckBox* CSignalFileDlg::TimeColumnBox() const
{
    return m_pBuilder ? m_pBuilder->Get<QCheckBox>(IDC_TIME_COLUMN) : nullptr;
}

int CSignalFileDlg::FilterIndex() const
{
    return static_cast<int>(m_filters.indexOf(selectedNameFilter()));
}

void CSignalFileDlg::OnFilterChanged()
{
    int index = FilterIndex();
    if (m_pExtension)
        m_pExtension->setVisible(index == m_request.nTimeColumnFilter);
    // A name typed without extension gets the selected filter's extension.
    QString extension = index >= 0 ? FirstExtension(m_filters[index]) : QString();
    // Falls back to the request's default extension when no filter is selected or the selected
    // filter's first pattern names no extension.
    setDefaultSuffix(extension.isEmpty() ? QString::fromStdString(m_request.strDefaultExt) : extension);
}

CFileDialogResult CSignalFileDlg::Result() const
{
    CFileDialogResult result;
    QStringList files = selectedFiles();
    if (!files.isEmpty())
        result.strPath = files.first().toStdString();
    result.nFilterIndex = FilterIndex();
    QCheckBox* box = TimeColumnBox();
    // A box that was checked but is left under another filter still reports false.
    result.bTimeColumn = box && result.nFilterIndex == m_request.nTimeColumnFilter && box->isChecked();
    return result;
}

} // namespace varnel
