#!/usr/bin/env bash
# Installs the file types into a throwaway MIME database and asks GIO what a
# signal file is: by its magic under any name, by its name for setup files.
set -euo pipefail
xml=$1
command -v update-mime-database >/dev/null && command -v gio >/dev/null || { echo "no MIME tools: skipped"; exit 0; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$xml" "$root/mime/packages/"
XDG_DATA_HOME="$root" XDG_DATA_DIRS="$root" update-mime-database "$root/mime"
printf 'SS V.3.00 rest of a header' >"$root/capture.sig"
printf 'SS V.3.00 rest of a header' >"$root/capture.dat"
printf '[Compare]\nWidth=32\n' >"$root/Varnel.set"
type_of() { XDG_DATA_HOME="$root" XDG_DATA_DIRS="$root" gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'; }
fail=0
for case in "capture.sig application/x-varnel-signal" "capture.dat application/x-varnel-signal" \
            "Varnel.set application/x-varnel-setup"; do
  set -- $case
  got=$(type_of "$root/$1")
  [ "$got" = "$2" ] || { echo "$1: expected $2, got $got"; fail=1; }
done
exit $fail
