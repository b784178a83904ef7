/*
 * Maps a kind name to its CPatternItem kind by exact, case-sensitive match against a fixed table.
 * Any other name, including the empty one, gives -1, which synth reports as a usage error.
 */
#pragma once
#include <string>

#include "data/CPatternItem.h"

namespace varnel {

// The pattern kinds the commands take by name (--kind, --synth).
inline int PatternKindOf(const std::string& name)
{
    struct KindName {
        const char* name;
        int kind;
    };
    static const KindName kinds[] = {
        {"empty", CPatternItem::KindEmpty},       {"sine", CPatternItem::KindSine},
        {"triangle", CPatternItem::KindTriangle}, {"square", CPatternItem::KindSquare},
        {"ttl", CPatternItem::KindTtl},           {"counter", CPatternItem::KindCounter},
    };
    for (const auto& k : kinds)
        if (name == k.name)
            return k.kind;
    return -1;
}

} // namespace varnel
