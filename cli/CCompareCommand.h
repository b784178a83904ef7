#pragma once
#include "CCliCommand.h"

namespace varnel {

// varnel-cli compare: compares two files position by position, as the
// application's Compare compares its two panes. Exit status as cmp and diff:
// 0 no differences, 1 differences found, 2 trouble.
class CCompareCommand : public CCliCommand {
public:
    const char* Name() const override { return "compare"; }
    const char* Summary() const override { return "compare two files position by position"; }
    const char* Help() const override;
    int Run(const std::vector<std::string>& args) override;
};

} // namespace varnel
