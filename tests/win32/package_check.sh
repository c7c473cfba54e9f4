#!/usr/bin/env bash
# Checks the Windows zip as a user takes it: what it holds, tavorix.exe without its debug
# information but with its resources, and the program started from the unzipped folder in a
# Wine prefix made fresh for the check.
# usage: package_check.sh PACKAGE.zip VERSION RESOURCE_CHECK.exe E2E_DRIVER.exe
set -euo pipefail

zip=$1
version=$2
resource_check=$3
e2e_driver=$4
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../../scripts

fail() {
  echo "FAIL (zip): $*" >&2
  exit 1
}
[[ -f $zip ]] || fail "no package $zip (cmake --build --preset win32 --target package makes it)"

work=$(mktemp -d /tmp/tavorix-zip.XXXXXX)
trap 'rm -rf "$work"' EXIT

folder=tavorix-$version-win64
expected=$(printf '%s\n' "$folder/LICENSE.txt" "$folder/README.txt" "$folder/tavorix.exe")
held=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
[[ $held == "$expected" ]] || fail "the zip holds: $held"
unzip -q "$zip" -d "$work"
program=$work/$folder/tavorix.exe

sections=$(x86_64-w64-mingw32-objdump -h "$program")
! grep -q '\.debug_' <<<"$sections" || fail "tavorix.exe keeps debug information"
grep -q '\.gnu_debuglink' <<<"$sections" || fail "tavorix.exe does not name its debug file"
for text in README.txt LICENSE.txt; do
  grep -q $'\r$' "$work/$folder/$text" || fail "$text has no Windows line ends"
done
grep -q "Tavorix $version" "$work/$folder/README.txt" || fail "README.txt names another version"

"$scripts/wine-run" "$resource_check" "$program" "$version"

# A prefix of the check's own, as on a machine that never ran the program.
export WINEPREFIX=$work/prefix
"$here/with-display" --timeout 150 "$scripts/wine-run" "$e2e_driver" "$program" start-and-close
echo "PASS (zip)"
