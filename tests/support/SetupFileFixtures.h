#pragma once
// Helpers the setup-file tests share: test implementations of the controller
// and pane participants of a setup file, saving and loading through the
// scripted platform, and the written text of one section.
#include <fstream>
#include <string>

#include "support/CFakePlatform.h"
#include "data/CSetupFile.h"
#include "data/ISetupOptions.h"
#include "data/ISetupPane.h"

namespace varnel::test {

// A setting that takes only values inside its range, as the controller,
// panes and boards must.
struct CRanged {
    int value;
    int lo, hi;
    bool Set(int v)
    {
        if (v < lo || v > hi)
            return false;
        value = v;
        return true;
    }
};

class CTestOptions : public ISetupOptions {
public:
    CRanged sync{0, 0, 1}, compare{1, 1, 3};
    int GetSyncScroll() const override { return sync.value; }
    bool SetSyncScroll(int v) override { return sync.Set(v); }
    int GetCompareMode() const override { return compare.value; }
    bool SetCompareMode(int v) override { return compare.Set(v); }
};

class CTestPane : public ISetupPane {
public:
    CRanged draw{0, 0, 2}, list{0, 0, 4}, timing{0, 0, 3}, opcode{0, 0, 7};
    bool board = false;
    int GetDrawMode() const override { return draw.value; }
    bool SetDrawMode(int v) override { return draw.Set(v); }
    int GetListMode() const override { return list.value; }
    bool SetListMode(int v) override { return list.Set(v); }
    int GetTimingMode() const override { return timing.value; }
    bool SetTimingMode(int v) override { return timing.Set(v); }
    int GetOpcode() const override { return opcode.value; }
    bool SetOpcode(int v) override { return opcode.Set(v); }
    bool HasBoard() const override { return board; }
    int GetBoardType() const override { return 0x41; }
    std::string GetBoardName() const override { return "PX-16"; }
    int GetBoardCount() const override { return 2; }
};

// The controller and both panes of a setup file, with the boards given.
struct CSetupSystem {
    CTestOptions options;
    CTestPane output, input;
    CSetupParticipants With(ISetupOutputBoard* outBoard, ISetupInputBoard* inBoard)
    {
        return {&options, &output, &input, outBoard, inBoard};
    }
};

// Saves to a known path (no dialog); TRUE when written.
inline bool SaveSetup(const std::string& path, const CSetupParticipants& from)
{
    std::string p = path;
    return CSetupFile::Save(p, false, from);
}

// Loads the file the open dialog of the scripted platform answers with.
inline int LoadSetup(CFakePlatform& platform, const std::string& path, const CSetupParticipants& to)
{
    platform.QueueFile({path, 0, false});
    std::string p = path;
    return CSetupFile::Load(p, to);
}

inline void WriteSetupText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// One section of a written setup file: from the blank lines before its
// header up to the next section's, or to the end.
inline std::string SectionText(const std::string& text, const std::string& name)
{
    const std::string head = "\r\n\r\n[" + name + "]\r\n\r\n";
    const size_t start = text.find(head);
    if (start == std::string::npos)
        return "";
    const size_t end = text.find("\r\n\r\n[", start + head.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace varnel::test
