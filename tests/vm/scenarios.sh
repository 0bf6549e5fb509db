# The scenarios, grouped by the boot that runs them. QEMU's keyboard is no reader: every transfer
# gets as far as the reader's first answer and ends in its error, which is what each expects.

settings=/tmp/default.bin
read_failed="the read failed; nothing was written to"
write_failed="the write did not complete"

read_out() { talverk-cli read "$work/files/out.bin"; }
write_in() { talverk-cli write "$settings"; }

plain_read() {
    run "" "" read_out
    ends_with 1 "$read_failed"
}
plain_write() {
    run "" "" write_in
    ends_with 1 "$write_failed"
}
plain_compare() {
    run "" "" talverk-cli compare "$settings"
    expect_rc 1
    [ -s "$work/out" ] && problem "compare printed: $(cat "$work/out")"
    expect_files
}
write_backup() {
    run "" "" talverk-cli write "$settings" --backup "$work/files/backup.bin"
    ends_with 1 "the reader was not written"
}
program_two() {
    run "" "" talverk-cli program "$settings" --count 2 --log "$work/files/log.csv"
    expect_rc 1
    expect_files log.csv
    last=$(tail -n 1 "$work/out")
    [ "$last" = "Programmed 2 readers: 0 verified, 2 failed" ] || problem "program printed: $(cat "$work/out")"
    [ "$(grep -c . "$work/files/log.csv")" = 3 ] || problem "log.csv: $(cat "$work/files/log.csv")"
}

# SIGKILL to the client at a point of the transfer: after TRIGGER, DELAY seconds later.
kill_at() {
    _delay=$2
    run "$1" kill_later "$3"
    expect_rc 137
    expect_files
}
kill_later() {
    sleep "$_delay"
    signal KILL
}

helper_killed() {
    run "Status: Downloading" "kill -KILL \$(pidof talverk-portd)" write_in
    expect_rc 1
    expect_files
}

# SIGTERM to the client's whole process group: the helper, in a session of its own, must not get it.
group_terminated() {
    run "Keyboard Status: Disable" "kill -TERM -\$(pidof talverk-cli)" setsid talverk-cli read "$work/files/out.bin"
    ends_with 143 "stopped by signal 15 $held_until_hand_back"
}
held_until_hand_back="once the keyboard was handed back; nothing was written to"
held() {
    run "Keyboard Status: Disable" "signal $1" read_out
    ends_with "$2" "stopped by signal $3 $held_until_hand_back"
}
held_quit() { held QUIT 131 3; }
held_interrupt() { held INT 130 2; }
# SIGTSTP during the transfer stops the client only once keyboard and mouse are back.
stopped_after_hand_back() {
    run "Keyboard Status: Disable" stop_then_continue read_as_job
    ends_with 1 "$read_failed"
}
stop_then_continue() {
    _client=$(pidof talverk-cli)
    kill -TSTP "$_client"
    wait_for 60 stopped "$_client" || problem "the client never stopped"
    # Stopped, it holds nothing: the keyboard must work while it waits for fg.
    wait_for 15 state_is "$expected" || problem "stopped with the ports $(serio_state)"
    reaches serio0 key || problem "a key did not reach the keyboard while the client was stopped"
    kill -CONT "$_client"
}
# The kernel discards a stop in a process group without a parent outside it in its session, as
# every group here is but for the jobs of a shell with job control, which this gives the client.
read_as_job() {
    # wait ends with 128 + SIGTSTP while the job is stopped, then with its status once it ended.
    setsid -c sh -m -c 'talverk-cli read "$1" </dev/null &
        client=$!
        wait $client
        rc=$?
        while [ $rc = 148 ]; do
            sleep 0.1
            wait $client
            rc=$?
        done
        exit $rc' sh "$work/files/out.bin" <>/dev/ttyS0
}
stopped() { [ "$(process_state "$1")" = T ]; }

# events_during COMMAND LAST: keys and mouse moves stream in from the setting-mode step on.
events_during() {
    run "Mouse Status: Disable" "ask stream" "$1"
    ask calm
    ends_with 1 "$2"
}

# A second read while one runs ends at once with the lock message; the first goes on unaffected.
second_read() {
    run "Keyboard Status: Disable" second_client read_out
    ends_with 1 "$read_failed"
}
second_client() {
    _start=$(uptime_s)
    talverk-cli read "$work/files/second.bin" </dev/null >/dev/null 2>"$work/second"
    _rc=$?
    _took=$(awk "BEGIN { print ($(uptime_s) - $_start) < 2 }")
    [ $_rc = 1 ] || problem "the second read exited $_rc"
    [ "$_took" = 1 ] || problem "the second read took $(awk "BEGIN { print $(uptime_s) - $_start }") s"
    grep -q "keyboard controller" "$work/second" || problem "the second read said: $(cat "$work/second")"
}

# The user set both ports to manual binding: they stay manual, their drivers bound again.
manual_binding() {
    echo -n manual >/sys/bus/serio/devices/serio0/bind_mode
    echo -n manual >/sys/bus/serio/devices/serio1/bind_mode
    expected=$(serio_state)
    plain_read
}
back_to_auto() {
    echo -n auto >/sys/bus/serio/devices/serio0/bind_mode
    echo -n auto >/sys/bus/serio/devices/serio1/bind_mode
}

# A request no transfer makes (0xFE at the command port would pulse the reset line) is refused, and
# the VM keeps running: a reboot would end QEMU (-no-reboot) before the next line.
helper_refuses() {
    printf 'open\nbegin\nwrite 64 FE\nend\nclose\n' | /usr/libexec/talverk-portd >"$work/out" 2>"$work/err"
    rc=$?
    last=$(sed -n 3p "$work/out")
    case "$last" in refused*) ;; *) problem "0xFE at 0x64 got \"$last\"" ;; esac
    sleep 1
}

# The window's Read, pressed through its start-up hook, then SIGTERM while the ports are taken: it
# closes as its close box would, once the keyboard is back.
window_terminated() {
    QT_QPA_PLATFORM=offscreen TALVERK_SETUP_PRESS=ReadEEPROMCmdBtn talverk-setup </dev/null \
        >"$work/out" 2>"$work/err" &
    _window=$!
    wait_for 60 ports_taken || problem "the window's Read never took the ports"
    sleep 1
    kill -TERM $_window
    wait_for 60 ended $_window || { problem "the window was still open 60 s after SIGTERM"; kill -KILL $_window; }
    wait $_window
    rc=$?
    last=$(tail -n 1 "$work/err")
    expect_rc 0
    none_running talverk-setup || problem "talverk-setup still running"
}
ports_taken() { ! state_is "$expected"; }
ended() { [ ! -e "/proc/$1" ] || [ "$(process_state "$1")" = Z ]; }

lockdown_refused() {
    run "" "" read_out
    ends_with 1 "locked down"
}

# load_mouse_driver STATE: psmouse, and the ports' state it should bring.
load_mouse_driver() {
    insmod /lib/modules/psmouse.ko
    wait_for 15 state_is "$1" || say "FAIL psmouse: the ports are $(serio_state), not $1"
    # psmouse is bound before it has found the mouse's protocol, and then makes its input device
    # anew: a scenario starts once a move reaches the device that stays.
    case "$1" in *serio1=psmouse*)
        for _try in 1 2 3 4 5 6 7 8 9 10; do
            reaches serio1 mouse && return
            sleep 1
        done
        say "FAIL psmouse: no mouse move reached the mouse"
        ;;
    esac
}
both_bound="serio0=atkbd/auto serio1=psmouse/auto"

boot_transfers() {
    talverk-cli default "$settings"
    scenario no-mouse-driver plain_read
    load_mouse_driver "$both_bound"
    scenario read plain_read
    scenario write plain_write
    scenario compare plain_compare
    scenario write-backup write_backup
    scenario program-count-2-log program_two
    scenario helper-refuses-FE helper_refuses
    scenario events-during-read 'events_during read_out "$read_failed"'
    scenario events-during-write 'events_during write_in "$write_failed"'
    scenario second-read second_read
    scenario manual-binding manual_binding
    back_to_auto
}

boot_faults() {
    talverk-cli default "$settings"
    load_mouse_driver "$both_bound"
    scenario read-killed-before-setting-mode "kill_at 'Mouse Status: Disable' 0 read_out"
    scenario read-killed-keyboard-off "kill_at 'Keyboard Status: Disable' 0 read_out"
    scenario read-killed-in-frame "kill_at 'Keyboard Status: Disable' 1 read_out"
    scenario read-killed-reset-wait "kill_at 'Read EEPROM error' 0.3 read_out"
    scenario write-killed-before-setting-mode "kill_at 'Mouse Status: Disable' 0 write_in"
    scenario write-killed-keyboard-off "kill_at 'Keyboard Status: Disable' 0 write_in"
    scenario write-killed-in-frame "kill_at 'Status: Downloading' 0.5 write_in"
    scenario write-killed-reset-wait "kill_at 'Write EEPROM error' 0.3 write_in"
    scenario helper-killed-during-write helper_killed
    scenario group-sigterm group_terminated
    scenario sigquit held_quit
    scenario sigint held_interrupt
    scenario sigtstp-sigcont stopped_after_hand_back
    scenario window-sigterm window_terminated
}

boot_noaux() {
    load_mouse_driver serio0=atkbd/auto
    scenario no-mouse-port plain_read
}

boot_lockdown() {
    load_mouse_driver "$both_bound"
    scenario lockdown lockdown_refused
}
