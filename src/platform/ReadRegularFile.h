#pragma once
#include <cstddef>
#include <string>

namespace varnel {

// Reads the whole of a regular file of at most maxBytes into text. The file
// is opened without waiting (a FIFO never blocks the caller) and its type is
// checked on the opened descriptor, so a name swapped for a device, a FIFO
// or a folder is refused like a file that is too large. FALSE with errno set
// on failure: the open's or read's error, EINVAL for anything but a regular
// file, EFBIG for a file larger than maxBytes.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text);

} // namespace varnel
