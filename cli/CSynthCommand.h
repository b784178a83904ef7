#pragma once
#include "CCliCommand.h"

namespace varnel {

// varnel-cli synth: makes a pattern of one of the synthesised kinds and
// saves it through the same pattern save the application uses.
class CSynthCommand : public CCliCommand {
public:
    const char* Name() const override { return "synth"; }
    const char* Summary() const override { return "create a pattern and save it as a signal file"; }
    const char* Help() const override;
    int Run(const std::vector<std::string>& args) override;
};

} // namespace varnel
