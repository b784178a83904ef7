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

private:
    void PrintUsage(FILE* to) const;
    std::vector<std::unique_ptr<CCliCommand>> m_aCommands;
};

} // namespace varnel
