#pragma once
#include <string>
#include <vector>

namespace varnel {

// One command of varnel-cli. Run gets the words after the command name and
// returns the program's exit status.
class CCliCommand {
public:
    enum : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

    virtual ~CCliCommand() = default;
    virtual const char* Name() const = 0;
    // One line for the command list.
    virtual const char* Summary() const = 0;
    // The full help text (usage and options).
    virtual const char* Help() const = 0;
    virtual int Run(const std::vector<std::string>& args) = 0;

protected:
    // Reports a usage error with a pointer to the help.
    int UsageError(const std::string& text) const;
    // Reports a failure of the work itself.
    static int Failure(const std::string& text);
    // Reports trouble where the exit status must tell it from a result that
    // says "different" (compare, run): ExitUsage.
    static int Trouble(const std::string& text);
    // Reports a signal file that did not open (result: the string id of the
    // outcome). When the file could not be opened, the system's reason
    // follows on the next line ("Permission denied").
    static int OpenFailure(const std::string& path, int result);
    // TRUE when the arguments ask for the help (which is then printed); words
    // after "--" are file names, never a request for help.
    bool PrintHelpIfAsked(const std::vector<std::string>& args) const;
};

} // namespace varnel
