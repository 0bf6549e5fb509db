# Applying a settings file from the stick to the reader: one row in LOG.CSV per run, a backup in
# BACKUPS/ whenever the reader is written, one line saying why when it was not.

# A name from the stick stays a plain file name on it: letters, digits, "._-", no leading dot.
safe_name() {
    case "$1" in
    "" | .* | *[!A-Za-z0-9._-]*) return 1 ;;
    esac
    [ "${#1}" -le 64 ]
}

# The PC's name in backups and the log: its DMI serial, its board's, else a network card's MAC.
pc_identity() {
    for _field in product_serial board_serial; do
        _value=$(tr -c 'A-Za-z0-9-' '_' <"/sys/class/dmi/id/$_field" 2>/dev/null | sed 's/_*$//; s/^_*//')
        case "$_value" in
        "" | 0 | *[Ff]illed* | *[Dd]efault* | *[Ss]erial_[Nn]umber* | *[Nn]one* | *O_E_M*) continue ;;
        esac
        echo "$_value" | cut -c1-40
        return
    done
    for _net in /sys/class/net/*; do
        [ "$(basename "$_net")" = lo ] && continue
        _mac=$(tr -d ':\n' <"$_net/address" 2>/dev/null)
        [ -n "$_mac" ] && [ "$_mac" != 000000000000 ] && echo "MAC-$_mac" && return
    done
    echo UNKNOWN
}

# An RFC 4180 field: quoted when it holds a comma, a quote or a line end.
csv_field() {
    case "$1" in
    *[,\"]* | *"
"*) printf '"%s"' "$(printf '%s' "$1" | sed 's/"/""/g')" ;;
    *) printf '%s' "$1" ;;
    esac
}

# log_row TIME PC FILE SHA256 BACKUP RESULT STATUS: one row in LOG.CSV, with CRLF line ends and a
# header when the log is new or empty; a last line without its line end gets one first.
log_row() {
    [ "$stick_ro" = 1 ] && return 1
    _log=/stick/LOG.CSV
    {
        if [ ! -s "$_log" ]; then
            printf 'time,pc,settings_file,settings_sha256,backup_file,result,status\r\n'
        elif [ "$(tail -c 1 "$_log" | hexdump -v -e '1/1 "%02X"')" != 0A ]; then
            printf '\r\n'
        fi
        _sep=""
        for _value in "$@"; do
            printf '%s' "$_sep"
            csv_field "$_value"
            _sep=,
        done
        printf '\r\n'
    } >>"$_log" && sync
}

# apply_from_stick NAME: the reader holds /stick/NAME afterwards, or one line says why not.
# Returns 0 when the reader holds it.
apply_from_stick() {
    _time=$(date -u +%Y-%m-%dT%H:%M:%SZ)
    _pc=$(pc_identity)
    _file=$1
    if [ "$stick_ro" = 1 ]; then
        fail_and_wait "The stick is read-only (its write-protect switch?): nothing was programmed."
        return 1
    fi
    if ! safe_name "$_file" || [ ! -f "/stick/$_file" ]; then
        _why="No settings file \"$(printf '%s' "$_file" | tr -cd 'A-Za-z0-9._ -' | cut -c1-64)\" on the stick: nothing was programmed."
        log_row "$_time" "$_pc" "$_file" "" "" failed "$_why"
        fail_and_wait "$_why"
        return 1
    fi
    _sha=$(sha256sum "/stick/$_file" | cut -d' ' -f1)
    if ! talverk-cli verify "/stick/$_file" >/tmp/verify.txt 2>&1; then
        _why="$_file is not a sound settings file ($(tail -n 1 /tmp/verify.txt)): nothing was programmed."
        log_row "$_time" "$_pc" "$_file" "$_sha" "" failed "$_why"
        fail_and_wait "$_why"
        return 1
    fi
    if ! grep -q '\[none\]' /sys/kernel/security/lockdown 2>/dev/null; then
        _why="Secure Boot is on: the kernel refuses access to the keyboard controller. Turn Secure Boot off in the PC's firmware setup. Nothing was programmed."
        log_row "$_time" "$_pc" "$_file" "$_sha" "" failed "$_why"
        fail_and_wait "$_why"
        return 1
    fi
    mkdir -p /stick/BACKUPS
    _free=$(df -k /stick | awk 'NR == 2 { print $4 }')
    if [ "${_free:-0}" -lt 64 ] || [ ! -d /stick/BACKUPS ]; then
        _why="The stick is full: nothing was programmed."
        log_row "$_time" "$_pc" "$_file" "$_sha" "" failed "$_why"
        fail_and_wait "$_why"
        return 1
    fi
    _backup=BACKUPS/$_pc-$(date -u +%Y%m%dT%H%M%SZ).BIN
    say "Applying $_file to the reader..."
    talverk-cli apply "/stick/$_file" --backup "/stick/$_backup" >/tmp/apply.out 2>/tmp/apply.err
    _rc=$?
    _result=$(tail -n 1 /tmp/apply.out)
    _status=$(sed -n 's/^Status: //p' /tmp/apply.err | tail -n 1)
    [ -f "/stick/$_backup" ] || _backup=""
    if [ $_rc = 0 ] && [ "$_result" = unchanged ]; then
        log_row "$_time" "$_pc" "$_file" "$_sha" "" unchanged "$_status"
        banner "READER UNCHANGED" "The reader already holds $_file."
        return 0
    fi
    if [ $_rc = 0 ]; then
        log_row "$_time" "$_pc" "$_file" "$_sha" "$_backup" changed "$_status"
        banner "READER PROGRAMMED" "The reader now holds $_file." "Its former settings: $_backup"
        return 0
    fi
    _why=$(tail -n 1 /tmp/apply.err)
    [ -n "$_status" ] && [ "$_why" = "${_why#*"$_status"}" ] && _why="$_status: $_why"
    log_row "$_time" "$_pc" "$_file" "$_sha" "$_backup" failed "$_why"
    fail_and_wait "$_why"
    return 1
}

# AUTO.TXT's first line names the file; the outcome stays on the screen for a while.
unattended() {
    _name=$(head -n 1 /stick/AUTO.TXT | tr -d '\r' | sed 's/^[ \t]*//; s/[ \t]*$//')
    say "AUTO.TXT names \"$(printf '%s' "$_name" | tr -cd 'A-Za-z0-9._ -' | cut -c1-64)\"."
    if apply_from_stick "$_name"; then
        say "Powering off in 10 s, or press a key."
        wait_key 10
    fi
}
