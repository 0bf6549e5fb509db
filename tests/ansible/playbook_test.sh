#!/usr/bin/env bash
# The collection talverk.reader through ansible-playbook on localhost, three simulated readers at
# once: check mode, a first run, a second run, a bad settings file; then ansible-doc and
# ansible-galaxy on the collection.
# Usage: playbook_test.sh CLI COLLECTION DATA
set -uo pipefail
cli=$(realpath "$1")
collection=$(realpath "$2")
data=$(realpath "$3")
here=$(dirname "$(realpath "$0")")

for tool in ansible-playbook ansible-doc ansible-galaxy; do
    command -v $tool >/dev/null || { echo "no $tool: scripts/install-deps installs ansible-core"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/collections/ansible_collections/talverk"
ln -s "$collection" "$work/collections/ansible_collections/talverk/reader"
export ANSIBLE_COLLECTIONS_PATH=$work/collections ANSIBLE_LOCAL_TEMP=$work/tmp ANSIBLE_REMOTE_TEMP=$work/tmp \
    ANSIBLE_HOME=$work/home ANSIBLE_CONFIG=$work/ansible.cfg ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 \
    ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3
touch "$work/ansible.cfg"

# Whether any check failed, and whether one of the stage now running did.
failed=0 stage_failed=0
Fail() {
    echo "FAIL: $*"
    failed=1 stage_failed=1
}

hosts=(till-1 till-2 till-3)
# Two readers at the factory settings, one whose settings fail their checksum.
cp "$data/factory.bin" "$work/till-1.eeprom"
cp "$data/checksum_off.bin" "$work/till-2.eeprom"
cp "$data/factory.bin" "$work/till-3.eeprom"
{
    echo "[readers]"
    for host in "${hosts[@]}"; do
        echo "$host eeprom=$work/$host.eeprom"
    done
    echo "[readers:vars]"
    echo "ansible_connection=local"
} >"$work/inventory"
for host in "${hosts[@]}"; do
    cp "$work/$host.eeprom" "$work/$host.prior"
done

# `Playbook NAME ARGS...`: runs the playbook on every reader with the settings file edited.bin;
# its output in $work/NAME.out, its exit code in $rc.
Playbook() {
    local name=$1
    shift
    ansible-playbook -i "$work/inventory" -e "settings=$data/edited.bin" -e "cli=$cli" \
        -e "backups=$work/backups" "$@" "$here/readers.yml" >"$work/$name.out" 2>&1
    rc=$?
}

# `Recap NAME OK CHANGED FAILED`: what PLAY RECAP says of each reader.
Recap() {
    local name=$1 host
    for host in "${hosts[@]}"; do
        grep -Eq "^$host +: ok=$2 +changed=$3 +unreachable=0 +failed=$4 " "$work/$name.out" ||
            Fail "$name: $host is not ok=$2 changed=$3 failed=$4"
    done
}

# The output of the stage NAME when one of its checks failed.
Show() {
    if [[ $stage_failed == 1 ]]; then
        echo "--- $1"
        cat "$work/$1.out"
    fi
    stage_failed=0
}

Playbook check --check --diff
[[ $rc == 0 ]] || Fail "check: exit $rc"
Recap check 1 1 0
for host in "${hosts[@]}"; do
    cmp -s "$work/$host.eeprom" "$work/$host.prior" || Fail "check: $host's EEPROM was written"
done
# A setting that differs between factory.bin and edited.bin, as the diff shows it.
IFS= read -r change <"$here/../cli/golden/diff.factory_edited.out"
caption=${change%%: *}
values=${change#*: }
grep -qxF -- "-$caption: ${values% -> *}" "$work/check.out" && grep -qxF -- "+$caption: ${values#* -> }" "$work/check.out" ||
    Fail "check: the diff does not show $change"
grep -qxF -- "-Data checksum error" "$work/check.out" || Fail "check: the diff does not show till-2's checksum error"
Show check

Playbook first
[[ $rc == 0 ]] || Fail "first run: exit $rc"
Recap first 1 1 0
for host in "${hosts[@]}"; do
    cmp -s "$work/$host.eeprom" "$data/edited.bin" || Fail "first run: $host does not hold edited.bin"
    backups=("$work/backups/$host"/*)
    [[ ${#backups[@]} == 1 ]] && cmp -s "${backups[0]}" "$work/$host.prior" ||
        Fail "first run: $host's backup is not its prior EEPROM: ${backups[*]}"
done
Show first

Playbook second
[[ $rc == 0 ]] || Fail "second run: exit $rc"
Recap second 1 0 0
for host in "${hosts[@]}"; do
    backups=("$work/backups/$host"/*)
    [[ ${#backups[@]} == 1 ]] || Fail "second run: $host has backups ${backups[*]}"
done
Show second

Playbook bad_src -e "settings=$data/short.bin"
[[ $rc == 2 ]] || Fail "bad src: exit $rc, not 2"
Recap bad_src 0 0 1
grep -qF "\"msg\": \"File size error: \\\"$data/short.bin\\\" holds 100 bytes, not 128\"" "$work/bad_src.out" &&
    grep -qF '"rc": 2' "$work/bad_src.out" || Fail "bad src: the task does not fail with talverk-cli's message and exit code"
Show bad_src

ansible-doc talverk.reader.reader_settings >"$work/doc.out" 2>&1 || Fail "ansible-doc: exit $?"
for word in "src" "backup_dir" "simulated_eeprom" "EXAMPLES" "RETURN VALUES" "backup_file"; do
    grep -q -- "$word" "$work/doc.out" || Fail "ansible-doc shows no $word"
done
! grep -qi "warning\|error" "$work/doc.out" || Fail "ansible-doc warns"
Show doc

ansible-galaxy collection build --output-path "$work/built" "$collection" >"$work/build.out" 2>&1 &&
    [[ -f $work/built/talverk-reader-$(sed -n 's/^version: //p' "$collection/galaxy.yml").tar.gz ]] ||
    Fail "ansible-galaxy collection build"
Show build

exit $failed
