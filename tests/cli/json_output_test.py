#!/usr/bin/env python3
"""Parses talverk-cli's show --json and diff --json back and compares them with show and diff.

    json_output_test.py CLI FOLDER...   (every 128-byte file in the folders)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile


def run(cli, *args):
    done = subprocess.run([cli, *args], capture_output=True)
    # Strict: the output must be UTF-8 throughout.
    return done.returncode, done.stdout.decode("utf-8")


def lines_of(text):
    """show's and diff's "caption: value" lines, and whether a checksum error came first."""
    lines = text.splitlines()
    error = bool(lines) and lines[0].startswith("Data checksum error")
    return [tuple(line.split(": ", 1)) for line in lines if not line.startswith("Data checksum error")], error


def check_show(cli, path, name):
    code, text = run(cli, "show", path)
    json_code, json_text = run(cli, "show", "--json", path)
    shown = json.loads(json_text)
    lines, error = lines_of(text)
    assert json_code == code, (path, json_code, code)
    assert set(shown) == {"file", "checksumOk", "settings"}, shown.keys()
    assert shown["file"] == name, (shown["file"], name)
    assert shown["checksumOk"] is not error, path
    assert [(s["caption"], s["value"]) for s in shown["settings"]] == lines, path


def check_diff(cli, a, b):
    code, text = run(cli, "diff", a, b)
    json_code, json_text = run(cli, "diff", "--json", a, b)
    diff = json.loads(json_text)
    assert json_code == code, (a, b, json_code, code)
    assert set(diff) == {"a", "b", "changes"}, diff.keys()
    checksum_errors = {line for line in text.splitlines() if line.startswith("Data checksum error: ")}
    for side, path in (("a", a), ("b", b)):
        assert diff[side] == {"file": path, "checksumOk": "Data checksum error: " + path not in checksum_errors}
    changes = [line.split(": ", 1) for line in text.splitlines() if not line.startswith("Data checksum error: ")]
    assert [[c["caption"], c["a"] + " -> " + c["b"]] for c in diff["changes"]] == changes, (a, b)


def main():
    cli, folders = sys.argv[1], sys.argv[2:]
    files = sorted(os.path.join(folder, name) for folder in folders for name in os.listdir(folder)
                   if os.path.getsize(os.path.join(folder, name)) == 128)
    for path in files:
        check_show(cli, path, path)
        check_diff(cli, files[0], path)
    # A file name may hold quotes, backslashes, control characters and bytes that are not UTF-8.
    with tempfile.TemporaryDirectory() as folder:
        odd = os.path.join(os.fsencode(folder), b'q"b\\n\nt\t\x01\xff\xc3\xa9.bin')
        shutil.copyfile(files[0], odd)
        check_show(cli, odd, os.fsdecode(odd).encode("utf-8", "surrogateescape").decode("utf-8", "replace"))
    print(f"{len(files)} files")


if __name__ == "__main__":
    main()
