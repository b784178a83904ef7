#!/usr/bin/env bash
# Start-up time: from starting the process to its main window shown on the
# screen, for Varnel with the simulated boards and — for comparison, under
# the same X server — PulseView, when it is installed. Prints the median of
# several starts of each and their ratio. With FILE, Varnel starts with that
# signal file on its command line (its pane shows the file in the first
# frame) and the peak memory of one such start is printed too.
#   scripts/bench-startup.sh [BUILD] [RUNS] [FILE]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
file=${3:-}
varnel=$(realpath "$build/varnel")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 2; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
export DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home XDG_RUNTIME_DIR=$home
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Milliseconds from starting "$@" to a visible window of that process.
start_ms() {
  local t0 t1 pid
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  # Polled every 5 ms: xdotool's own --sync looks only every half second.
  local deadline=$((t0 + 30000000000))
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    (($(date +%s%N) < deadline)) || break
    sleep 0.005
  done
  t1=$(date +%s%N)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo $(((t1 - t0) / 1000000))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {
  local name=$1; shift
  "$@" >/dev/null 2>&1 & local warm=$!; sleep 2; kill $warm 2>/dev/null; wait $warm 2>/dev/null || true
  local times=()
  for _ in $(seq "$runs"); do times+=("$(start_ms "$@")"); done
  printf '%s\n' "${times[@]}" | median
}

args=("$varnel")
[ -n "$file" ] && args+=("$(realpath "$file")")
v=$(measure varnel "${args[@]}")
printf '%-10s %6d ms (median of %d starts)%s\n' varnel "$v" "$runs" "${file:+ with $file}"
if [ -n "$file" ] && [ -x /usr/bin/time ]; then
  # Peak memory of a start that stays up for three seconds, without and
  # with the file.
  peak() { /usr/bin/time -f '%M' -o "$home/peak" timeout -s INT 3 "$@" >/dev/null 2>&1 || true; tail -n 1 "$home/peak"; }
  empty=$(peak "$varnel")
  full=$(peak "${args[@]}")
  printf '%-10s %6d KB peak memory empty, %d KB with the file (+%d KB)\n' varnel "$empty" "$full" $((full - empty))
fi
if command -v pulseview >/dev/null; then
  p=$(measure pulseview pulseview)
  printf '%-10s %6d ms (median of %d starts)\n' pulseview "$p" "$runs"
  awk -v v="$v" -v p="$p" 'BEGIN { printf "varnel / pulseview = %.2f (goal: 0.50 or less)\n", v / p }'
else
  echo "pulseview is not installed: no comparison"
fi
