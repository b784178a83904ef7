#pragma once
#include <cerrno>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CPlatformBase.h"

namespace varnel::test {

// The scripted platform of the tests: records every message box and progress
// report, answers questions and file dialogs from queues, and never blocks.
// A question with no scripted answer is recorded as unexpected and answered
// with Cancel (No for yes/no questions). The clock is real unless
// UseManualClock is called; then Sleep advances it.
class CFakePlatform : public CPlatformBase {
public:
    struct CMessage {
        std::string strText;
        unsigned nStyle;
    };
    struct CProgressLog {
        bool bShowClose = false;
        std::string strTitle;
        std::string strMessage;
        std::vector<std::string> aMessages; // every message shown, in order
        std::vector<int> aPositions;        // every position set, in order
        int nLo = 0, nHi = 0, nPos = 0;
        bool bRange = false;
        int nCloseSeconds = -2; // -2: not closed
        bool bCancel = false;   // the window offers Cancel
        int nCancelAt = -1;     // Cancel is pressed once the position reaches this (-1: never)
    };
    // How file writes behave; installed for a scope by CScriptedWrites.
    struct CWriteScript {
        // Bytes the disk takes from now on; a write beyond them is cut
        // short and the next one fails with nError, as on a full disk.
        std::optional<int64_t> nBytesLeft;
        int nError = ENOSPC;
        // The file systems have no unnamed files: saves use named ones.
        bool bNoUnnamedFiles = false;
        // Called before every write.
        std::function<void()> fnBeforeWrite;
    };

    CFakePlatform();
    ~CFakePlatform() override;

    int MessageBox(const std::string& text, unsigned style) override;
    std::optional<CFileDialogResult> AskFileName(const CFileDialogRequest& request) override;
    std::optional<CFileFormatChoice> AskFileFormat(const CFileFormatRequest& request) override;
    std::unique_ptr<IProgress> CreateProgress(bool bShowClose) override;
    void Beep() override { ++m_nBeeps; }
    void ShowHelpTopic(int topic) override { m_aHelpTopics.push_back(topic); }
    uint32_t GetTickCount() override;
    void Sleep(uint32_t ms) override;
    std::string DriverDirectory() override;
    uint64_t FreeDiskSpace(const std::string& path) override;
    int CreateUnnamedFile(const std::string& dir) override;
    int64_t WriteFile(int fd, const void* data, size_t n, int64_t offset) override;

    // Scripting.
    void QueueAnswer(int answer) { m_aAnswers.push_back(answer); }
    void QueueFile(CFileDialogResult result) { m_aFiles.emplace_back(std::move(result)); }
    void QueueFileCancel() { m_aFiles.emplace_back(std::nullopt); }
    void QueueFileFormat(std::optional<CFileFormatChoice> choice) { m_aFormats.push_back(choice); }
    void UseManualClock(uint32_t start = 1000)
    {
        m_bManualClock = true;
        m_nTick = start;
    }
    void AdvanceClock(uint32_t ms) { m_nTick += ms; }
    // The driver folder the board layer sees; an empty one means "no drivers".
    void SetDriverDirectory(std::string dir) { m_strDriverDir = std::move(dir); }
    // Every volume has this many free bytes (nullopt: the real figure).
    void SetFreeDiskSpace(std::optional<uint64_t> bytes) { m_nFreeSpace = bytes; }
    // Progress windows opened from now on have Cancel pressed once their
    // position reaches pos (-1: never).
    void CancelProgressAt(int pos) { m_nCancelProgressAt = pos; }
    // Installs a write script; returns the one in force before.
    CWriteScript SetWriteScript(CWriteScript script);

    // Records.
    std::vector<CMessage> m_aMessages;
    std::vector<CFileDialogRequest> m_aFileRequests;
    std::vector<CFileFormatRequest> m_aFormatRequests;
    std::vector<CProgressLog> m_aProgress;
    int m_nUnexpected = 0;
    int m_nBeeps = 0;
    std::vector<int> m_aHelpTopics;

    // The texts of all messages shown so far.
    std::vector<std::string> Texts() const;

private:
    std::deque<int> m_aAnswers;
    std::deque<std::optional<CFileDialogResult>> m_aFiles;
    std::deque<std::optional<CFileFormatChoice>> m_aFormats;
    int m_nCancelProgressAt = -1;
    bool m_bManualClock = false;
    uint32_t m_nTick = 0;
    std::optional<std::string> m_strDriverDir;
    std::optional<uint64_t> m_nFreeSpace;
    CWriteScript m_WriteScript;
    CPlatformScope* m_pScope = nullptr;
};

} // namespace varnel::test
