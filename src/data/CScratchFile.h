#pragma once
#include <cstdint>
#include <string>

#include "platform/CFileDescriptor.h"

namespace varnel {

// Temporary files without a name: working data that must vanish with the
// process, also when it is killed. They live in the platform's temporary
// folder (the folder of the names CreateTempFile hands out).
class CScratchFile {
public:
    // Opens a new empty file without a name in the temporary folder for
    // reading and writing, only the user's, after checking that the folder's
    // volume has more than bytes free. A file system without unnamed files
    // gets a named file that is removed at once. On failure the descriptor
    // is closed, error receives a message for the user and noRoom (when
    // given) tells whether the volume was too full.
    static CFileDescriptor Create(uint64_t bytes, std::string& error, bool* noRoom = nullptr);
};

} // namespace varnel
