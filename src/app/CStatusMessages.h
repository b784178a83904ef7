#pragma once

#include <string>

namespace varnel {

struct CCompareSettings;

// The status bar's message pane after a command: a short line that says
// what was done. It stays until the next command that says something, or
// until an edit ends the compare marking.
class CStatusMessages {
public:
    // A run command (Generate, Capture, Generate and Capture) as it left
    // the runs: bWasRunning before the command, bRunning after it.
    static std::string Run(int id, bool bWasRunning, bool bRunning);
    // A Capture or Generate and Capture run ended by itself.
    static std::string RunComplete();
    // The input device stopped during an acquisition (unplugged): the run
    // ended, what arrived is shown.
    static std::string DeviceFailed();
    // The result of Compare: the count and, with differences, the first
    // one (compare position and the Input sample it stands for); -1: cancelled.
    static std::string Compare(int count, const CCompareSettings& settings);
    // A file command: what was opened or saved (the pane's caption or the
    // setup file's name); bDone false says nothing was changed.
    static std::string File(int id, bool bDone, const std::string& what);
};

} // namespace varnel
