#pragma once
#include <string>

#include "CCliCommand.h"

namespace varnel {

// varnel-cli synth: makes a pattern of one of the synthesised kinds and
// saves it as the application's pattern save does; every file is written
// in blocks as the samples are made.
class CSynthCommand : public CCliCommand {
public:
    const char* Name() const override { return "synth"; }
    const char* Summary() const override { return "create a pattern and save it as a signal file"; }
    const char* Help() const override;
    int Run(const std::vector<std::string>& args) override;

private:
    static bool WriteStreamed(const std::string& path, int length, int bits, int kind);
    static bool WritePods(const std::string& path, int length, int bits, int kind);
};

} // namespace varnel
