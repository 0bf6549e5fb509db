# What every part of the stick shares: saying a line on the screen (and on the serial console
# when the kernel's command line names one), waiting for a key, powering off.

serial=$(sed -n 's/.*talverk\.serial=\([A-Za-z0-9]*\).*/\1/p' /proc/cmdline)

say() {
    echo "$*"
    [ -n "$serial" ] && echo "$*" >"/dev/$serial" 2>/dev/null
    return 0
}

# The outcome, framed and spaced out so that it reads from across the room (the console uses
# the kernel's 16x32 font).
banner() {
    say ""
    say "  ================================================"
    say "    $1"
    say "  ================================================"
    shift
    for line in "$@"; do say "  $line"; done
    say ""
}

# wait_key SECONDS: until a key is pressed on the screen's keyboard, or SECONDS pass (0: no limit).
wait_key() {
    if [ "$1" -gt 0 ]; then
        read -r -s -n 1 -t "$1" _key
    else
        read -r -s -n 1 _key
    fi
    return 0
}

fail_and_wait() {
    banner "FAILED" "$@"
    say "Press a key to power off."
    wait_key 0
}

power_off() {
    sync
    umount /stick 2>/dev/null
    say "Powering off."
    poweroff -f
}
