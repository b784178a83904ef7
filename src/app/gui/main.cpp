/*
 * Runs the event loop once the start succeeded, else exits.
 */
#include "app/gui/CVarnelApp.h"

int main(int argc, char** argv)
{
    varnel::CVarnelApp app(argc, argv);
    if (!app.InitInstance())
        return app.StartExitCode();
    return app.exec();
}
