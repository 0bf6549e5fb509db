# What every scenario shares: asking the host for events, running a program with a watcher on its
# error output, and the checks that follow every scenario.

say() { echo "$*" >&3; }
# The host answers "done" once it has sent what was asked (key, mouse, stream, calm); what it
# tells of the reader comes in its place, in `answer`.
ask() {
    echo "@ $*" >&3
    read -r answer <&3
}

uptime_s() { cut -d' ' -f1 /proc/uptime; }

# "serio0=atkbd/auto serio1=psmouse/auto": each port's driver (or none) and bind_mode.
serio_state() {
    _state=""
    for _port in /sys/bus/serio/devices/serio*; do
        [ -e "$_port" ] || continue
        _driver=none
        [ -e "$_port/driver" ] && _driver=$(basename "$(readlink "$_port/driver")")
        _state="$_state $(basename "$_port")=$_driver/$(cat "$_port/bind_mode")"
    done
    echo "${_state# }"
}

# wait_for SECONDS COMMAND...: until COMMAND succeeds, or SECONDS pass.
wait_for() {
    _left=$(($1 * 10))
    shift
    until "$@"; do
        _left=$((_left - 1))
        [ $_left -gt 0 ] || return 1
        sleep 0.1
    done
}
# R, S, T (stopped), Z (ended, not yet waited for)...
process_state() { cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null; }
state_is() { [ "$(serio_state)" = "$1" ]; }
none_running() { ! pidof "$1" >/dev/null; }

event_node() {
    for _event in /sys/bus/serio/devices/$1/input/input*/event*; do
        [ -e "$_event" ] && echo "/dev/input/$(basename "$_event")" && return 0
    done
    return 1
}
reading() { ls -l "/proc/$1/fd" 2>/dev/null | grep -q "$2"; }
# reaches PORT key|mouse: whether a key or a mouse move sent through QEMU's monitor arrives at the
# evdev device of the input device bound to PORT.
reaches() {
    _node=$(event_node "$1") || return 1
    # devtmpfs makes the node a moment after the device appears in sysfs.
    wait_for 5 [ -c "$_node" ]
    rm -f /tmp/event
    timeout 5 dd if="$_node" of=/tmp/event bs=24 count=1 2>/dev/null &
    _reader=$!
    wait_for 2 reading $_reader "$_node"
    ask "$2"
    wait $_reader
    [ "$(wc -c </tmp/event)" -ge 24 ]
}

problem() { echo "$*" >>"$work/problems"; }
expect_rc() { [ "$rc" = "$1" ] || problem "exit code $rc, not $1"; }
expect_last() {
    case "$last" in
    *"$1"*) ;;
    *) problem "last line \"$last\", not \"$1\"" ;;
    esac
}
# ends_with CODE LAST: the exit code, the last line of errors, and no file left behind.
ends_with() {
    expect_rc "$1"
    expect_last "$2"
    expect_files
}
# expect_files NAME...: exactly these in the scenario's output folder.
expect_files() {
    _have=$(ls -A "$work/files" | tr '\n' ' ')
    [ "$_have" = "$*${*:+ }" ] || problem "output folder holds \"$_have\", not \"$*\""
}

# watch TRIGGER ACTION: copies lines from standard input to standard output and runs ACTION once,
# when a line holds TRIGGER. ACTION may call next_at TRIGGER ACTION for one more.
watch() {
    _trigger=$1 _action=$2 _fired=""
    while IFS= read -r _line; do
        echo "$_line"
        if [ -z "$_fired" ] && [ -n "$_trigger" ]; then
            case "$_line" in *"$_trigger"*)
                _fired=1
                eval "$_action"
                ;;
            esac
        fi
    done
    [ -n "$_fired" ] || [ -z "$_trigger" ] || echo "never saw \"$_trigger\"" >>"$work/problems"
}
next_at() { _trigger=$1 _action=$2 _fired=""; }

# run TRIGGER ACTION COMMAND...: COMMAND in the foreground (so that SIGINT and SIGQUIT keep their
# default actions), its error output through watch. Sets rc and last (its last line of errors).
run() {
    _trigger=$1 _action=$2
    shift 2
    rm -f /tmp/errors
    mkfifo /tmp/errors
    watch "$_trigger" "$_action" </tmp/errors >"$work/err" &
    _watcher=$!
    # Opened in a subshell without children of its own: in this shell, a background job that ends
    # meanwhile interrupts the open of the pipe (EINTR), and the watcher would wait for it for ever.
    ("$@" </dev/null >"$work/out" 2>/tmp/errors)
    rc=$?
    wait $_watcher
    last=$(tail -n 1 "$work/err")
}

# signal NAME: sends NAME to the running client.
signal() { kill -"$1" $(pidof talverk-cli); }

# The reader's guests keep the kernel's log from boot on: with i8042.debug it holds every byte the
# 8042's interrupt handler takes, as "**" while the keyboard port has a driver and as itself while
# it has none (atkbd's probe included), and each command the kernel sends the keyboard. A watcher
# marks it when serio0 loses its driver; a byte taken after that and before atkbd's first command
# (its probe when bound again) came in while the port had no driver. A transfer holds the port for
# seconds: a look every tenth of a second sees each.
kernel_log_start() {
    cat /dev/kmsg >/tmp/kernel.log &
    (
        _bound=1
        while :; do
            if [ -e /sys/bus/serio/devices/serio0/driver ]; then
                _bound=1
            elif [ -n "$_bound" ]; then
                echo "talverk: serio0 has no driver" >/dev/kmsg
                _bound=""
            fi
            sleep 0.1
        done
    ) &
    kernel_log=1
}
# kernel_since OFFSET: "BYTES BINDS HEX..." from the kernel's log after OFFSET: bytes taken without
# a driver, and atkbd's input devices made.
kernel_since() {
    tail -c +$(($1 + 1)) /tmp/kernel.log | awk '
        /talverk: serio0 has no driver/ { taken = 1 }
        /-> i8042 \(kbd-data\)/ { taken = 0 }
        taken && / [0-9a-f][0-9a-f] <- i8042 \(interrupt, 0,/ {
            stray++
            for (i = 1; i <= NF; i++) if ($(i + 1) == "<-") bytes = bytes " " $i
        }
        /input: AT Translated Set 2 keyboard as/ { binds++ }
        END { print stray + 0, binds + 0 bytes }'
}
# After a scenario on the reader's guests: no byte taken without a driver, atkbd bound `binds`
# times (once per transfer, each of which takes the ports and gives them back).
kernel_checks() {
    # /dev/kmsg reaches the file a moment after printk.
    sleep 0.5
    set -- $(kernel_since "$_kernel_from")
    _stray=$1 _bound=$2
    shift 2
    [ "$_stray" = 0 ] || problem "$_stray byte(s) taken without a driver on serio0: $*"
    [ "$_bound" = "$binds" ] || problem "atkbd bound $_bound time(s), not $binds"
}

# scenario NAME FUNCTION: runs FUNCTION in a fresh folder, then the checks every scenario ends with,
# and says one line. FUNCTION may set `expected` to the ports' state it should leave; by default
# the state before it.
scenario() {
    work=/tmp/scenarios/$1
    mkdir -p "$work/files"
    : >"$work/problems"
    expected=$(serio_state)
    binds=1
    if [ -n "$kernel_log" ]; then
        _kernel_from=$(wc -c </tmp/kernel.log)
        ask fault
        ask mark
    fi
    _start=$(uptime_s)
    eval "$2"
    wait_for 30 none_running talverk-portd || problem "talverk-portd still running"
    none_running talverk-cli || problem "talverk-cli still running"
    wait_for 15 state_is "$expected" || problem "ports $(serio_state), not $expected"
    case "$expected" in *serio0=atkbd*) reaches serio0 key || problem "a key did not reach the keyboard" ;; esac
    case "$expected" in *serio1=psmouse*) reaches serio1 mouse || problem "a mouse move did not reach the mouse" ;; esac
    [ -z "$kernel_log" ] || kernel_checks
    _time=$(awk "BEGIN { printf \"%.1f\", $(uptime_s) - $_start }")
    if [ -s "$work/problems" ]; then
        say "FAIL $1 (${_time} s): $(tr '\n' ';' <"$work/problems")"
        sed 's/^/    /' "$work/err" >&3
    else
        say "ok   $1 (${_time} s): exit $rc, \"$last\""
    fi
}
