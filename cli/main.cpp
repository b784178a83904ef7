// varnel-cli: the headless front end on the application's core classes.
#include "CCliApp.h"
#include "CCliPlatform.h"

int main(int argc, char** argv)
{
    varnel::CCliPlatform platform;
    varnel::CPlatformScope scope(platform);
    varnel::CCliApp app;
    return app.Run(std::vector<std::string>(argv + 1, argv + argc));
}
