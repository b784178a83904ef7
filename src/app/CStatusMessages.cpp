/*
 * Builds the status bar's message lines after run, compare and file commands. Each static method
 * maps a command id and its outcome to fixed text, a string-table entry or a Format call. An id it
 * does not handle gives an empty string, which the frame's message pane takes as a return to the
 * idle prompt.
 */
#include "app/CStatusMessages.h"

#include "app/CCompareSettings.h"
#include "platform/Format.h"
#include "resources/CStringTable.h"
#include "resources/CommandIds.h"

namespace varnel {

namespace {

// String-table ids for the compare result; the text itself comes from the table.
enum : int { IDS_NO_DIFFERENCES = 59154, IDS_DIFFERENCES = 59155 };

} // namespace

std::string CStatusMessages::Run(int id, bool bWasRunning, bool bRunning)
{
    switch (id) {
    case cmd::kGenerate:
        if (bRunning)
            return "Generating. Press F5 to stop.";
        // When both flags are false, the start text is still returned, so a Generate that does not
        // stay running reports that it began.
        return bWasRunning ? "Generate stopped." : "Generate started: the output board plays its loops.";
    case cmd::kCapture:
        return bRunning ? "Capturing. Press F7 to stop."
                        : "Capture stopped: the Input pane shows the last complete acquisition.";
    case cmd::kGenerateCapture:
        return bRunning ? "Generating and capturing. Press F6 to stop."
                        : "Generate and Capture stopped: the Input pane shows the last complete acquisition.";
    default:
        return {};
    }
}

std::string CStatusMessages::RunComplete()
{
    return "Capture complete: the Input pane shows the acquisition.";
}

std::string CStatusMessages::DeviceFailed()
{
    return "Input board error: the device stopped during the capture. The run ended; the Input pane keeps "
           "the samples that arrived, the rest read 0.";
}

std::string CStatusMessages::Compare(int count, const CCompareSettings& settings)
{
    // Any negative count means cancelled; zero and positive counts then pick between the two table
    // texts.
    if (count < 0)
        return "Compare cancelled.";
    if (count == 0)
        return CStringTable::Load(IDS_NO_DIFFERENCES);
    // The offset is widened to long long before the sum so it cannot overflow int; offset 1000 and
    // first difference 25 give Input sample 1025.
    return Format("%d %s First at position %d (Input sample %lld).", count, CStringTable::Load(IDS_DIFFERENCES).c_str(),
                  settings.m_nFirstDiff, static_cast<long long>(settings.m_nInputOffset) + settings.m_nFirstDiff);
}

std::string CStatusMessages::File(int id, bool bDone, const std::string& what)
{
    // When nothing changed there is no message, whatever the id.
    if (!bDone)
        return {};
    switch (id) {
    case cmd::kFileOpen:
        return Format("File loaded into the %s pane.", what.c_str());
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
        return Format("%s data saved.", what.c_str());
    case cmd::kOpenSetup:
        return Format("Setup loaded from %s.", what.c_str());
    case cmd::kSaveSetup:
    case cmd::kSaveSetupAs:
        return Format("Setup saved to %s.", what.c_str());
    default:
        return {};
    }
}

} // namespace varnel
