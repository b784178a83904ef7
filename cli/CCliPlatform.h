#pragma once
#include "platform/CConsolePlatform.h"

namespace varnel {

// The console platform of varnel-cli: a question still gets its cautious
// answer, and standard error says which answer it got, so a CI log shows
// what a person would have been asked and what was done without them.
class CCliPlatform : public CConsolePlatform {
public:
    int MessageBox(const std::string& text, unsigned style) override;
};

} // namespace varnel
