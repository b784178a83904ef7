/*
 * Turns the objects in CSetupParticipants into setup-file text and back. Tables pair each key name
 * with member-function pointers and drive both directions, so Compose and Apply handle the same
 * keys per section. The fixed section order is option, output, output board, input, input board.
 * Writing goes through CSetupWriter and reading through CSetupReader, which searches each key
 * anew, so keys may be read in any order. Save and Load add the file dialogs, the atomic write and
 * the size-capped read, and report failures by message boxes or result ids.
 */
#include "data/CSetupFile.h"

#include <ctime>
#include <iterator>

#include "data/CAtomicFile.h"
#include "data/CSetupReader.h"
#include "data/CSetupWriter.h"
#include "resources/CStringTable.h"
#include "platform/IPlatform.h"
#include "platform/ReadRegularFile.h"
#include "data/ISetupInputBoard.h"
#include "data/ISetupOptions.h"
#include "data/ISetupOutputBoard.h"
#include "data/ISetupPane.h"

namespace varnel {

namespace {

// One key of a section: its name as written and the owner's getter and
// setter. Keys with a readable name (the clock) are written separately.
template <class T> struct CKey {
    // This is the name as written. Reading compares it without case and without trailing blanks,
    // so its padding only lays out the file.
    const char* name;
    int (T::*get)() const;
    // The bool the setter returns is not checked by ReadKey or ReadPane.
    bool (T::*set)(int);
};

const CKey<ISetupOptions> kOptionKeys[] = {
    {"sync scroll", &ISetupOptions::GetSyncScroll, &ISetupOptions::SetSyncScroll},
    {"compare mode", &ISetupOptions::GetCompareMode, &ISetupOptions::SetCompareMode},
};

// The pane keys; the two panes pad their names differently.
struct CPaneKey {
    const char* outputName;
    const char* inputName;
    int (ISetupPane::*get)() const;
    bool (ISetupPane::*set)(int);
};
// Both panes are read with inputName. This works because trailing blanks are ignored, so "draw
// mode  " in an output section still matches "draw mode".
const CPaneKey kPaneKeys[] = {
    {"draw mode  ", "draw mode", &ISetupPane::GetDrawMode, &ISetupPane::SetDrawMode},
    {"list mode  ", "list mode", &ISetupPane::GetListMode, &ISetupPane::SetListMode},
    {"timing mode", "timing mode", &ISetupPane::GetTimingMode, &ISetupPane::SetTimingMode},
    {"opcode     ", "opcode    ", &ISetupPane::GetOpcode, &ISetupPane::SetOpcode},
};

using O = ISetupOutputBoard;
const CKey<O> kOutputTriggerKeys[] = {
    {"trigger source", &O::GetTriggerSource, &O::SetTriggerSource},
    {"trigger slope", &O::GetTriggerSlope, &O::SetTriggerSlope},
    {"trigger imped", &O::GetTriggerImpedance, &O::SetTriggerImpedance},
    {"trigger level", &O::GetTriggerLevel, &O::SetTriggerLevel},
};
// Kept out of the tables because it is written with the clock's readable name as a comment; it is
// read like any other key.
const CKey<O> kOutputClockIndex = {"clock index", &O::GetClockIndex, &O::SetClockIndex};
const CKey<O> kOutputRestKeys[] = {
    {"clock imped  ", &O::GetClockImpedance, &O::SetClockImpedance},
    {"clock level  ", &O::GetClockLevel, &O::SetClockLevel},
    {"loop         ", &O::GetLoop, &O::SetLoop},
    {"sync out     ", &O::GetSyncOut, &O::SetSyncOut},
};

using I = ISetupInputBoard;
const CKey<I> kInputFirstKeys[] = {
    {"data transfer", &I::GetTransfer, &I::SetTransfer},
    {"board mode  ", &I::GetBoardMode, &I::SetBoardMode},
    {"multiple record", &I::GetMultipleRecord, &I::SetMultipleRecord},
    {"input range", &I::GetInputRange, &I::SetInputRange},
    {"trigger source", &I::GetTriggerSource, &I::SetTriggerSource},
    {"trigger slope", &I::GetTriggerSlope, &I::SetTriggerSlope},
    {"trigger level", &I::GetTriggerLevel, &I::SetTriggerLevel},
    {"trigger depth", &I::GetTriggerDepth, &I::SetTriggerDepth},
    {"trigger timeout", &I::GetTriggerTimeout, &I::SetTriggerTimeout},
    {"pretrigger ", &I::GetPretrigger, &I::SetPretrigger},
};
const CKey<I> kInputClockIndex = {"clock index", &I::GetClockIndex, &I::SetClockIndex};
const CKey<I> kInputClockEdge = {"clock edge", &I::GetClockEdge, &I::SetClockEdge};
// Written as a constant 0 and skipped on reading, so no board setter is ever called for it.
const char* const kInputExtClockImped = "ext clock imped";
const CKey<I> kInputLastKeys[] = {
    {"ext clock delay", &I::GetExtClockDelay, &I::SetExtClockDelay},
    {"ext clock rate", &I::GetExtClockRate, &I::SetExtClockRate},
    {"loop       ", &I::GetLoop, &I::SetLoop},
};

template <class T> void WriteKey(CSetupWriter& w, const T& owner, const CKey<T>& key)
{
    w.Key(key.name, (owner.*key.get)());
}

template <class T> void ReadKey(const CSetupReader& r, const char* section, T& owner, const CKey<T>& key)
{
    int value = 0;
    // A missing or non-decimal key leaves the owner's current value untouched; the 0 that value
    // starts with never reaches the setter.
    if (r.Find(section, key.name, &value))
        (owner.*key.set)(value);
}

// Shared by Save and Load. The first filter, *.set, is preselected and "set" is the default
// extension.
CFileDialogRequest SetupDialog(bool save, const std::string& path)
{
    CFileDialogRequest request;
    request.bSave = save;
    request.aFilters = {"Varnel Setup (*.set)|*.set", "All Files (*.*)|*"};
    request.nFilterIndex = 0;
    request.strDefaultExt = "set";
    request.strInitialPath = path;
    return request;
}

} // namespace

void CSetupFile::WritePane(CSetupWriter& w, const ISetupPane* pane, bool output)
{
    // The section header is written even without a pane, so the file always carries every section
    // in the same order.
    w.Section(output ? "output" : "input");
    if (!pane)
        return;
    for (const auto& k : kPaneKeys)
        w.Key(output ? k.outputName : k.inputName, (pane->*k.get)());
    // Both board keys appear only when the pane has a board; the board type carries its readable
    // name as a comment.
    if (pane->HasBoard()) {
        w.Key(output ? "board type  " : "board type", pane->GetBoardType(), pane->GetBoardName());
        w.Key("board number", pane->GetBoardCount());
    }
}

void CSetupFile::WriteOutputBoard(CSetupWriter& w, const ISetupOutputBoard& board)
{
    for (const auto& k : kOutputTriggerKeys)
        WriteKey(w, board, k);
    w.Key(kOutputClockIndex.name, board.GetClockIndex(), board.GetClockName());
    for (const auto& k : kOutputRestKeys)
        WriteKey(w, board, k);
}

void CSetupFile::WriteInputBoard(CSetupWriter& w, const ISetupInputBoard& board)
{
    for (const auto& k : kInputFirstKeys)
        WriteKey(w, board, k);
    w.Key(kInputClockIndex.name, board.GetClockIndex(), board.GetClockName());
    WriteKey(w, board, kInputClockEdge);
    // A fixed value, not taken from the board.
    w.Key(kInputExtClockImped, 0);
    for (const auto& k : kInputLastKeys)
        WriteKey(w, board, k);
}

std::string CSetupFile::Compose(const std::string& path, const CSetupParticipants& from)
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    // localtime_r fills t. tm_year counts from 1900 and tm_mon from 0, hence the corrections
    // passed to Begin.
    localtime_r(&now, &t);
    CSetupWriter w;
    w.Begin(path, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    w.Section("option");
    // With no options owner the section stays empty; the boards follow the same rule, as
    // CSetupParticipants states.
    if (from.pOptions)
        for (const auto& k : kOptionKeys)
            WriteKey(w, *from.pOptions, k);
    WritePane(w, from.pOutputPane, true);
    w.Section("output board");
    if (from.pOutputBoard)
        WriteOutputBoard(w, *from.pOutputBoard);
    WritePane(w, from.pInputPane, false);
    w.Section("input board");
    if (from.pInputBoard)
        WriteInputBoard(w, *from.pInputBoard);
    return w.Text();
}

void CSetupFile::ReadPane(const CSetupReader& r, const char* section, ISetupPane& pane)
{
    for (const auto& k : kPaneKeys) {
        int value = 0;
        if (r.Find(section, k.inputName, &value))
            (pane.*k.set)(value);
    }
}

void CSetupFile::ReadOutputBoard(const CSetupReader& r, ISetupOutputBoard& board)
{
    const char* s = "output board";
    for (const auto& k : kOutputTriggerKeys)
        ReadKey(r, s, board, k);
    ReadKey(r, s, board, kOutputClockIndex);
    for (const auto& k : kOutputRestKeys)
        ReadKey(r, s, board, k);
}

void CSetupFile::ReadInputBoard(const CSetupReader& r, ISetupInputBoard& board)
{
    const char* s = "input board";
    for (const auto& k : kInputFirstKeys)
        ReadKey(r, s, board, k);
    ReadKey(r, s, board, kInputClockIndex);
    int edge = 0;
    // Read by hand rather than through ReadKey because the value is normalised: 0 stays 0, and any
    // other number, such as 1 or 255, becomes 128.
    if (r.Find(s, kInputClockEdge.name, &edge))
        board.SetClockEdge(edge ? 128 : 0); // any other edge value means the second edge
    // "ext clock imped" is always 0 and is not read.
    for (const auto& k : kInputLastKeys)
        ReadKey(r, s, board, k);
}

int CSetupFile::Apply(const std::string& text, const CSetupParticipants& to)
{
    CSetupReader r(text);
    // Text without any line starting with '[' is refused before any participant is changed.
    if (!r.IsValid())
        return LoadNotSetupFile;
    // Keys of a null participant are skipped, even when the file holds them.
    if (to.pOptions)
        for (const auto& k : kOptionKeys)
            ReadKey(r, "option", *to.pOptions, k);
    if (to.pOutputPane)
        ReadPane(r, "output", *to.pOutputPane);
    if (to.pOutputBoard)
        ReadOutputBoard(r, *to.pOutputBoard);
    if (to.pInputPane)
        ReadPane(r, "input", *to.pInputPane);
    if (to.pInputBoard)
        ReadInputBoard(r, *to.pInputBoard);
    return LoadOk;
}

bool CSetupFile::Save(std::string& path, bool saveAs, const CSetupParticipants& from)
{
    if (path.empty() || saveAs) {
        // An empty path pre-fills the dialog with DefaultName. A cancelled dialog or an empty
        // answer returns FALSE with no message and leaves path unchanged.
        auto answer = Platform().AskFileName(SetupDialog(true, path.empty() ? DefaultName : path));
        if (!answer || answer->strPath.empty())
            return false;
        path = answer->strPath;
    }
    CAtomicFile file(path);
    // A failed open is reported without the system error text; nothing has been written yet.
    if (!file.Open()) {
        Platform().MessageBox("File could not be opened for save!");
        return false;
    }
    // The text records path, which by this point holds the chosen name.
    const std::string text = Compose(path, from);
    // Append and Commit failures share one message with the error the atomic file recorded. The
    // existing file is replaced only if Commit succeeds.
    if (!file.Append(text.data(), text.size()) || !file.Commit()) {
        Platform().MessageBox("The setup file could not be written:\n" + Platform().ErrorText(file.Error()));
        return false;
    }
    return true;
}

int CSetupFile::Load(std::string& path, const CSetupParticipants& to)
{
    // Unlike Save, Load always shows the dialog, starting from path.
    auto answer = Platform().AskFileName(SetupDialog(false, path));
    if (!answer || answer->strPath.empty())
        return LoadCancelled;
    // path takes the chosen name even when reading or applying then fails.
    path = answer->strPath;
    std::string text;
    // The read is capped at MaxFileBytes (16 MiB); any failure gives LoadFailed.
    if (!ReadRegularFile(path, MaxFileBytes, &text))
        return LoadFailed;
    return Apply(text, to);
}

} // namespace varnel
