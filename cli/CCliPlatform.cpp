/*
 * Passes every message box to the console platform and keeps its answer. For any style other than
 * a plain OK box, it also writes that answer to stderr.
 */
#include "CCliPlatform.h"

#include <cstdio>

namespace varnel {

int CCliPlatform::MessageBox(const std::string& text, unsigned style)
{
    const int answer = CConsolePlatform::MessageBox(text, style);
    if ((style & MB_TYPEMASK) != MB_OK)
        std::fprintf(stderr, "varnel-cli: no one to ask: answered %s\n",
                     answer == IDNO       ? "No"
                     : answer == IDCANCEL ? "Cancel"
                                          : "OK");
    return answer;
}

} // namespace varnel
