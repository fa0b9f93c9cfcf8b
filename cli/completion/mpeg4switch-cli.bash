# Bash completion for mpeg4switch-cli. The options and the codecs come from
# the program's own --help, so they are always those of the program found.

# The program's --help, in English, once per shell.
_mpeg4switch_cli_help() {
  if [ -z "${_mpeg4switch_cli_help_text:-}" ]; then
    _mpeg4switch_cli_help_text=$("${1:-mpeg4switch-cli}" --lang en --help 2>/dev/null)
  fi
  printf '%s\n' "$_mpeg4switch_cli_help_text"
}

# Candidates for --to: each codec's name (its blanks escaped) and handler
# code that begins with what is typed, in any letter case; a code in capitals
# when what is typed has a capital. "playable" where this system can look up
# its decoders.
_mpeg4switch_cli_codecs() {
  local program=$1 typed=$2 line name code lower codecs=
  lower=${typed,,}
  while IFS= read -r line; do
    # The lines after "Codecs, by family..." up to a blank one:
    # "  Microsoft MPEG4 V1 (mpg4), DivX V1 (div1)"
    if [[ $line == Codecs* ]]; then
      codecs=1
      continue
    fi
    [ -n "$codecs" ] || continue
    [ -n "$line" ] || break
    while [[ $line =~ ([A-Za-z][A-Za-z0-9 ]*)\ \(([a-z0-9]{4})\)(.*) ]]; do
      name=${BASH_REMATCH[1]# }
      code=${BASH_REMATCH[2]}
      line=${BASH_REMATCH[3]}
      if [[ ${name,,} == "$lower"* ]]; then COMPREPLY+=("${name// /\\ }"); fi
      if [[ $code == "$lower"* ]]; then
        if [[ $typed == *[A-Z]* ]]; then COMPREPLY+=("${code^^}"); else COMPREPLY+=("$code"); fi
      fi
    done
  done < <(_mpeg4switch_cli_help "$program")
  if [[ playable == "$lower"* ]] && "$program" --decoders >/dev/null 2>&1; then COMPREPLY+=(playable); fi
}

_mpeg4switch_cli() {
  local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} prev=
  [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  case $prev in
    --to)
      _mpeg4switch_cli_codecs "$program" "$cur"
      return
      ;;
    --lang)
      mapfile -t COMPREPLY < <(compgen -W 'ru en' -- "$cur")
      return
      ;;
    --log | --undo)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
      ;;
    -j | --jobs) return ;;
  esac
  if [[ $cur == -* ]]; then
    local options
    options=$(_mpeg4switch_cli_help "$program" | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  # AVI files, in any letter case, and folders to look into.
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.[aA][vV][iI]' -- "$cur")
}
complete -F _mpeg4switch_cli mpeg4switch-cli
