# The menu on the screen, for a stick without AUTO.TXT: the window, a settings file applied, a
# batch of readers programmed, a shell, power off.

# choose_file: a settings file on the stick, picked by its number; nothing when there is none.
choose_file() {
    _files=$(cd /stick && ls -1 2>/dev/null | grep -i '\.bin$' | while read -r _f; do
        safe_name "$_f" && [ -f "/stick/$_f" ] && echo "$_f"; done)
    if [ -z "$_files" ]; then
        say "No settings file (.BIN) on the stick." >&2
        return 1
    fi
    echo "$_files" | awk '{ printf "  %d  %s\n", NR, $0 }' >&2
    printf 'Number of the file: ' >&2
    read -r _pick
    case "$_pick" in "" | *[!0-9]*) return 1 ;; esac
    echo "$_files" | sed -n "${_pick}p" | grep .
}

# The window, full screen on the framebuffer, with the keyboards and mice the kernel has now.
window() {
    if [ ! -e /dev/fb0 ]; then
        say "No framebuffer on this PC: the window cannot start."
        return
    fi
    if [ ! -x /usr/bin/talverk-setup ]; then
        say "Loading the window into memory..."
        (cd / && gunzip -c /stick/talverk/window.img | cpio -i -d -m -u 2>/dev/null)
    fi
    _keyboards="" _mice=""
    for _event in /sys/class/input/event*; do
        _ev=$(cat "$_event/device/capabilities/ev" 2>/dev/null) || continue
        # EV_REP: a keyboard; EV_REL: a mouse
        [ $((0x$_ev & 0x100000)) != 0 ] && _keyboards="$_keyboards:/dev/input/$(basename "$_event")"
        [ $((0x$_ev & 0x4)) != 0 ] && _mice="$_mice:/dev/input/$(basename "$_event")"
    done
    (cd /stick && QT_QPA_PLATFORM=linuxfb QT_QPA_FB_NO_LIBINPUT=1 \
        QT_QPA_EVDEV_KEYBOARD_PARAMETERS="${_keyboards#:}" QT_QPA_EVDEV_MOUSE_PARAMETERS="${_mice#:}" \
        talverk-setup >/tmp/window.log 2>&1)
    sync
}

menu() {
    while true; do
        say ""
        say "Talverk stick: the reader on this PC's keyboard line"
        say "  1  Window (talverk-setup)"
        say "  2  Apply a settings file from the stick"
        say "  3  Program a batch of readers (log: BATCH.CSV)"
        say "  4  Shell"
        say "  5  Power off"
        printf 'Choice: '
        read -r _choice || return
        case "$_choice" in
        1) window ;;
        2) _name=$(choose_file) && apply_from_stick "$_name" && wait_key 0 ;;
        3) _name=$(choose_file) && mkdir -p /stick/BACKUPS &&
            (cd /stick && talverk-cli program "$_name" --log BATCH.CSV --backup-dir BACKUPS); sync ;;
        4) (cd /stick && setsid cttyhack sh); sync ;;
        5) return ;;
        esac
    done
}
