// Fuzzes the reader of the requests a later start sends to the running
// instance, which any program of the user may write to its socket: the
// input arrives in pieces whose sizes the first byte picks. A request that
// is taken must hold absolute names within the limits and encode back to the
// very bytes read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/CHandOverRequest.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = data[0] % 64 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t n = size - 1;
    CHandOverRequest request;
    for (size_t at = 0; at < n; at += piece)
        request.Feed(bytes + at, std::min(piece, n - at));
    if (request.State() != CHandOverRequest::Complete)
        return 0;
    if (request.Files().size() > CHandOverRequest::kMaxFiles || n > CHandOverRequest::kMaxBytes)
        abort();
    for (const std::string& file : request.Files())
        if (file.empty() || file[0] != '/' || file.find('\0') != std::string::npos)
            abort();
    if (CHandOverRequest::Encode(request.Files()) != std::string(bytes, n))
        abort();
    return 0;
}
