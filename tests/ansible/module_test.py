#!/usr/bin/env python3
"""The module reader_settings run as Ansible runs it on a managed PC, without a controller: what it
returns when talverk-cli fails after a write began (a stand-in for talverk-cli that prints what the
real one does then), when talverk-cli is missing, and where its backups go, with the built
talverk-cli on simulated readers.

    module_test.py MODULE CLI FOLDER   (a folder with factory.bin and edited.bin)
"""
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile

# Debian's, which has Ansible's module_utils, as the playbook test has Ansible use it.
PYTHON = "/usr/bin/python3"
HELPER_ENDED = "talverk-cli: the port helper ended during the transfer; a fresh one handed the keyboard and mouse back."
failures = []


def check(condition, what, result):
    if not condition:
        failures.append("%s: %s" % (what, json.dumps(result, indent=1)))


def run_module(module, work, args):
    """The module's JSON answer for `args`."""
    path = os.path.join(work, "args.json")
    with open(path, "w") as out:
        json.dump({"ANSIBLE_MODULE_ARGS": args}, out)
    done = subprocess.run([PYTHON, module, path], cwd=work, capture_output=True)
    try:
        return json.loads(done.stdout)
    except ValueError:
        return {"not JSON": done.stdout.decode(errors="replace"), "stderr": done.stderr.decode(errors="replace")}


def fake_cli(work, lines, rc, keeps_backup):
    """talverk-cli apply that prints `lines` on standard error and ends with `rc`, having kept the
    backup first when `keeps_backup`."""
    path = os.path.join(work, "fake-cli")
    with open(path, "w") as out:
        out.write("#!/bin/sh\n")
        if keeps_backup:
            out.write('while [ $# -gt 0 ]; do [ "$1" = --backup ] && printf prior >"$2"; shift; done\n')
        out.write("cat >&2 <<'END'\n%s\nEND\nexit %d\n" % ("\n".join(lines), rc))
    os.chmod(path, stat.S_IRWXU)
    return path


def failed_runs(module, work, folder):
    """talverk-cli failed at some point of the transfers, after its port helper ended or for
    another reason: `changed` follows what its last line says of the reader, and a backup that was
    kept is returned."""
    rows = [
        ("helper ended during the write", True, 1, True, True,
         "talverk-cli: the write did not complete; the settings were sent but the reader did not confirm "
         "them, so what it holds now is unknown"),
        ("helper ended during the read back", True, 1, True, True,
         "talverk-cli: reading the settings back: the read failed; the reader was written but not verified"),
        ("helper ended during the first read", True, 1, False, False,
         "talverk-cli: the read failed; the reader was not written"),
        ("a byte read back differs", False, 1, True, True, "talverk-cli: byte 5 differs: wrote 0x12, read back 0x13"),
        ("signal during the write", False, 143, True, True,
         "talverk-cli: stopped by signal 15 once the keyboard was handed back; the reader was written but not "
         "verified"),
        ("the reader refused the write", False, 1, True, False,
         "talverk-cli: the write did not complete; the reader refused the settings and kept those it held"),
    ]
    for what, helper_ended, rc, keeps_backup, changed, outcome in rows:
        backups = os.path.join(work, "failed", what)
        lines = ["Status: Downloading....", HELPER_ENDED] if helper_ended else ["Status: Downloading...."]
        cli = fake_cli(work, lines + [outcome], rc, keeps_backup)
        result = run_module(module, work, {"src": os.path.join(folder, "edited.bin"), "backup": True,
                                           "backup_dir": backups, "cli": cli})
        check(result.get("failed") is True and result.get("changed") is changed, what + ": failed, changed", result)
        check(result.get("msg") == outcome and result.get("rc") == rc, what + ": msg and rc", result)
        backup = result.get("backup_file")
        if keeps_backup:
            check(backup and os.path.dirname(backup) == backups and open(backup).read() == "prior",
                  what + ": backup_file", result)
        else:
            check(backup is None and not os.path.exists(backups), what + ": no backup, no folder", result)


def cli_missing(module, work, folder):
    result = run_module(module, work, {"src": os.path.join(folder, "edited.bin"),
                                       "cli": os.path.join(work, "no-such-cli")})
    check(result.get("failed") is True and result.get("rc") == 127 and "no-such-cli" in result.get("msg", ""),
          "talverk-cli missing", result)


def backup_places(module, cli, work, folder):
    """A backup folder is made only for a backup kept in it, a reader that needs none does without
    one that cannot be made, and a backup whose name is not UTF-8 is returned by that name."""
    edited, factory = os.path.join(folder, "edited.bin"), os.path.join(folder, "factory.bin")
    eeprom = os.path.join(work, "reader.eep")
    shutil.copyfile(edited, eeprom)
    open(os.path.join(work, "plain"), "w").close()
    nowhere = os.path.join(work, "plain", "backups")
    args = {"src": edited, "backup": True, "simulated_eeprom": eeprom, "cli": cli}

    result = run_module(module, work, dict(args, backup_dir=nowhere))
    check(result.get("changed") is False and not result.get("failed") and result.get("rc") == 0
          and "backup_file" not in result, "unmakeable backup folder, reader holds src", result)
    fresh = os.path.join(work, "new \udcff", "backups")
    result = run_module(module, work, dict(args, backup_dir=fresh, _ansible_no_log=True))
    check(not result.get("failed") and not os.path.exists(os.path.dirname(fresh)),
          "fresh backup folder, reader holds src: none left", result)

    shutil.copyfile(factory, eeprom)
    result = run_module(module, work, dict(args, backup_dir=nowhere))
    check(result.get("failed") is True and result.get("changed") is False and result.get("rc") == 1
          and result.get("msg", "").endswith("the reader was not written") and "backup_file" not in result,
          "unmakeable backup folder, reader differs", result)
    check(open(eeprom, "rb").read() == open(factory, "rb").read(), "unmakeable backup folder: reader unwritten", result)

    # Ansible logs a module's arguments as UTF-8 unless the task has no_log.
    result = run_module(module, work, dict(args, backup_dir=fresh, _ansible_no_log=True))
    backup = result.get("backup_file", "")
    check(result.get("changed") is True and not result.get("failed") and os.path.dirname(backup) == fresh
          and os.path.isfile(backup) and open(backup, "rb").read() == open(factory, "rb").read(),
          "fresh backup folder not UTF-8, reader differs: backup_file exists", result)


def main():
    module, cli, folder = (os.path.realpath(path) for path in sys.argv[1:4])
    with tempfile.TemporaryDirectory() as work:
        failed_runs(module, work, folder)
        cli_missing(module, work, folder)
        backup_places(module, cli, work, folder)
    for failure in failures:
        print("FAIL", failure)
    if failures:
        sys.exit(1)
    print("reader_settings: failed runs, talverk-cli missing, backup places")


if __name__ == "__main__":
    main()
