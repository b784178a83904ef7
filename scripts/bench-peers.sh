#!/usr/bin/env bash
# Times varnel-cli against the tools engineers use for the same work, on the
# same data, and prints the times side by side with their ratio:
#   .sig -> VCD of N samples x 32 channels   vs  sigrok-cli converting the raw samples to VCD
#   .sig -> CSV                              vs  od printing the raw samples
#   compare of two N-sample 32-bit files     vs  cmp of the same files
# and varnel-cli's peak memory (which stays flat with the file size).
#
# Usage: scripts/bench-peers.sh [SAMPLES]   (default 10000000; BUILD=build)
set -euo pipefail

n=${1:-10000000}
build=${BUILD:-build}
cli="$build/varnel-cli"
[ -x "$cli" ] || { echo "bench-peers: $cli not found; build it first (cmake --build $build --target varnel-cli)" >&2; exit 2; }
for tool in sigrok-cli od cmp /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench-peers: $tool is missing (scripts/deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-peers-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A 32-bit counter: channel k changes every 2^k samples. raw.bin is the same
# samples without the signal file's 512-byte header.
"$cli" synth --kind counter --bits 32 --length "$n" "$work/a.sig" >/dev/null
tail -c +513 "$work/a.sig" >"$work/raw.bin"

# seconds and peak KB of one command, its output thrown away; "fail" when it
# exits with a status other than those allowed (default 0).
measure() {
  local ok=$1; shift
  local status=0
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || status=$?
  if [[ " $ok " != *" $status "* ]]; then
    echo "fail"
    return
  fi
  cat "$work/time"
}

printf '%-34s %12s %12s %10s %14s\n' "task ($n samples)" "varnel s" "peer s" "peer/varnel" "varnel peak KB"
row() {
  local name=$1 varnel=$2 peer=$3
  if [ "$varnel" = fail ] || [ "$peer" = fail ]; then
    printf '%-34s %12s %12s %10s\n' "$name" "${varnel%% *}" "${peer%% *}" "failed"
    return
  fi
  local vs=${varnel%% *} vkb=${varnel##* } ps=${peer%% *}
  local ratio
  ratio=$(awk -v p="$ps" -v v="$vs" 'BEGIN { if (v <= 0) v = 0.01; printf "%.1f", p / v }')
  printf '%-34s %12s %12s %10s %14s\n' "$name" "$vs" "$ps" "$ratio" "$vkb"
}

v=$(measure 0 "$cli" convert "$work/a.sig" "$work/a.vcd" --period 1e-8)
p=$(measure 0 sigrok-cli -I binary:numchannels=32:samplerate=100000000 -i "$work/raw.bin" -O vcd -o "$work/peer.vcd")
row ".sig -> VCD, 32 channels (>= 10)" "$v" "$p"

v=$(measure 0 "$cli" convert "$work/a.sig" "$work/a.csv")
p=$(measure 0 od -An -v -tx4 -w4 "$work/raw.bin")
row ".sig -> CSV vs od" "$v" "$p"

# Two files that differ in one sample near the end.
cp "$work/a.sig" "$work/b.sig"
printf '\x55' | dd of="$work/b.sig" bs=1 seek=$((512 + 4 * (n - 7))) conv=notrunc status=none
if "$cli" compare --help >/dev/null 2>&1; then
  v=$(measure "0 1" "$cli" compare "$work/a.sig" "$work/b.sig")
  p=$(measure "0 1" cmp "$work/a.sig" "$work/b.sig")
  # For compare the goal is the other way round: within 2x of cmp.
  row "compare vs cmp (varnel <= 2x)" "$v" "$p"
else
  echo "compare vs cmp: skipped: this varnel-cli has no compare command yet"
fi
