#pragma once

#include <string>

namespace varnel {

// Where the program's own files lie relative to the folder of its
// executable. In a build tree they sit beside it (build/drivers,
// build/Varnel.pdf); after `cmake --install` or from the package they sit in
// the installed layout's folders (lib/varnel/drivers, share/doc/varnel), which
// the build records as paths relative to the program's folder. The folder
// beside the program wins, so a build tree never picks up an installed copy.
class CInstallLayout {
public:
    // The folder the driver libraries are loaded from. When neither place
    // exists, both answers name the place beside the program.
    static std::string DriverDirectory(const std::string& appDir);
    // The full path of the manual of that file name.
    static std::string ManualPath(const std::string& appDir, const std::string& name);
};

} // namespace varnel
