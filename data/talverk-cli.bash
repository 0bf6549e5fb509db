# bash completion for talverk-cli: its commands, each command's options, and file names where a
# settings file or the simulated reader's EEPROM is expected.

_talverk_cli_files() {
    compopt -o filenames
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_talverk_cli_words() {
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$2")
}

_talverk_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--simulated-eeprom=PATH" at the "=".
    if [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == = ]]; then
        cur=""
    fi
    case $prev in
        --simulated-eeprom | --backup | --log | --backup-dir)
            _talverk_cli_files "$cur"
            return
            ;;
        --count) return ;;
    esac

    # The command, and how many of its file names are given already; after "--" every word is
    # one, whatever it begins with.
    local command="" given=0 i word ended=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $ended && -n $command ]]; then
            given=$((given + 1))
        elif [[ $word == -- ]]; then
            ended=1
        elif [[ $word =~ ^--(simulated-eeprom|backup|log|backup-dir|count)$ ]]; then
            i=$((i + 1))
            if [[ ${COMP_WORDS[i]} == = ]]; then
                i=$((i + 1))
            fi
        elif [[ $word == -* ]]; then
            continue
        elif [[ -z $command ]]; then
            command=$word
        else
            given=$((given + 1))
        fi
    done

    local options="-h --help" wanted=1
    local commands="default verify show diff read write compare apply program"
    # Settings as text: export FILE [TEXT], import TEXT FILE.
    commands+=" export import"
    case $command in
        "")
            if [[ $cur == -* ]]; then
                _talverk_cli_words "$options --version" "$cur"
            else
                _talverk_cli_words "$commands" "$cur"
            fi
            return
            ;;
        default | verify | show) ;;
        diff) wanted=2 ;;
        export | import) wanted=2 ;;
        read | compare) options+=" --simulated-reader --simulated-eeprom" ;;
        program) options+=" --simulated-reader --simulated-eeprom --log --backup-dir --count" ;;
        write) options+=" --simulated-reader --simulated-eeprom --backup --force --overwrite-backup" ;;
        apply) options+=" --simulated-reader --simulated-eeprom --backup --overwrite-backup --check" ;;
        *) return ;;
    esac
    # Machine-readable output.
    case $command in
        show | diff | compare | apply) options+=" --json" ;;
    esac
    if [[ -n $ended ]]; then
        ((given < wanted)) && _talverk_cli_files "$cur"
    elif [[ $cur == -* ]] || ((given >= wanted)); then
        _talverk_cli_words "$options" "$cur"
    else
        _talverk_cli_files "$cur"
    fi
}

complete -F _talverk_cli talverk-cli
