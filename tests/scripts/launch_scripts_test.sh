#!/usr/bin/env bash
# The scripts that start the Windows programs for a user, as a user calls
# them: wine-run.sh speaks the caller's language, English where the locale
# names none; run.sh takes its option before or after the file.
#   launch_scripts_test.sh PROGRAM-CLI.exe
set -u
cli=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# The first line of --help under a caller's locale, set as VAR=VALUE words.
help_line() {
  env -u LC_ALL -u LC_MESSAGES -u LANG -u MPEG4SWITCH_WINE_LOCALE -u MPEG4SWITCH_WINE_MESSAGES \
    WINEPREFIX="$(dirname "$cli")/wineprefix-launch" "$@" "$root/scripts/wine-run.sh" "$cli" --help 2>&1 | head -n 1
}
while IFS='|' read -r settings expected; do
  # shellcheck disable=SC2086  # the settings are words
  got=$(help_line $settings)
  case $got in
    "$expected"*) ;;
    *) fail "under '$settings' --help begins '$got', not '$expected'" ;;
  esac
done <<'TABLE'
LANG=C.UTF-8|Usage:
LANG=C|Usage:
LC_ALL=POSIX|Usage:
|Usage:
LANG=de_DE.UTF-8|Usage:
LANG=ru_RU.UTF-8|Запуск:
LANG=C.UTF-8 LC_MESSAGES=ru_RU.UTF-8|Запуск:
TABLE

# run.sh's words are read before anything is built or started: without a
# display, words it takes end in the display's absence (1), others in a
# usage error (2).
while IFS='|' read -r words code said; do
  # shellcheck disable=SC2086
  out=$(env -u DISPLAY bash "$root/scripts/run.sh" $words 2>&1 </dev/null)
  rc=$?
  [ "$rc" = "$code" ] || fail "run.sh $words exited $rc, not $code: $out"
  case $out in
    *"$said"*) ;;
    *) fail "run.sh $words said '$out', not '$said'" ;;
  esac
done <<'TABLE'
film.avi --lang en|1|no display
--lang en film.avi|1|no display
--lang=ru film.avi|1|no display
film.avi --lang de|2|--lang takes ru or en
film.avi --force|2|unknown option '--force'
one.avi two.avi|2|one file at a time
TABLE

[ $failed = 0 ] && echo "launch scripts: all passed"
exit $failed
