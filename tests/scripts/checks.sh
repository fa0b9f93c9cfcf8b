# shellcheck shell=bash
# Sourced by the tests written in shell: a tally of checks.
#   check WHAT GOT WANT   counts a check; where GOT is not WANT, says both
#   checks_done           prints the tally; fails if a check failed or none ran
passed=0 failed=0
check() {
  local what=$1 got=$2 want=$3
  if [ "$got" == "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s\n  got:  %s\n  want: %s\n' "$what" "${got//$'\n'/ | }" "${want//$'\n'/ | }"
  fi
}
checks_done() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}
