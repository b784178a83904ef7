#!/usr/bin/env bash
# Times one varnel-cli command with two builds taking turns, so that both see
# the same load on a shared machine, and prints for each build the median and
# mean elapsed time and the mean processor time (user + system) of a run.
#   scripts/bench-ab.sh OLD_CLI NEW_CLI RUNS ARGS...
# e.g. scripts/bench-ab.sh old/varnel-cli build/varnel-cli 15 convert slow.sr out.sig
# Exit statuses 0 and 1 (compare's "differs") count as runs; others stop it.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 OLD_CLI NEW_CLI RUNS ARGS..." >&2; exit 2; }
old=$1 new=$2 runs=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-ab-XXXXXX")
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < runs; i++)); do
  for which in old new; do
    cli=$old
    [ "$which" = new ] && cli=$new
    status=0
    /usr/bin/time -f "%e %U %S" -a -o "$work/$which" "$cli" "$@" >/dev/null 2>&1 || status=$?
    [ "$status" -le 1 ] || { echo "bench-ab: $cli exited with $status" >&2; exit 1; }
  done
done
for which in old new; do
  grep -v '^Command' "$work/$which" | sort -n | awk -v w="$which" '
    { e[NR] = $1; sum += $1; cpu += $2 + $3 }
    END { printf "%-4s median elapsed %.3f s  mean elapsed %.3f s  mean cpu %.3f s\n", w, e[int((NR + 1) / 2)], sum / NR, cpu / NR }'
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
