#pragma once
#include <string>
#include <vector>

namespace varnel {

// The board selection of the command line: "/indin=N" chooses input board N
// and "/indout=N" output board N (0, the default, means all boards). The
// switch names are compared without regard to case; the number is read as
// the C library's atoi reads it (leading blanks, a sign, the leading digits;
// 0 when there are none). A later switch of the same kind overrides an
// earlier one; every other argument names a file to open.
class CCommandLine {
public:
    // args: the arguments after the program's own name.
    void Parse(const std::vector<std::string>& args);
    // argv as main receives it; argv[0] (the program) is skipped.
    void Parse(int argc, const char* const* argv);

    int m_nSelectedInput = 0;
    int m_nSelectedOutput = 0;
    std::vector<std::string> m_aFiles;

    // atoi's reading of text, saturated at the int range instead of
    // overflowing.
    static int AtoI(const std::string& text);
};

} // namespace varnel
