/*
 * Forwards opening and saving to CPodFileIO; Save uses the default CPodSaveOptions and passes the
 * source before the path.
 */
#include "CCliPodFile.h"

#include "data/CPodFileIO.h"

namespace varnel {

std::unique_ptr<IPodSource> CCliPodFile::Open(const std::string& path, std::string& error)
{
    return CPodFileIO::Open(path, error);
}

bool CCliPodFile::Save(const std::string& path, const IPodSource& pods, std::string& error)
{
    return CPodFileIO::Save(pods, path, CPodSaveOptions{}, error);
}

} // namespace varnel
