#!/usr/bin/env bash
# Runs of the effect bench that end early, each checked for what it leaves on the machine: where
# the machine refuses a swap area (it exits 77 with one line and changes nothing), and on an
# ending signal during the default run or the swap run (it ends with 128 + the signal, with its
# swap area off, its files and control group removed and its other process gone).
# usage: effect_check.sh EFFECT FOLDER refusal | signal SIGNAL | swap-signal SIGNAL
# FOLDER, on a disk's file system, holds a folder of the check's own for the bench's files. A
# check is skipped (77) where the bench cannot measure (no root, no memory control group), and
# swap-signal unless TAVORIX_EFFECT_SWAP=1 asks for it, since its area serves the whole machine.
set -euo pipefail

effect=$1
folder=$2
check=$3
signal=${4:-}

skip() {
  echo "skipped: $*"
  exit 77
}

fail() {
  echo "FAIL ($check${signal:+ SIG$signal}): $*" >&2
  [[ -s $work/stderr ]] && sed 's/^/  bench: /' "$work/stderr" >&2
  exit 1
}

((EUID == 0)) || skip "the bench needs root for its control group"
[[ $check != swap-signal || ${TAVORIX_EFFECT_SWAP:-} == 1 ]] ||
  skip "TAVORIX_EFFECT_SWAP=1 runs it"

# The names of the swap areas on.
swap_areas() { awk 'NR > 1 {print $1}' /proc/swaps; }

work=$(mktemp -d "$folder/effect-check.XXXXXX")
bench_pid=
# A run the check leaves behind (at its time-out) gets the signal it handles, and cleans up. A
# swap area left on keeps its file: once removed, it could not be named to swapoff any more.
cleanup() {
  if [[ -n $bench_pid ]]; then
    kill "$bench_pid" 2>/dev/null || true
    wait "$bench_pid" 2>/dev/null || true
  fi
  local area
  for area in $(swap_areas); do
    [[ $area == "$work"/* ]] || continue
    swapoff "$area" || {
      echo "the swap area $area is left on: turn it off with swapoff $area, then remove $work" >&2
      return
    }
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# shellcheck source=../wait_for.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wait_for.sh"

# The bench's control group, named after its pid, in whichever hierarchy it was made.
groups_of() { find /sys/fs/cgroup -type d -name "tavorix-effect-$1" 2>/dev/null || true; }

# A run the bench refused to measure for want of a control group is skipped, as the smoke is.
skip_without_group() {
  ((status == 77)) && grep -q '^effect: no memory control group' "$work/stderr" &&
    skip "$(cat "$work/stderr")"
  return 0
}

# Waits for the bench to end, its status into $status.
end_of_bench() {
  status=0
  wait "$bench_pid" || status=$?
  bench_pid=
  skip_without_group
}

expect_status() {
  end_of_bench
  ((status == $1)) || fail "exit status $status, expected $1"
}

# --files in a tmpfs of the check's own, mounted in a mount namespace of its own so that it goes
# with the run whatever happens; the kernel takes no swap file on tmpfs, so the run makes no swap
# area anywhere. The folder is listed inside the namespace once the bench has ended.
check_refusal() {
  local before seen='' name
  before=$(swap_areas)
  mkdir "$work/tmpfs"
  # shellcheck disable=SC2016
  unshare --mount --propagation private -- sh -c '
    mount -t tmpfs -o size=64m effect-check "$1" && [ "$(stat -f -c %T "$1")" = tmpfs ] || {
      echo "no tmpfs of the check'"'"'s own at $1" >&2
      exit 1
    }
    "$2" --smoke --swap 16 --out "$3" --files "$1" >"$3/stdout" 2>"$3/stderr" &
    echo $! >"$3/bench-pid"
    wait $!
    status=$?
    ls -A "$1" >"$3/left"
    exit $status' refusal "$work/tmpfs" "$effect" "$work" &
  bench_pid=$!
  # A swap area of the bench's seen at any moment of the run would be the refusal not happening.
  while kill -0 "$bench_pid" 2>/dev/null; do
    while read -r name _; do
      [[ $name != *tavorix-swap.* ]] || grep -qxF "$name" <<<"$before" || seen=$name
    done </proc/swaps
  done
  [[ -z $seen ]] || fail "the swap area $seen was on during the run"
  expect_status 77
  [[ $(swap_areas) == "$before" ]] || fail "the swap areas were $before, now $(swap_areas)"
  [[ -s $work/bench-pid ]] || fail "the bench did not start in the tmpfs's namespace"
  [[ ! -s $work/stdout ]] || fail "it measured: $(cat "$work/stdout")"
  local said
  said=$(cat "$work/stderr")
  [[ $(wc -l <"$work/stderr") == 1 &&
    $said == "effect: the machine refuses a swap area at $work/tmpfs/tavorix-swap."??????" ("*"). Nothing was measured." ]] ||
    fail "it said: $said"
  [[ ! -s $work/left ]] || fail "files left in the tmpfs: $(cat "$work/left")"
  [[ -z $(groups_of "$(cat "$work/bench-pid")") ]] || fail "the control group is left"
}

# Whether the run is under way: its other process is in its control group, which it joins after
# the swap area is on, and long before the run's last wait ends.
other_in_group() {
  group=$(groups_of "$bench_pid")
  [[ -n $group ]] && grep -qvx "$bench_pid" "$group/cgroup.procs"
}

# The signal once the run is under way: its group, its other process and, in the swap run, its
# swap area are there before the signal, and gone when the bench has ended.
check_signal() {
  local args=(--smoke --out "$work" --files "$work") group children swap_file=''
  [[ $check != swap-signal ]] || args+=(--swap 16)
  "$effect" "${args[@]}" >"$work/stdout" 2>"$work/stderr" &
  bench_pid=$!
  local deadline=$((SECONDS + 15))
  until other_in_group; do
    if ! kill -0 "$bench_pid" 2>/dev/null; then
      end_of_bench
      fail "it ended with status $status before its other process was in its group"
    fi
    ((SECONDS < deadline)) || fail "timed out waiting for its other process in its group"
    sleep 0.02
  done
  children=$(pgrep -P "$bench_pid") || fail "no other process"
  if [[ $check == swap-signal ]]; then
    swap_file=$(swap_areas | grep -F "$work/tavorix-swap.") || fail "no swap area in $work"
    [[ -f $swap_file ]] || fail "no swap file $swap_file"
  fi

  kill -s "$signal" "$bench_pid"
  local pid=$bench_pid
  wait_for "the bench to end" bash -c "! kill -0 $pid"
  expect_status $((128 + $(kill -l "$signal")))
  grep -qxF "effect: stopped by SIG$signal; what the run made is removed" "$work/stderr" ||
    fail "no word of the signal"
  [[ -z $(groups_of "$pid") ]] || fail "the control group $group is left"
  for pid in $children; do
    ! kill -0 "$pid" 2>/dev/null || fail "its process $pid is left: $(ps -o args= -p "$pid")"
  done
  if [[ -n $swap_file ]]; then
    ! swap_areas | grep -qxF "$swap_file" || fail "the swap area $swap_file is still on"
  fi
  local left
  left=$(find "$work" -mindepth 1 -maxdepth 1 ! -name stdout ! -name stderr)
  [[ -z $left ]] || fail "files left: $left"
}

case $check in
  refusal) check_refusal ;;
  signal | swap-signal)
    [[ $signal =~ ^(TERM|INT|HUP)$ ]] || {
      echo "usage: effect_check.sh EFFECT FOLDER refusal | signal SIGNAL | swap-signal SIGNAL" >&2
      exit 2
    }
    check_signal
    ;;
  *)
    echo "unknown check: $check" >&2
    exit 2
    ;;
esac
echo "PASS ($check${signal:+ SIG$signal})"
