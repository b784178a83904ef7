#!/usr/bin/env bash
# Checks the Debian package the build made: its dependencies, that it unpacks
# into a throwaway root where every program and library finds what it links,
# and that the unpacked programs run from there — the drivers and the manual
# found by the programs' own location, not the build tree.
set -euo pipefail
build=${1:-build}
deb=$(ls -t "$build"/varnel_*.deb | head -1)
echo "Checking $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libqt6widgets6 libc6 qt6-qpa-plugins libsigrok4; do
  grep -q "$need" <<<"$depends" || { echo "the package does not depend on $need"; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# Every ELF file resolves its libraries (the drivers through their own folder).
fail=0
while IFS= read -r -d '' f; do
  file -b "$f" | grep -q '^ELF' || continue
  if ldd "$f" | grep -q 'not found'; then
    echo "unresolved libraries in ${f#$root}:"; ldd "$f" | grep 'not found'; fail=1
  fi
done < <(find "$root" -type f -print0)
[ $fail -eq 0 ]

for f in usr/bin/varnel usr/bin/varnel-cli usr/lib/varnel/drivers/libptxwin.so usr/lib/varnel/drivers/libsorel_drv.so \
         usr/lib/varnel/drivers/PATTRIX.INC usr/lib/varnel/drivers/SORELSCP.INC usr/share/doc/varnel/Varnel.pdf \
         usr/lib/varnel/drivers/sigrok/libsorel_drv.so usr/lib/varnel/drivers/sigrok/SORELSCP.INC \
         usr/lib/varnel/drivers/sigrok/libptxwin.so usr/lib/varnel/drivers/sigrok/PATTRIX.INC \
         usr/share/man/man1/varnel-cli.1.gz usr/share/applications/varnel.desktop usr/share/mime/packages/varnel.xml \
         usr/share/icons/hicolor/scalable/apps/varnel.svg usr/share/icons/hicolor/48x48/apps/varnel.png; do
  [ -e "$root/$f" ] || { echo "missing from the package: /$f"; exit 1; }
done
if find "$root" -path '*/x86_64-linux-gnu/*' -name 'lib*.so*' | grep -q .; then
  echo "a library landed on the system's library path"; exit 1
fi

"$root/usr/bin/varnel-cli" --help >/dev/null
# The unpacked command line finds the unpacked simulated boards by its own
# location and runs a test cycle on them.
env -u VARNEL_DRIVER_DIR -u VARNEL_SIM_CONFIG_DIR "$root/usr/bin/varnel-cli" run --synth counter --synth-length 256 >/dev/null
# The sigrok driver folder captures from libsigrok's demo device: the count
# it makes matches the up-counting 16-bit Counter pattern.
"$root/usr/bin/varnel-cli" synth --kind counter --bits 16 --length 256 "$root/count.sig" >/dev/null
env -u VARNEL_SIM_CONFIG_DIR VARNEL_DRIVER_DIR="$root/usr/lib/varnel/drivers/sigrok" "$root/usr/bin/varnel-cli" run \
  --synth counter --synth-length 256 --trigger-source 5 --pretrigger 0 --depth 256 --expect "$root/count.sig" >/dev/null

# The unpacked application starts headless and keeps running until stopped.
home=$(mktemp -d)
set +e
env -u VARNEL_DRIVER_DIR HOME="$home" XDG_CONFIG_HOME="$home" QT_QPA_PLATFORM=offscreen \
  timeout 5 "$root/usr/bin/varnel" >"$home/log" 2>&1
status=$?
set -e
rm -rf "$home"
[ $status -eq 124 ] || { echo "varnel ended with status $status instead of running"; exit 1; }
echo "The package is sound."
