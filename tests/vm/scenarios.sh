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
    fresh_helper_told_first
}
# The note of the fresh helper that handed the keyboard back comes before the last line, which
# says what became of the reader.
fresh_helper_told_first() {
    grep -q "a fresh one handed the keyboard and mouse back" "$work/err" ||
        problem "no word of the fresh helper"
    expect_last "the write did not complete"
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

# With the reader as the keyboard (the QEMU of tests/vm/reader-qemu). The host keeps its EEPROM,
# its log and its fault switches: `ask eeprom` gives the EEPROM in hexadecimal, `ask fault SWITCH`
# sets a switch for the next transfer ("silent-from:60" for "silent-from 60"), `ask log` gives what
# the reader logged since the scenario began. Every scenario starts without faults.

first=/tmp/first.bin
hex_of() { od -An -tx1 -v "$1" | tr -d ' \n'; }
holds() {
    ask eeprom
    [ "$answer" = "$(hex_of "$1")" ]
}
expect_holds() { holds "$1" || problem "the reader holds $answer, not the bytes of $1"; }
# expect_holds_one_of OLD NEW: a whole image, never a mix of both.
expect_holds_one_of() { holds "$1" || holds "$2" || problem "the reader holds $answer, neither $1 nor $2"; }
reader_log() {
    ask log
    echo "$answer" | tr '|' '\n'
}
# expect_logged COUNT LINE: the reader logged LINE exactly COUNT times.
expect_logged() {
    _count=$(reader_log | grep -cx "$2")
    [ "$_count" = "$1" ] || problem "the reader logged \"$2\" $_count time(s), not $1: $(reader_log | tr '\n' ';')"
}
# succeeds LINE FILE...: exit code 0, LINE in the last line of standard output, these files made.
succeeds() {
    expect_rc 0
    last=$(tail -n 1 "$work/out")
    expect_last "$1"
    shift
    expect_files "$@"
}
# same_file A B
same_file() { cmp -s "$1" "$2" || problem "$1 is not $2: $(hex_of "$1")"; }

reader_read() {
    run "" "" read_out
    succeeds "Reader settings written to" out.bin
    same_file "$work/files/out.bin" "$first"
    expect_logged 1 "frame read ok"
    expect_logged 1 "reset"
}
reader_compare_equal() {
    run "" "" talverk-cli compare "$first"
    expect_rc 0
    [ -s "$work/out" ] && problem "compare printed: $(cat "$work/out")"
    expect_files
}
# The lines of diff, the file as A and the reader as B.
reader_compare_different() {
    run "" "" talverk-cli compare "$settings"
    expect_rc 1
    talverk-cli diff "$settings" "$first" >"$work/diff"
    [ -s "$work/diff" ] || problem "diff found no difference"
    cmp -s "$work/out" "$work/diff" || problem "compare printed \"$(cat "$work/out")\", not \"$(cat "$work/diff")\""
    last=$(tail -n 1 "$work/out")
    expect_files
}
# The write, then a read of its own: the reader gives the file back. A write is two transfers,
# the write and its read back.
reader_write() {
    binds=3
    run "" "" write_in
    succeeds "Verified"
    expect_holds "$settings"
    expect_logged 1 "frame write ok"
    run "" "" read_out
    succeeds "Reader settings written to" out.bin
    same_file "$work/files/out.bin" "$settings"
}
reader_write_backup() {
    binds=3
    run "" "" talverk-cli write "$first" --backup "$work/files/backup.bin"
    succeeds "Verified; the reader's previous settings are in" backup.bin
    same_file "$work/files/backup.bin" "$settings"
    expect_holds "$first"
}
# apply FILE twice: the first writes it, the second finds it there and sends no write frame.
reader_apply_changed() {
    binds=3
    run "" "" talverk-cli apply "$settings"
    succeeds "changed"
    expect_holds "$settings"
    expect_logged 1 "frame write ok"
}
reader_apply_unchanged() {
    run "" "" talverk-cli apply "$settings"
    succeeds "unchanged"
    expect_holds "$settings"
    [ -z "$(reader_log | grep "^frame write")" ] || problem "a write frame went out: $(reader_log | tr '\n' ';')"
}
reader_program_two() {
    binds=4
    run "" "" talverk-cli program "$first" --count 2 --log "$work/files/log.csv"
    succeeds "Programmed 2 readers: 2 verified, 0 failed" log.csv
    [ "$(grep -c . "$work/files/log.csv")" = 3 ] || problem "log.csv: $(cat "$work/files/log.csv")"
    [ "$(grep -ci verified "$work/files/log.csv")" = 2 ] || problem "log.csv: $(cat "$work/files/log.csv")"
    expect_holds "$first"
    expect_logged 2 "frame write ok"
}

# The window's Read or Write, pressed through its start-up hook; closed with SIGTERM once the
# transfer has handed the ports back. Its Status panel is not to be seen from here: the reader's
# log and EEPROM say what it did. Closing, it takes the ports once more to reset the keyboard.
window_transfer() {
    binds=2
    QT_QPA_PLATFORM=offscreen TALVERK_SETUP_PRESS=$1 talverk-setup </dev/null >"$work/out" 2>"$work/err" &
    _window=$!
    wait_for 60 ports_taken || problem "the window's transfer never took the ports"
    wait_for 60 state_is "$expected" || problem "the window's transfer kept the ports"
    kill -TERM $_window
    wait_for 60 ended $_window || { problem "the window was still open 60 s after SIGTERM"; kill -KILL $_window; }
    wait $_window
    rc=$?
    last=$(tail -n 1 "$work/err")
    expect_rc 0
    expect_logged 1 "reset"
}
window_read() {
    ask eeprom
    _held=$answer
    window_transfer ReadEEPROMCmdBtn
    expect_logged 1 "frame read ok"
    ask eeprom
    [ "$answer" = "$_held" ] || problem "the read changed the reader's EEPROM to $answer"
}
# The window starts with the factory settings: its Write puts them into the reader.
window_write() {
    window_transfer WriteEEPROMCmdBtn
    expect_logged 1 "frame write ok"
    expect_holds "$settings"
}

# Keys and mouse moves stream in from the setting-mode step until the data has gone through: the
# transfer succeeds and no key lands in the settings. (A key pressed while the ports are handed
# back comes in while the keyboard port has no driver.)
reader_events_during_write() {
    binds=2
    run "Mouse Status: Disable" "ask stream; next_at 'Status: Write EEPROM' 'ask calm'" write_in
    ask calm
    succeeds "Verified"
    expect_holds "$settings"
}
reader_events_during_read() {
    run "Mouse Status: Disable" "ask stream; next_at 'Status: Read EEPROM' 'ask calm'" read_out
    ask calm
    succeeds "Reader settings written to" out.bin
    same_file "$work/files/out.bin" "$settings"
}

# SIGKILL to the client inside the write frame: the helper hands back, the reader resets, and its
# EEPROM is one whole image.
reader_write_killed_in_frame() {
    run "Status: Downloading" "sleep 0.3; signal KILL" talverk-cli write "$first"
    expect_rc 137
    expect_files
    expect_holds_one_of "$first" "$settings"
    expect_logged 1 "reset"
    case "$(reader_log)" in *"frame write ok"*) problem "the write frame went out whole" ;; esac
}
reader_helper_killed() {
    run "Status: Downloading" "kill -KILL \$(pidof talverk-portd)" write_in
    expect_rc 1
    expect_files
    fresh_helper_told_first
    expect_holds_one_of "$first" "$settings"
    expect_logged 1 "reset"
}
# The reader holds the factory settings from the writes with events on; a write that fails leaves
# them.
reader_write_refused() {
    ask fault nak-write
    run "" "" talverk-cli write "$first"
    ends_with 1 "$write_failed"
    expect_holds "$settings"
    expect_logged 1 "frame write refused"
}
reader_silent_in_write() {
    ask fault silent-from:60
    run "" "" talverk-cli write "$first"
    ends_with 1 "$write_failed"
    expect_holds "$settings"
    expect_logged 1 "frame 01 silent"
}
reader_silent_in_read() {
    ask fault silent-from:2
    run "" "" read_out
    ends_with 1 "$read_failed"
    expect_logged 1 "frame 02 silent"
}
reader_reply_cut() {
    ask fault cut-reply:70
    run "" "" read_out
    ends_with 1 "$read_failed"
    expect_logged 1 "frame read cut after 70 bytes"
}
# Typed keys the reader passes on while the keyboard is off fall among its reply: the read fails
# and writes nothing.
reader_keys_through() {
    ask fault keys-through
    run "Mouse Status: Disable" "ask stream; next_at 'Status: Read EEPROM' 'ask calm'" read_out
    ask calm
    ends_with 1 "$read_failed"
    [ -n "$(reader_log | grep -x "key through")" ] || problem "no key went through while the keyboard was off"
}

boot_reader() {
    kernel_log_start
    talverk-cli default "$settings"
    ask eeprom
    echo "$answer" | xxd -r -p >"$first"
    load_mouse_driver "$both_bound"
    scenario reader-read reader_read
    scenario reader-compare-equal reader_compare_equal
    scenario reader-compare-different reader_compare_different
    scenario reader-write reader_write
    scenario reader-write-backup reader_write_backup
    scenario reader-apply-changed reader_apply_changed
    scenario reader-apply-unchanged reader_apply_unchanged
    scenario window-read window_read
    scenario window-write window_write
}

boot_reader_faults() {
    kernel_log_start
    talverk-cli default "$settings"
    ask eeprom
    echo "$answer" | xxd -r -p >"$first"
    load_mouse_driver "$both_bound"
    scenario reader-program-count-2-log reader_program_two
    scenario reader-events-during-write reader_events_during_write
    scenario reader-events-during-read reader_events_during_read
    scenario reader-write-refused reader_write_refused
    scenario reader-silent-in-write reader_silent_in_write
    scenario reader-silent-in-read reader_silent_in_read
    scenario reader-reply-cut reader_reply_cut
    scenario reader-keys-through reader_keys_through
    scenario reader-write-killed-in-frame reader_write_killed_in_frame
    scenario reader-helper-killed reader_helper_killed
}
