#!/usr/bin/env bash
# Times varnel-cli against the tools engineers use for the same work, on the
# same data, and prints the times side by side with their ratio:
#   .sig -> VCD of N samples x 32 channels   vs  sigrok-cli converting the raw samples to VCD
#   VCD -> .sr (reading the dump)            vs  sigrok-cli reading the same VCD
#   .sig -> CSV                              vs  od printing the raw samples
#   compare of two N-sample 32-bit files     vs  cmp -l of the same files
#   synth of N 32-bit samples                vs  dd + fsync of the same bytes
#   synth of N samples as text               vs  dd + fsync of the same bytes
#   .sig -> text, with and without the time  vs  dd + fsync of the same bytes
#   reading VCD and .sr, busy and slow-changing  vs  sigrok-cli reading them
# and varnel-cli's peak memory (which stays flat with the file size). The
# ratio is peer / varnel, of processor time (user + system) and of elapsed
# time: on a machine shared with other work the elapsed time mostly measures
# the waiting. The goal of each row is in its name.
#
# Rows that take well under a second (compare, synth, dd) run REPEAT times
# in a row (default 20) and show the mean of one run: one run of a few tens
# of milliseconds is below the timer's steps.
#
# The first painted frame of a 1 GB signal file and the memory the window
# takes with it are measured from the open by
# VARNEL_BENCH_FULL=1 build/bench/bench_signal_file_view, and from the
# start of the process by scripts/bench-startup.sh BUILD RUNS FILE, which
# needs an X server (Xvfb).
#
# Usage: scripts/bench-peers.sh [SAMPLES] [ROWS]
#   SAMPLES  default 10000000
#   ROWS     the groups to run, default "convert read csv compare synth text foreign";
#            e.g. "compare" alone for 100000000 samples, whose VCD and CSV
#            files would take tens of gigabytes
#   BUILD=build  REPEAT=20
set -euo pipefail

n=${1:-10000000}
rows=" ${2:-convert read csv compare synth text foreign} "
repeat=${REPEAT:-20}
build=${BUILD:-build}
cli="$build/varnel-cli"
[ -x "$cli" ] || { echo "bench-peers: $cli not found; build it first (cmake --build $build --target varnel-cli)" >&2; exit 2; }
for tool in sigrok-cli od cmp /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench-peers: $tool is missing (scripts/deps.sh)" >&2; exit 2; }
done

want() { [[ "$rows" == *" $1 "* ]]; }

work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-peers-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A 32-bit counter: channel k changes every 2^k samples. raw.bin is the same
# samples without the signal file's 512-byte header.
"$cli" synth --kind counter --bits 32 --length "$n" "$work/a.sig" >/dev/null
if want convert || want read || want csv || want foreign; then
  tail -c +513 "$work/a.sig" >"$work/raw.bin"
fi

# "cpu-seconds elapsed-seconds peak-KB" of one command, its output into a
# file (a real one: GNU cmp does less when its output is /dev/null); "fail"
# when it exits with a status other than those allowed.
measure() {
  local ok=$1; shift
  local status=0
  /usr/bin/time -f "%U %S %e %M" -o "$work/time" "$@" >"$work/stdout" 2>"$work/err" || status=$?
  if [[ " $ok " != *" $status "* ]]; then
    echo "fail"
    return
  fi
  # time puts a "Command exited with non-zero status" line first.
  tail -n 1 "$work/time" | awk '{ printf "%.2f %s %s", $1 + $2, $3, $4 }'
}

# measure over $repeat runs in a row: the mean processor and elapsed time
# of one run (a single run of a few tens of milliseconds is below the
# timer's 10 ms steps and says more about the machine's load than about the
# program) and the largest peak memory.
repeated() {
  local ok=$1; shift
  local status=0
  /usr/bin/time -f "%U %S %e %M" -o "$work/time" bash -c '
    r=$1 ok=$2 out=$3 err=$4; shift 4
    for ((i = 0; i < r; i++)); do
      s=0; "$@" >"$out" 2>"$err" || s=$?
      [[ " $ok " == *" $s "* ]] || exit 3
    done' repeated "$repeat" "$ok" "$work/stdout" "$work/err" "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "fail"
    return
  fi
  tail -n 1 "$work/time" | awk -v r="$repeat" '{ printf "%.3f %.3f %s", ($1 + $2) / r, $3 / r, $4 }'
}

printf '%-34s %8s %8s %8s %9s %9s %9s %9s\n' "task ($n samples)" "varnel" "peer" "ratio" "varnel" "peer" "ratio" "varnel"
printf '%-34s %8s %8s %8s %9s %9s %9s %9s\n' "(ratio: peer / varnel)" "cpu s" "cpu s" "cpu" "elapsed s" "elapsed s" "elapsed" "peak KB"
row() {
  local name=$1 varnel=$2 peer=$3
  if [ "$varnel" = fail ] || [ "$peer" = fail ]; then
    printf '%-34s %8s %8s %8s\n' "$name" "${varnel%% *}" "${peer%% *}" "failed"
    return
  fi
  local v p
  read -r -a v <<<"$varnel"
  read -r -a p <<<"$peer"
  local cpu wall
  cpu=$(awk -v p="${p[0]}" -v v="${v[0]}" 'BEGIN { if (v <= 0) v = 0.01; printf "%.1f", p / v }')
  wall=$(awk -v p="${p[1]}" -v v="${v[1]}" 'BEGIN { if (v <= 0) v = 0.01; printf "%.1f", p / v }')
  printf '%-34s %8s %8s %8s %9s %9s %9s %9s\n' "$name" "${v[0]}" "${p[0]}" "$cpu" "${v[1]}" "${p[1]}" "$wall" "${v[2]}"
}

if want convert || want read; then
  v=$(measure 0 "$cli" convert "$work/a.sig" "$work/a.vcd" --period 1e-8)
  p=$(measure 0 sigrok-cli -I binary:numchannels=32:samplerate=100000000 -i "$work/raw.bin" -O vcd -o "$work/peer.vcd")
  want convert && row ".sig -> VCD, 32 channels (>= 10)" "$v" "$p"
  rm -f "$work/peer.vcd"
fi

if want read; then
  v=$(measure 0 "$cli" convert "$work/a.vcd" "$work/a.sr")
  p=$(measure 0 sigrok-cli -i "$work/a.vcd" -o "$work/peer.sr")
  row "VCD -> .sr, 32 channels (>= 3)" "$v" "$p"
  rm -f "$work/peer.sr"
fi

if want csv; then
  v=$(measure 0 "$cli" convert "$work/a.sig" "$work/a.csv")
  p=$(measure 0 od -An -v -tx4 -w4 "$work/raw.bin")
  row ".sig -> CSV vs od" "$v" "$p"
fi

if want compare; then
  # Two files that differ in 100 samples spread through the whole file.
  cp "$work/a.sig" "$work/b.sig"
  for k in $(seq 0 99); do
    printf '\x55' | dd of="$work/b.sig" bs=1 seek=$((512 + 4 * (n / 100 * k + 7))) conv=notrunc status=none
  done
  v=$(repeated "0 1" "$cli" compare "$work/a.sig" "$work/b.sig")
  p=$(repeated "0 1" cmp -l "$work/a.sig" "$work/b.sig")
  # The goal for compare: half of cmp's time or less, a ratio of at least 2.
  row "compare vs cmp -l (>= 2)" "$v" "$p"
  rm -f "$work/b.sig"
fi

# Writing at disk speed: the peer writes the same number of bytes and
# flushes them, as a save does. Goals: synth at 0.8 of dd or better, text
# export within 2x of dd (a ratio of at least 0.5), in elapsed time.
dd_like() { repeated 0 dd if=/dev/zero of="$work/dd.out" bs=1M count="$1" iflag=count_bytes conv=fsync status=none; }
if want synth; then
  v=$(repeated 0 "$cli" synth --kind counter --bits 32 --length "$n" "$work/s.sig")
  p=$(dd_like "$(stat -c %s "$work/s.sig")")
  row "synth vs dd + fsync (>= 0.8)" "$v" "$p"
  v=$(measure 0 "$cli" synth --kind counter --bits 32 --length "$n" "$work/s.asc")
  p=$(dd_like "$(stat -c %s "$work/s.asc")")
  row "synth -> text vs dd (<= 16 MB)" "$v" "$p"
  rm -f "$work/s.sig" "$work/s.asc" "$work/dd.out"
fi

if want text; then
  v=$(measure 0 "$cli" convert "$work/a.sig" "$work/a.asc")
  p=$(dd_like "$(stat -c %s "$work/a.asc")")
  row ".sig -> text vs dd + fsync (>= 0.5)" "$v" "$p"
  rm -f "$work/a.asc"

  v=$(measure 0 "$cli" convert "$work/a.sig" "$work/t.asc" --time-column --period 1e-8)
  p=$(dd_like "$(stat -c %s "$work/t.asc")")
  row ".sig -> text + time vs dd (>= 0.5)" "$v" "$p"
  rm -f "$work/t.asc" "$work/dd.out"
fi

# Reading foreign files: varnel-cli converts each to signal files (every pod),
# sigrok-cli to its binary output (every channel), so both read the whole
# file and write the samples once. Goal: a ratio of at least 3 on each row.
#   busy VCD: 32 one-bit wires that all change at every time stamp (n/10 of them)
#   slow VCD: 256 one-bit wires (codes of two characters), two changes per
#             time stamp, stamps 1 to 3 ticks apart (n/5 of them)
#   counter .sr: the 32-bit counter above, as sigrok-cli stores it
#   slow .sr: the slow VCD, as sigrok-cli stores it
# Each .sr row is followed by the reading alone (bench/expand_session drops
# the samples; sigrok-cli -O null): the entries' expansion, which both do
# with a deflate library, bounds what the full read's ratio can reach.
if want foreign; then
  dump() {
    awk -v kind="$1" -v W="$2" -v N="$3" '
      function code(i,   s) { s = ""; do { s = s sprintf("%c", 33 + i % 94); i = int(i / 94) } while (i > 0); return s }
      BEGIN {
        print "$timescale 1 ns $end"; print "$scope module top $end"
        for (w = 0; w < W; w++) { id[w] = code(w); printf "$var wire 1 %s s%d $end\n", id[w], w }
        print "$upscope $end"; print "$enddefinitions $end"
        print "#0"; print "$dumpvars"; for (w = 0; w < W; w++) printf "0%s\n", id[w]; print "$end"
        t = 0
        for (k = 1; k < N; k++) {
          if (kind == "busy") {
            printf "#%d\n", k
            for (w = 0; w < W; w++) printf "%d%s\n", k % 2, id[w]
          } else {
            t += 1 + k % 3
            printf "#%d\n%d%s\n%d%s\n", t, int(k / W) % 2, id[(k * 37) % W], int(k / W + 1) % 2, id[(k * 101 + 7) % W]
          }
        }
      }'
  }
  dump busy 32 $((n / 10)) >"$work/busy.vcd"
  dump slow 256 $((n / 5)) >"$work/slow.vcd"
  sigrok-cli -I binary:numchannels=32:samplerate=100000000 -i "$work/raw.bin" -o "$work/counter.sr"
  sigrok-cli -i "$work/slow.vcd" -o "$work/slow.sr"
  for input in busy.vcd slow.vcd counter.sr slow.sr; do
    # The .sr reads take well under a second: the mean of REPEAT runs.
    run=measure
    [[ "$input" == *.sr ]] && run=repeated
    v=$($run 0 "$cli" convert "$work/$input" "$work/read.sig")
    p=$($run 0 sigrok-cli -i "$work/$input" -O binary -o "$work/read.bin")
    row "read $input (>= 3)" "$v" "$p"
    rm -f "$work"/read*
    # What the .sr rows can reach: the session's entries expanded and the
    # samples dropped, against sigrok-cli's null output of the same file.
    if [[ "$input" == *.sr && -x "$build/bench/expand_session" ]]; then
      v=$(repeated 0 "$build/bench/expand_session" "$work/$input")
      p=$(repeated 0 sigrok-cli -i "$work/$input" -O null)
      row "  expand only, no output" "$v" "$p"
    fi
  done
fi
