#!/usr/bin/env bash
# scripts/wine-run passes the program's status through, starts again a program that failed
# before writing anything (Wine's own failure to start it looks so), and never a program that ran
# and failed or succeeded; a prefix whose making fails is made again once, and a second failure
# is said with what the making printed.
# usage: wine_run_check.sh WINE_RUN EXIT_WITH.exe
set -euo pipefail
wine_run=$1
exit_with=$2
work=$(mktemp -d /tmp/wine-run-check.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL (wine-run): $*" >&2
  exit 1
}

# Each case: the status the program ends with, what it writes, how many starts, how many retries.
check() {
  local status=$1 text=$2 starts=$3 retries=$4 got
  rm -f "$work/starts"
  set +e
  # shellcheck disable=SC2086 # an empty text is no argument
  "$wine_run" "$exit_with" "$status" "$work/starts" $text >"$work/out" 2>"$work/err"
  got=$?
  set -e
  ((got == status)) || fail "status $got, not $status (text '$text')"
  (($(wc -l <"$work/starts") == starts)) ||
    fail "$(wc -l <"$work/starts") starts, not $starts (status $status, text '$text')"
  (($(grep -c 'starting it again' "$work/err") == retries)) ||
    fail "retries said: $(cat "$work/err") (status $status, text '$text')"
  [[ -z $text ]] || grep -qx "$text" "$work/out" || fail "no '$text' in $(cat "$work/out")"
}

check 0 "" 1 0
check 0 hello 1 0
check 3 "" 3 2
check 3 failed 1 0

# A wineboot of the test's own first on the path: it fails as often as $work/boot-failures says.
mkdir "$work/bin"
cat >"$work/bin/wineboot" <<EOF
#!/bin/sh
left=\$(cat "$work/boot-failures")
if [ "\$left" -gt 0 ]; then
  echo \$((left - 1)) >"$work/boot-failures"
  echo "wineboot stand-in: refused"
  exit 1
fi
exec $(command -v wineboot) "\$@"
EOF
chmod +x "$work/bin/wineboot"

# Each case: the failures of wineboot, the status of wine-run, whether the prefix is ready.
check_prefix() {
  local failures=$1 status=$2 ready=$3 got
  echo "$failures" >"$work/boot-failures"
  rm -rf "$work/prefix"
  set +e
  PATH="$work/bin:$PATH" WINEPREFIX="$work/prefix" "$wine_run" --make-prefix 2>"$work/err"
  got=$?
  set -e
  ((got == status)) || fail "status $got, not $status, after $failures failed makings: $(cat "$work/err")"
  grep -q "making the Wine prefix .* failed; trying again" "$work/err" ||
    fail "the second making not said: $(cat "$work/err")"
  if [[ $ready == yes ]]; then
    [[ -f $work/prefix/.tavorix-ready ]] || fail "no prefix after one failed making"
  else
    grep -qx "wineboot stand-in: refused" "$work/err" || fail "the making's words not shown: $(cat "$work/err")"
  fi
}

check_prefix 1 0 yes
check_prefix 2 125 no
echo "wine-run: status passed through, silent failures started again up to three times, a failed" \
  "prefix made again once"
