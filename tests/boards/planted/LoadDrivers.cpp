// varnel_load_drivers FOLDER: finds the boards of the driver libraries in
// FOLDER as the application does and prints "outputs N inputs M".
// varnel_load_drivers --bare NAME: loads the library NAME through the dynamic
// loader's own search (LD_LIBRARY_PATH), which the planted-library test uses
// to show that its planted library is where that search looks.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "boards/CBoardDiscovery.h"
#include "support/CQuietPlatform.h"

namespace {

class CFolderPlatform : public varnel::CQuietPlatform {
public:
    explicit CFolderPlatform(std::string dir) : m_strDir(std::move(dir)) {}
    std::string DriverDirectory() override { return m_strDir; }

private:
    std::string m_strDir;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0)
        return dlopen(argv[2], RTLD_NOW | RTLD_LOCAL) ? 0 : 1;
    if (argc != 2)
        return 2;
    CFolderPlatform platform(argv[1]);
    varnel::CPlatformScope scope(platform);
    varnel::CBoardDiscovery discovery;
    discovery.Run(0, 0);
    std::printf("outputs %d inputs %d\n", discovery.OutputBoardsFound(), discovery.InputBoardsFound());
    return 0;
}
