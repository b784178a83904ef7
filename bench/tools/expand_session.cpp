// Expands every capture entry of a sigrok session and drops the samples:
// the reading that a conversion of the session cannot do without, timed by
// scripts/bench-peers.sh beside sigrok-cli's null output.
//
// Usage: expand_session FILE.sr
#include <cstdio>
#include <string>
#include <vector>

#include "data/CPodFileBuilder.h"
#include "data/CSigrokReader.h"

using namespace varnel;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: expand_session FILE.sr\n");
        return 2;
    }
    CSigrokReader reader;
    CPodFileBuilder out;
    std::string error;
    if (!reader.Open(argv[1], error) ||
        !out.StartInto(reader.PodBits(), std::vector<CSignalFile*>(reader.PodBits().size(), nullptr)) ||
        !reader.ReadSamples(out, error)) {
        std::fprintf(stderr, "expand_session: %s: %s\n", argv[1], error.empty() ? out.Error().c_str() : error.c_str());
        return 1;
    }
    std::printf("%lld samples\n", static_cast<long long>(out.Count()));
    return 0;
}
