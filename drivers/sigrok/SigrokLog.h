// Where the sigrok input driver's messages and libsigrok's go: the log file
// of the configuration (LogFile=), never the user's terminal. The last error
// is kept for the reason a board is missing.
#pragma once
#include <string>

namespace sorelsigrok {

// Routes libsigrok's messages of level 1..level here.
void StartLog(const std::string& file, int level);
void StopLog();
// Appends one line to the log; errors are also kept as the last error.
void LogLine(int level, const std::string& text);
std::string LastError();
void ClearLastError();

} // namespace sorelsigrok
