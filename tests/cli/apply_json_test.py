#!/usr/bin/env python3
"""Parses talverk-cli's apply --json back and compares it with apply's text and export.

    apply_json_test.py CLI FOLDER   (a folder with factory.bin, edited.bin and checksum_off.bin)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The source tree gets no __pycache__ from the import below.
sys.dont_write_bytecode = True
from json_output_test import run  # noqa: E402

KEYS = {"changed", "check", "differences", "backup", "status", "before", "after"}


def start(cli, *args):
    return subprocess.Popen([cli, *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)


def finish(process):
    out, _ = process.communicate()
    return process.returncode, out.decode("utf-8")


def reader(folder, work, name, holds):
    path = os.path.join(work, name)
    shutil.copyfile(os.path.join(folder, holds), path)
    return path


def export(cli, path):
    code, text = run(cli, "export", path)
    assert code == 0, path
    return text


def check_shape(answer, changed, check, backup):
    assert set(answer) == KEYS, answer.keys()
    assert answer["changed"] is changed and answer["check"] is check, answer
    assert answer["backup"] == backup, answer["backup"]
    assert isinstance(answer["status"], str) and answer["status"], answer["status"]
    assert all(set(item) == {"caption", "a", "b"} for item in answer["differences"]), answer["differences"]


def main():
    cli, folder = sys.argv[1], sys.argv[2]
    edited = os.path.join(folder, "edited.bin")
    with tempfile.TemporaryDirectory() as work:
        # The reader's settings fail their checksum: its before text says so, as export does.
        json_reader = reader(folder, work, "json.eep", "checksum_off.bin")
        text_reader = reader(folder, work, "text.eep", "checksum_off.bin")
        checked = start(cli, "apply", "--check", "--json", edited, "--simulated-eeprom", json_reader)
        text = start(cli, "apply", "--check", edited, "--simulated-eeprom", text_reader)
        (code, out), (text_code, text_out) = finish(checked), finish(text)
        assert code == text_code == 0, (code, text_code)
        answer = json.loads(out)
        check_shape(answer, True, True, None)
        assert answer["before"] == export(cli, os.path.join(folder, "checksum_off.bin")), answer["before"]
        assert answer["after"] == export(cli, edited), answer["after"]
        lines = text_out.splitlines()
        assert lines[0] == "Data checksum error: (reader)" and lines[-1] == "would change", lines
        assert [[c["caption"], c["a"] + " -> " + c["b"]] for c in answer["differences"]] == \
            [line.split(": ", 1) for line in lines[1:-1]], (answer["differences"], lines)

        backup = os.path.join(work, "prior \u00e9.bin")
        code, out = finish(start(cli, "apply", "--json", "--backup", backup, edited, "--simulated-eeprom", json_reader))
        assert code == 0, code
        written = json.loads(out)
        check_shape(written, True, False, backup)
        assert written["differences"] == answer["differences"]
        assert (written["before"], written["after"]) == (answer["before"], answer["after"])

        code, out = finish(start(cli, "apply", "--json", edited, "--simulated-eeprom", json_reader))
        assert code == 0, code
        unchanged = json.loads(out)
        check_shape(unchanged, False, False, None)
        assert unchanged["differences"] == [] and unchanged["before"] == unchanged["after"] == answer["after"]
    print("apply --json: check, changed, unchanged")


if __name__ == "__main__":
    main()
