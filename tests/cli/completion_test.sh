#!/usr/bin/env bash
# talverk-cli's bash completion against the program itself: it must offer exactly the commands and
# options that `talverk-cli [COMMAND] --help` lists, and file names where a file is expected.
# Usage: completion_test.sh CLI COMPLETION commands|options|files
set -o pipefail
cli=$(realpath "$1")
completion=$2
check=$3

# Outside a real completion there are no display options to set.
compopt() { :; }
# shellcheck source=/dev/null
source "$completion" || exit 1

# What the completion offers when the last of WORDS is being typed, one per line, sorted.
Offered() {
    COMP_WORDS=(talverk-cli "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _talverk_cli
    if ((${#COMPREPLY[@]})); then
        printf '%s\n' "${COMPREPLY[@]}" | sort
    fi
}

# The names in SECTION ("Subcommands:" or "Options:") of `talverk-cli ARGS --help`, sorted. A
# description too long for its line goes on on the next, indented further.
Listed() {
    local section=$1
    shift
    "$cli" "$@" --help |
        awk -v section="$section" '$0 == section { on = 1; next } /^$/ { on = 0 } on && /^  [^ ]/ { print $1 }' |
        tr , '\n' | sort
}

failed=0
# Fails the check when the two lists differ, naming the case.
Expect() {
    local case=$1 offered=$2 expected=$3
    if [[ $offered != "$expected" ]]; then
        echo "talverk-cli $case: the completion offers [${offered//$'\n'/ }]" \
            "where [${expected//$'\n'/ }] is wanted"
        failed=1
    fi
}

commands=$(Listed Subcommands:) || exit 1
[[ -n $commands ]] || { echo "talverk-cli --help lists no commands"; exit 1; }

case $check in
    commands)
        Expect "<TAB>" "$(Offered "")" "$commands"
        Expect "s<TAB>" "$(Offered s)" "$(grep '^s' <<<"$commands")"
        ;;
    options)
        Expect "-<TAB>" "$(Offered -)" "$(Listed Options:)"
        for command in $commands; do
            Expect "$command -<TAB>" "$(Offered "$command" -)" "$(Listed Options: "$command")"
        done
        ;;
    files)
        folder=$(mktemp -d) || exit 1
        trap 'rm -rf "$folder"' EXIT
        cd "$folder" || exit 1
        touch a.bin b.bin 'with space.bin' -- -old.bin
        mkdir settings
        files=$(printf '%s\n' a.bin b.bin settings 'with space.bin' -old.bin | sort)
        Expect "show <TAB>" "$(Offered show "")" "$files"
        Expect "show w<TAB>" "$(Offered show w)" "with space.bin"
        Expect "diff a.bin <TAB>" "$(Offered diff a.bin "")" "$files"
        Expect "diff a.bin b.bin <TAB>" "$(Offered diff a.bin b.bin "")" "$(Listed Options: diff)"
        Expect "verify a.bin <TAB>" "$(Offered verify a.bin "")" "$(Listed Options: verify)"
        Expect "read --simulated-eeprom <TAB>" "$(Offered read --simulated-eeprom "")" "$files"
        Expect "read --simulated-eeprom=<TAB>" "$(Offered read --simulated-eeprom = "")" "$files"
        Expect "write --simulated-eeprom a.bin <TAB>" \
            "$(Offered write --simulated-eeprom a.bin "")" "$files"
        Expect "write --simulated-reader a.bin <TAB>" \
            "$(Offered write --simulated-reader a.bin "")" "$(Listed Options: write)"
        Expect "apply --backup <TAB>" "$(Offered apply --backup "")" "$files"
        Expect "apply --check a.bin <TAB>" "$(Offered apply --check a.bin "")" "$(Listed Options: apply)"
        # After "--", a word that begins with "-" is a file too.
        Expect "verify -- -<TAB>" "$(Offered verify -- -)" "-old.bin"
        Expect "diff -- -old.bin <TAB>" "$(Offered diff -- -old.bin "")" "$files"
        Expect "diff -- -old.bin a.bin <TAB>" "$(Offered diff -- -old.bin a.bin "")" ""
        ;;
    *)
        echo "unknown check: $check"
        exit 2
        ;;
esac
exit $failed
