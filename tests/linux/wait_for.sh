# wait_for WHAT COMMAND...: polls COMMAND for up to 15 s, and calls the script's fail with WHAT
# when it never succeeds. Sourced by the end-to-end checks and the bench's checks alike.

wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 15))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.1
  done
}
