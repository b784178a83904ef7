#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CCliCommand.h"

namespace varnel {

// varnel-cli: picks the command named by the first argument and runs it.
class CCliApp {
public:
    CCliApp();
    int Run(const std::vector<std::string>& args);
    // Takes --max-samples N (or --max-samples=N) out of a command's
    // arguments and sets the sample limit; false with error set when the
    // number is malformed.
    static bool TakeSampleLimit(std::vector<std::string>& args, std::string& error);

private:
    void PrintUsage(FILE* to) const;
    std::vector<std::unique_ptr<CCliCommand>> m_aCommands;
};

} // namespace varnel
