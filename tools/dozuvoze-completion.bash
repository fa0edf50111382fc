# bash completion for dozuvoze.
#
# Everything comes from the tool that is being completed: its commands from
# `dozuvoze --commands`, a command's options and the names of its arguments
# from `dozuvoze COMMAND --options` and `dozuvoze COMMAND --arguments`, and the
# entries of a library from `dozuvoze list --names LIBRARY`. An argument called
# NAME (or OLD) that follows a library completes to that library's entry names.

# The word as the shell will pass it: surrounding quotes dropped, ~/ expanded.
_dozuvoze_unquote()
{
    local word=$1
    case $word in
        \"*\") word=${word:1:${#word}-2} ;;
        \'*\') word=${word:1:${#word}-2} ;;
        \~/*) word=$HOME/${word:2} ;;
    esac
    printf '%s\n' "$word"
}

_dozuvoze_files()
{
    local cur=$1 kind=${2:-f}
    mapfile -t COMPREPLY < <(compgen -"$kind" -- "$cur")
    compopt -o filenames 2>/dev/null
}

# Entry names of the library that start with cur, letter case ignored as the
# readers ignore it; escaped for the command line.
_dozuvoze_entries()
{
    local tool=$1 library=$2 cur=$3 entry
    local restore_nocasematch
    restore_nocasematch=$(shopt -p nocasematch)
    shopt -s nocasematch
    COMPREPLY=()
    while IFS= read -r entry; do
        [[ $entry == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$entry")")
    done < <("$tool" list --names "$(_dozuvoze_unquote "$library")" 2>/dev/null)
    eval "$restore_nocasematch"
}

_dozuvoze()
{
    local tool=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]}
    local prev=""
    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    if (( COMP_CWORD == 1 )); then
        mapfile -t COMPREPLY < <(compgen -W "$("$tool" --commands 2>/dev/null) --help --version" -- "$cur")
        return 0
    fi

    local command=${COMP_WORDS[1]} options
    options=$("$tool" "$command" --options 2>/dev/null) || return 0

    # "--output=" splits into "--output" "=" under the default COMP_WORDBREAKS.
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" ]] && (( COMP_CWORD > 1 )); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    # The value of an option: what the value's name says it is.
    local line value=""
    while IFS= read -r line; do
        if [[ $line == "$prev "* ]]; then
            value=${line#* }
            break
        fi
    done <<<"$options"
    if [[ -n $value && $prev == -* ]]; then
        case $value in
            DIR) _dozuvoze_files "$cur" d ;;
            TYPE) mapfile -t COMPREPLY < <(compgen -W "bitmap metafile slide" -- "$cur") ;;
            LEVEL) mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 4 5 6 7 8 9" -- "$cur") ;;
            OUT | FILE) _dozuvoze_files "$cur" ;;
        esac
        return 0
    fi

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(cut -d ' ' -f 1 <<<"$options")" -- "$cur")
        return 0
    fi

    # Which argument this word is: the words before it, without options and
    # the values they take.
    local -a given=()
    local i word
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == -* ]]; then
            if [[ $'\n'$options$'\n' == *$'\n'"$word "* ]]; then
                ((i++))
                [[ ${COMP_WORDS[i]} == "=" ]] && ((i++))
            fi
            continue
        fi
        given+=("$word")
    done

    local -a arguments
    mapfile -t arguments < <("$tool" "$command" --arguments 2>/dev/null)
    local index=${#given[@]}
    # A new entry's name (add, the NEW of rename) is the user's to choose; add
    # --replace and the OLD of rename name an entry that is there.
    local names_entry=""
    if ((index >= 1 && index < ${#arguments[@]})); then
        case ${arguments[index]} in
            NAME) [[ $command != add || " ${COMP_WORDS[*]} " == *" --replace "* ]] && names_entry=1 ;;
            OLD) names_entry=1 ;;
        esac
    fi
    if [[ -n $names_entry ]]; then
        _dozuvoze_entries "$tool" "${given[index - 1]}" "$cur"
        return 0
    fi
    _dozuvoze_files "$cur"
    return 0
}

complete -F _dozuvoze dozuvoze
