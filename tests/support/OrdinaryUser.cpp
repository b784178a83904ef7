/*
 * Runs check directly unless the process runs as root; as root it goes through RunInChild, with a
 * 60-second limit, as the ordinary user.
 */
#include "support/OrdinaryUser.h"

#include <unistd.h>

#include "support/ProgramRun.h"

namespace varnel::test {

std::string RunAsOrdinaryUser(const std::function<std::string()>& check)
{
    if (geteuid() != 0)
        return check();
    return RunInChild(check, 60, true);
}

} // namespace varnel::test
