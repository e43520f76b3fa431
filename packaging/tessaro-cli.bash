# Bash completion of tessaro-cli: its commands, options and option values.
_tessaro_cli() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --level) mapfile -t COMPREPLY < <(compgen -W "easy medium hard" -- "$cur"); return ;;
    --format) mapfile -t COMPREPLY < <(compgen -W "bmp png" -- "$cur"); return ;;
    --paper) mapfile -t COMPREPLY < <(compgen -W "a4 letter a3 a2" -- "$cur"); return ;;
    --orientation) mapfile -t COMPREPLY < <(compgen -W "auto portrait landscape" -- "$cur"); return ;;
    --pdf-labels) mapfile -t COMPREPLY < <(compgen -W "numbers symbols" -- "$cur"); return ;;
    --match) mapfile -t COMPREPLY < <(compgen -W "rgb perceptual" -- "$cur"); return ;;
    --mix) mapfile -t COMPREPLY < <(compgen -W "2 3" -- "$cur"); return ;;
    --jobs) mapfile -t COMPREPLY < <(compgen -W "1 2 4 8" -- "$cur"); return ;;
    --min-area) mapfile -t COMPREPLY < <(compgen -W "0 2 3 4 6 8" -- "$cur"); return ;;
    --parts) mapfile -t COMPREPLY < <(compgen -W "1:1 2:1 1:2 1:1:1" -- "$cur"); return ;;
    --count) mapfile -t COMPREPLY < <(compgen -W "8 12 16 24" -- "$cur"); return ;;
    --name) return ;;
    --paints) mapfile -t COMPREPLY < <(compgen -W "16 32 40 50" -- "$cur"); return ;;
    --sample) mapfile -t COMPREPLY < <(compgen -W "average center" -- "$cur"); return ;;
    --screen) mapfile -t COMPREPLY < <(compgen -W "1920x1080 1280x720 2560x1440 3840x2160" -- "$cur"); return ;;
    --home | --out) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    --report | --match-chart | --pdf | --mix-card) mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
    --template) mapfile -t COMPREPLY < <(compgen -W "$(tessaro-cli templates 2>/dev/null)" -- "$cur"); return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--help --help-all --version --home --level --paints --sample --match
      --mix --template --screen --out --format --save-stipples --report --fidelity --match-chart
      --pdf --mix-card --paper --orientation --pdf-labels --jobs --min-area --parts --count
      --name" -- "$cur")
    return
  fi
  local word command=""
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    [[ $word == convert || $word == templates || $word == mix || $word == suggest-paints ]] &&
      command=$word
  done
  if [[ -z $command ]]; then
    mapfile -t COMPREPLY < <(compgen -W "convert templates mix suggest-paints" -- "$cur")
  elif [[ $command == convert || $command == suggest-paints ]]; then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -X '!*.@(bmp|BMP|png|PNG|jpg|JPG|jpeg|JPEG)' -- "$cur"; compgen -d -- "$cur")
  fi
}
complete -F _tessaro_cli tessaro-cli
