# Saving onto the media of a technician's day: FAT, as on a stick, through the kernel's own vfat
# driver on a loop device, written by a user it does not belong to, full, and read only. The
# reader is the simulated one; only the files matter here.

# fat_mount FOLDER OPTIONS: a fresh 1 MiB FAT file system mounted at FOLDER with OPTIONS.
fat_mount() {
    mkdir -p "$1"
    dd if=/dev/zero of="$1.img" bs=1024 count=1024 2>/dev/null
    mkdosfs -n TALVERK "$1.img" >/dev/null
    mount -t vfat -o "$2" "$1.img" "$1" 2>"$work/step" || problem "mount -o $2: $(cat "$work/step")"
}

# as_technician COMMAND...: COMMAND as a user who is not root.
as_technician() { su -s /bin/sh -c 'exec "$0" "$@"' -- technician "$@"; }

# expect_ok COMMAND...: COMMAND ends with 0.
expect_ok() {
    "$@" </dev/null >/dev/null 2>"$work/step"
    _rc=$?
    [ $_rc = 0 ] || problem "$* exited $_rc: $(tail -n 1 "$work/step")"
}

# expect_same A B: the two files hold the same bytes.
expect_same() { cmp -s "$1" "$2" || problem "$1 does not hold what $2 holds"; }

# expect_only FOLDER NAME...: exactly these in FOLDER, so no temporary file was left behind.
expect_only() {
    _folder=$1
    shift
    _have=""
    for _entry in "$_folder"/* "$_folder"/.[!.]*; do
        [ -e "$_entry" ] && _have="$_have${_entry##*/} "
    done
    [ "$_have" = "$* " ] || problem "$_folder holds \"$_have\", not \"$*\""
}

# The stick mounted by root for everyone: FAT has no owners nor modes, and the kernel refuses the
# technician both for a file root made. Each save replaces such a file.
fat_replaced_by_technician() {
    m=/mnt/everyone
    fat_mount $m umask=0
    talverk-cli default "$m/store é.bin" >/dev/null
    talverk-cli export "$m/store é.bin" | sed 's/^Buzzer: On$/Buzzer: Off/' >"$m/store.txt"
    talverk-cli default "$m/reader.eep" >/dev/null
    expect_ok as_technician talverk-cli default "$m/store é.bin"
    expect_ok as_technician talverk-cli import "$m/store.txt" "$m/store é.bin"
    talverk-cli show "$m/store é.bin" | grep -qx "Buzzer: Off" || problem "import did not replace the file"
    run "" "" as_technician talverk-cli write "$m/store é.bin" --backup "$m/prior.bin" \
        --simulated-eeprom "$m/reader.eep"
    expect_rc 0
    grep -q "^Verified" "$work/out" || problem "write printed \"$(cat "$work/out")\""
    expect_same "$m/reader.eep" "$m/store é.bin"
    expect_same "$m/prior.bin" "$settings"
    expect_only $m prior.bin reader.eep "store é.bin" store.txt
}

# A full stick: the save fails with the reason and the old file is left whole.
fat_full() {
    m=/mnt/full
    fat_mount $m umask=0022
    dd if=/dev/urandom of="$m/store.bin" bs=128 count=1 2>/dev/null
    cp "$m/store.bin" /tmp/store.before
    dd if=/dev/zero of="$m/filler" bs=4096 2>/dev/null
    run "" "" talverk-cli default "$m/store.bin"
    ends_with 1 "No space left on device"
    expect_same "$m/store.bin" /tmp/store.before
    expect_only $m filler store.bin
}

# A locked stick: a reader that holds the file needs no backup, and one that would be written is
# not, since its backup could not be kept.
fat_read_only() {
    m=/mnt/locked
    fat_mount $m umask=0022
    talverk-cli default "$m/factory.bin" >/dev/null
    talverk-cli export "$m/factory.bin" | sed 's/^Buzzer: On$/Buzzer: Off/' | talverk-cli import - "$m/store.bin"
    mount -o remount,ro $m
    cp "$m/store.bin" /tmp/holds.eep
    run "" "" talverk-cli apply "$m/store.bin" --backup "$m/prior.bin" --simulated-eeprom /tmp/holds.eep
    expect_rc 0
    [ "$(cat "$work/out")" = unchanged ] || problem "apply printed \"$(cat "$work/out")\""
    cp "$m/factory.bin" /tmp/differs.eep
    run "" "" talverk-cli apply "$m/store.bin" --backup "$m/prior.bin" --simulated-eeprom /tmp/differs.eep
    ends_with 1 "the reader was not written"
    expect_same /tmp/differs.eep "$m/factory.bin"
    run "" "" talverk-cli default "$m/store.bin"
    ends_with 1 "Read-only file system"
    expect_only $m factory.bin store.bin
}

boot_media() {
    for module in fat vfat nls_cp437 nls_ascii loop; do
        insmod /lib/modules/$module.ko
    done
    wait_for 5 [ -b /dev/loop0 ] || say "FAIL no /dev/loop0"
    mkdir -p /etc
    echo "root:x:0:0::/:/bin/sh" >/etc/passwd
    echo "technician:x:1000:1000::/tmp:/bin/sh" >>/etc/passwd
    printf 'root:x:0:\ntechnician:x:1000:\n' >/etc/group
    talverk-cli default "$settings"
    scenario fat-replaced-by-technician fat_replaced_by_technician
    scenario fat-full fat_full
    scenario fat-read-only fat_read_only
}
