#pragma once
#include <zip.h>

#include <cstdint>
#include <string>

#include "data/CAtomicFile.h"

namespace varnel {

// A zip archive saved as every other file is saved (CAtomicFile): the zip
// library writes through a source of this class into the save's new file
// (unnamed where the file system has such files), and its commit puts the
// file in place, through symbolic links and keeping the replaced file's
// mode. The library's own way, a named file beside the target renamed over
// it, would leave that file behind when the program is killed and would
// replace a link with a regular file.
class CAtomicZipTarget {
public:
    explicit CAtomicZipTarget(std::string target);
    ~CAtomicZipTarget();
    CAtomicZipTarget(const CAtomicZipTarget&) = delete;
    CAtomicZipTarget& operator=(const CAtomicZipTarget&) = delete;

    // A new, empty archive for the target: zip_close writes it and puts it
    // in place, zip_discard leaves the target as it was. Null with error set
    // when the save cannot start. The archive must be closed or discarded
    // before this object goes.
    zip_t* Create(std::string& error);

private:
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd);
    zip_int64_t Fail(int zipError, int systemError);

    CAtomicFile m_file;
    int64_t m_nPos = 0;
    zip_error_t m_error{};
};

} // namespace varnel
