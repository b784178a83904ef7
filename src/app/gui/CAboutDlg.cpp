/*
 * Fills the About box built from its template with the version, board counts, driver-library
 * versions and system figures. Each value goes through SetText, which skips empty text so the
 * template's own label text stays. Text reads a label back and is empty when the id has no label.
 */
#include "app/gui/CAboutDlg.h"

#include <QLabel>

#include "app/CAboutInfo.h"
#include "boards/CPtxDriver.h"
#include "boards/CSorelDriver.h"

namespace varnel {

CAboutDlg::CAboutDlg(int nOutputBoards, int nInputBoards, QWidget* parent) : QDialog(parent), m_builder(*this)
{
    // Build must come first: SetText looks each label up in the builder and skips ids it has not
    // created.
    m_builder.Build(IDD);
    SetText(IDC_VERSION, CAboutInfo::FormatVersionText(VARNEL_VERSION));
    SetText(IDC_OUTPUT_PODS, CAboutInfo::PodText(nOutputBoards));
    SetText(IDC_OUTPUT_DRIVER, CAboutInfo::LoadedLibraryVersion(CPtxDriver::FileName));
    SetText(IDC_INPUT_PODS, CAboutInfo::PodText(nInputBoards));
    SetText(IDC_INPUT_DRIVER, CAboutInfo::LoadedLibraryVersion(CSorelDriver::FileName));
    SetText(IDC_PLATFORM, CAboutInfo::PlatformText());
    SetText(IDC_PROCESSOR, CAboutInfo::ProcessorText());
    SetText(IDC_TOTAL_MEMORY, CAboutInfo::TotalMemoryText());
    SetText(IDC_FREE_MEMORY, CAboutInfo::FreeMemoryText());
}

void CAboutDlg::SetText(int id, const std::string& text)
{
    // An empty text (a library that is not loaded) leaves the template's.
    if (auto* label = m_builder.Get<QLabel>(id); label && !text.empty())
        label->setText(QString::fromStdString(text));
}

QString CAboutDlg::Text(int id) const
{
    const auto* label = m_builder.Get<QLabel>(id);
    return label ? label->text() : QString();
}

} // namespace varnel
