#!/usr/bin/env python3
"""A deliberately simple reader of value change dumps, kept apart from
Varnel's own: prints one line per sample, the channel bits in declaration
order (bit 0 of each vector first), unknown levels as 0, L as 0 and H as 1.
Samples are taken at every smallest time step from the first time stamp;
a last time stamp without changes ends the last sample."""
import sys

words = open(sys.argv[1]).read().split()
channels = []  # (code, bit)
i = 0
while words[i] != "$enddefinitions":
    if words[i] == "$var":
        kind, size, code = words[i + 1], int(words[i + 2]), words[i + 3]
        if kind not in ("real", "realtime", "real_parameter", "string"):
            channels += [(code, b) for b in range(size)]
    i += 1
i = words.index("$end", i) + 1

value = {}  # code -> text of the last value
times = []  # (time, copy of the values after that time's changes, changed)
changed = False
while i < len(words):
    w = words[i]
    if w.startswith("#"):
        if times and times[-1][0] == int(w[1:]):
            pass
        else:
            if times:
                times[-1] = (times[-1][0], dict(value), changed)
            times.append((int(w[1:]), None, False))
            changed = False
    elif w == "$comment":
        i = words.index("$end", i)
    elif w.startswith("$"):
        pass
    elif w[0] in "bBrRsS":
        value[words[i + 1]] = w[1:]
        i += 1
        changed = True
    else:
        value[w[1:]] = w[0]
        changed = True
    i += 1
times[-1] = (times[-1][0], dict(value), changed)

stamps = [t for t, _, _ in times]
step = min((b - a for a, b in zip(stamps, stamps[1:])), default=1) or 1
count = max((stamps[-1] - stamps[0]) // step + (1 if times[-1][2] else 0), 1)


def bit(text, b):
    if b >= len(text):
        text = (text[0] if text[0] in "xXzZ" else "0") * (b + 1 - len(text)) + text
    return "1" if text[len(text) - 1 - b] in "1hH" else "0"


k = 0
out = []
for n in range(count):
    t = stamps[0] + n * step
    while k + 1 < len(times) and times[k + 1][0] <= t:
        k += 1
    state = times[k][1]
    out.append("".join(bit(state.get(code, "0"), b) for code, b in channels))
print("\n".join(out))
