# Finding the stick: the drivers a stick needs, then the one partition whose FAT32 boot sector
# carries the volume serial GRUB booted from. Only that first sector of each partition is read
# while searching; only the stick is mounted.

load_modules() {
    while read -r module; do
        modprobe "$module" 2>/dev/null
    done </usr/share/talverk-stick/modules
}

# The volume serial in a partition's FAT32 boot sector, as XXXX-XXXX, when it holds one.
fat32_serial() {
    _sector=$(dd if="/dev/$1" bs=512 count=1 2>/dev/null | hexdump -v -e '1/1 "%02X"')
    [ "${#_sector}" = 1024 ] || return 1
    # "FAT32   " at offset 0x52
    [ "$(echo "$_sector" | cut -c165-180)" = 4641543332202020 ] || return 1
    _id=$(echo "$_sector" | cut -c135-142)
    echo "$(echo "$_id" | cut -c7-8)$(echo "$_id" | cut -c5-6)-$(echo "$_id" | cut -c3-4)$(echo "$_id" | cut -c1-2)"
}

find_stick() {
    for _block in /sys/class/block/*; do
        [ -e "$_block/partition" ] || continue
        _name=$(basename "$_block")
        [ "$(fat32_serial "$_name")" = "$1" ] && echo "$_name" && return 0
    done
    return 1
}

# Each partition with the FAT32 serial it carries, for the line that says the stick was not found.
partitions_seen() {
    for _block in /sys/class/block/*; do
        [ -e "$_block/partition" ] && printf '%s ' "$(basename "$_block")=$(fat32_serial "$(basename "$_block")")"
    done
    echo "(looking for $(sed -n 's/.*talverk\.stick=\([0-9A-F-]*\).*/\1/p' /proc/cmdline))"
}

# stick_ro is 1 when the stick is mounted read-only (its write-protect switch, or the kernel
# saw it so).
mount_stick() {
    _wanted=$(sed -n 's/.*talverk\.stick=\([0-9A-F-]*\).*/\1/p' /proc/cmdline)
    [ -n "$_wanted" ] || return 1
    _tries=300
    until stick_dev=$(find_stick "$_wanted"); do
        _tries=$((_tries - 1))
        [ $_tries -gt 0 ] || return 1
        sleep 0.1
    done
    stick_ro=0
    _disk=$(basename "$(dirname "$(readlink -f "/sys/class/block/$stick_dev")")")
    if [ "$(cat "/sys/class/block/$stick_dev/ro")" = 1 ] || [ "$(cat "/sys/class/block/$_disk/ro")" = 1 ] ||
        ! mount -t vfat -o rw,noatime,iocharset=utf8,shortname=mixed "/dev/$stick_dev" /stick 2>/dev/null; then
        stick_ro=1
        mount -t vfat -o ro,iocharset=utf8,shortname=mixed "/dev/$stick_dev" /stick || return 1
    fi
    say "After $(cut -d" " -f1 /proc/uptime) s: the stick is /dev/$stick_dev$( [ $stick_ro = 1 ] && echo ", read-only")."
}
