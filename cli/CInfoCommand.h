#pragma once
#include "CCliCommand.h"

namespace varnel {

class CSignalFile;

// varnel-cli info: prints every header field of a signal file by name.
class CInfoCommand : public CCliCommand {
public:
    const char* Name() const override { return "info"; }
    const char* Summary() const override { return "print the header fields of a signal file"; }
    const char* Help() const override;
    int Run(const std::vector<std::string>& args) override;

private:
    static void Print(const CSignalFile& file);
};

} // namespace varnel
