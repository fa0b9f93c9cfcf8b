# Bash completion for mpeg4switch-cli. The options and the codecs come from
# the program's own --help, so they are always those of the program found.

# The program's --help, in English, once per shell.
_mpeg4switch_cli_help() {
  if [ -z "${_mpeg4switch_cli_help_text:-}" ]; then
    _mpeg4switch_cli_help_text=$("${1:-mpeg4switch-cli}" --lang en --help 2>/dev/null)
  fi
  printf '%s\n' "$_mpeg4switch_cli_help_text"
}

# Candidates for --to: each codec's name and code that begins with what is
# typed, in any letter case; a code in capitals when what is typed has a
# capital. A name's blanks are escaped, unless it is typed within quotes.
# "playable" where this system can look up its decoders.
#   _mpeg4switch_cli_codecs PROGRAM TYPED QUOTED
_mpeg4switch_cli_codecs() {
  local program=$1 typed=$2 quoted=$3 line item name code lower codecs=
  local items=()
  lower=${typed,,}
  while IFS= read -r line; do
    # The lines after "Codecs, by family..." up to a blank one, each family
    # after its name, items separated by commas:
    # "  MPEG-4 V3: Microsoft MPEG4 V3 (mp43), DivX V3 Low (div3), ..., DIV5"
    if [[ $line == Codecs* ]]; then
      codecs=1
      continue
    fi
    [ -n "$codecs" ] || continue
    [ -n "$line" ] || break
    [[ $line == *": "* ]] && line=${line#*: }
    IFS=, read -r -a items <<<"$line"
    for item in "${items[@]}"; do
      item=${item#"${item%%[! ]*}"}
      item=${item%"${item##*[! ]}"}
      [ -n "$item" ] || continue
      if [[ $item =~ ^(.+)\ \(([a-z0-9]{4})\)$ ]]; then
        name=${BASH_REMATCH[1]}
        code=${BASH_REMATCH[2]}
        if [[ ${name,,} == "$lower"* ]]; then
          if [ -n "$quoted" ]; then COMPREPLY+=("$name"); else COMPREPLY+=("${name// /\\ }"); fi
        fi
      else
        # A codec known by its code alone ("DIV5", "Xvid").
        code=${item,,}
      fi
      if [[ $code == "$lower"* ]]; then
        if [[ $typed == *[A-Z]* ]]; then COMPREPLY+=("${code^^}"); else COMPREPLY+=("$code"); fi
      fi
    done
  done < <(_mpeg4switch_cli_help "$program")
  if [[ playable == "$lower"* ]] && "$program" --decoders >/dev/null 2>&1; then COMPREPLY+=(playable); fi
}

_mpeg4switch_cli() {
  # The word as readline takes it (within quotes, what follows the quote),
  # and as typed.
  local program=$1 cur=$2 word=${COMP_WORDS[COMP_CWORD]} prev=
  [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # --to=NAME: bash splits the word at the "=".
  if [ "$prev" = "=" ] && [ "$COMP_CWORD" -gt 1 ]; then prev=${COMP_WORDS[COMP_CWORD - 2]}; fi
  local quoted=
  [[ $word == [\"\']* ]] && quoted=1
  COMPREPLY=()
  case $prev in
    --to)
      _mpeg4switch_cli_codecs "$program" "$cur" "$quoted"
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
