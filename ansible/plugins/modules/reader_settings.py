#!/usr/bin/python
# -*- coding: utf-8 -*-

# Copyright: (c) 2026, Talverk Setup developers <setup@talverk.org>
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)
# SPDX-License-Identifier: GPL-3.0-or-later

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: reader_settings
short_description: Make the Talverk card reader on a PC's keyboard line hold a settings file
version_added: "0.1.0"
description:
  - Runs C(talverk-cli apply --json) on the managed PC. The reader is read, and written, read back and
    compared only when its settings differ from the settings file I(src); a reader that holds them
    already is left alone, so the task is C(ok) on every later run.
  - In check mode the reader is read and nothing is written; the task says whether it would change.
  - In diff mode the reader's settings before and after are shown as the settings text that
    C(talverk-cli export) writes, so C(ansible-playbook --diff) shows the changed settings line by line.
  - A reader that cannot be read, a write that is not verified and a bad I(src) fail the task with
    the last line C(talverk-cli) wrote, which says what happened to the reader, and its exit code.
    A task that wrote the reader, or may have, is C(changed) even when it fails, as after a port
    helper that ended during the write.
options:
  src:
    description:
      - The settings file (128 bytes, as C(talverk-cli verify) accepts it) on the managed PC.
    type: path
    required: true
  backup:
    description:
      - Keep the reader's settings in a file of their own in I(backup_dir) before it is written.
      - Nothing is kept, and nothing needs to be writable, when the reader holds I(src) already, or
        in check mode. A reader that would be written while no backup can be kept (read-only
        media) is not written, and the task fails.
    type: bool
    default: false
  backup_dir:
    description:
      - The folder of the backups on the managed PC, made when it is missing; a folder made for a
        backup that was not kept is removed again.
      - The backup is named C(reader-<date>T<time>-<process>.bin), so no earlier backup is replaced.
      - The folder of I(src) when not given.
    type: path
  simulated_eeprom:
    description:
      - Talk to the simulated reader that keeps its EEPROM in this file instead of the reader on the
        PC's keyboard controller, for trainers and tests. The file is made with the factory settings
        when it is missing.
    type: path
  cli:
    description:
      - The C(talverk-cli) program, by name on the C(PATH) or as a path.
    type: str
    default: talverk-cli
extends_documentation_fragment:
  - ansible.builtin.action_common_attributes
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
  platform:
    platforms: posix
requirements:
  - The talverk-setup package (C(talverk-cli)) on the managed PC.
notes:
  - "A real reader is reached through C(talverk-portd), which needs root: run the task with
    C(become: true) unless I(simulated_eeprom) is given."
  - While the reader is read or written the PC's keyboard is taken for some seconds.
author:
  - Talverk Setup developers (@talverk)
"""

EXAMPLES = r"""
- name: Every till's reader holds the chain's settings
  talverk.reader.reader_settings:
    src: /etc/talverk/store.bin
    backup: true
    backup_dir: /var/backups/talverk
  become: true

- name: A trainer's PC with a simulated reader
  talverk.reader.reader_settings:
    src: /srv/training/store.bin
    simulated_eeprom: /srv/training/reader.eeprom

- name: Say what would change, and change nothing
  talverk.reader.reader_settings:
    src: /etc/talverk/store.bin
  check_mode: true
  diff: true
  become: true
"""

RETURN = r"""
differences:
  description:
    - The settings that differ between the reader and I(src), in the shape of the changes of
      C(talverk-cli compare --json), with C(a) the reader's value and C(b) the file's.
  returned: success
  type: list
  elements: dict
  sample: [{"caption": "Set Transmit Speed", "a": "80", "b": "120"}]
backup_file:
  description:
    - The file that holds the reader's settings from before the write, by the name the module
      gave it, also where that name is not UTF-8.
  returned: when a backup was kept, also by a task that failed after keeping it
  type: str
  sample: /var/backups/talverk/reader-20260301T101500-4242.bin
status:
  description: The last status text of the last transfer with the reader.
  returned: success
  type: str
  sample: Read EEPROM OK
rc:
  description: The exit code of C(talverk-cli apply); 127 when C(talverk-cli) cannot be found.
  returned: always
  type: int
  sample: 0
msg:
  description: The last line C(talverk-cli) wrote, which says what happened to the reader.
  returned: failure
  type: str
  sample: "talverk-cli: the read failed; the reader was not written"
"""

import json
import os
import time

from ansible.module_utils.basic import AnsibleModule

# What a shell answers for a program it cannot find.
RC_NOT_FOUND = 127


def make_folders(folder):
    """Makes folder and whatever is missing above it. Returns the folders made, outermost first,
    and why the rest could not be made, or None."""
    missing = []
    path = folder
    while not os.path.lexists(path) and os.path.dirname(path) != path:
        missing.append(path)
        path = os.path.dirname(path)
    made = []
    for path in reversed(missing):
        try:
            os.mkdir(path)
        except FileExistsError:
            # Made meanwhile by someone else, so not ours to take back.
            continue
        except OSError as error:
            return made, error.strerror
        made.append(path)
    return made, None


def take_back(made):
    """Removes the folders made, innermost first, as long as they are empty."""
    for path in reversed(made):
        try:
            os.rmdir(path)
        except OSError:
            return


def last_line(text):
    lines = [line for line in text.splitlines() if line.strip()]
    return lines[-1] if lines else ""


def reader_written(rc, outcome):
    """Whether talverk-cli's last line, after it failed, says that the reader was, or may have
    been, written. It exits with 2 only before the reader is reached."""
    if rc == 2 or "not written" in outcome or "nothing was written" in outcome:
        return False
    return any(words in outcome for words in ("written", "wrote", "holds now is unknown"))


def main():
    module = AnsibleModule(
        argument_spec=dict(
            src=dict(type="path", required=True),
            backup=dict(type="bool", default=False),
            backup_dir=dict(type="path"),
            simulated_eeprom=dict(type="path"),
            cli=dict(type="str", default="talverk-cli"),
        ),
        supports_check_mode=True,
    )
    params = module.params
    cli = module.get_bin_path(params["cli"])
    if cli is None:
        module.fail_json(msg="cannot find %s on the managed PC (the package talverk-setup installs it)"
                         % params["cli"], rc=RC_NOT_FOUND)
    # An argument list, never a shell: the paths go to talverk-cli as they are.
    command = [cli, "apply", "--json", "--", params["src"]]
    if params["simulated_eeprom"]:
        command[2:2] = ["--simulated-eeprom", params["simulated_eeprom"]]
    # The backup's name is chosen here and returned as it is: talverk-cli's JSON spells a name
    # that is not UTF-8 otherwise. Its folder stays only when a backup is kept in it.
    backup = None
    made, why_not_made = [], None
    if module.check_mode:
        command[2:2] = ["--check"]
    elif params["backup"]:
        folder = os.path.abspath(params["backup_dir"] or os.path.dirname(os.path.abspath(params["src"])))
        made, why_not_made = make_folders(folder)
        backup = os.path.join(folder, "reader-%s-%d.bin" % (time.strftime("%Y%m%dT%H%M%S"), os.getpid()))
        command[2:2] = ["--backup", backup]

    rc, out, err = module.run_command(command)
    result = dict(rc=rc)
    if backup is not None and os.path.lexists(backup):
        result["backup_file"] = backup
    else:
        take_back(made)
    if rc != 0:
        outcome = last_line(err) or "talverk-cli exited with %d" % rc
        if why_not_made is not None and "backup_file" not in result:
            module.warn("cannot make the backup folder %s: %s" % (os.path.dirname(backup), why_not_made))
        module.fail_json(msg=outcome, changed=reader_written(rc, outcome), cmd=command, stdout=out,
                         stderr=err, **result)
    try:
        answer = json.loads(out)
    except ValueError:
        # A backup is kept only right before a write.
        module.fail_json(msg="talverk-cli apply --json printed no JSON object", changed="backup_file" in result,
                         cmd=command, stdout=out, stderr=err, **result)

    result.update(changed=answer["changed"], differences=answer["differences"], status=answer["status"])
    if module._diff:
        result["diff"] = dict(before=answer["before"], after=answer["after"], before_header="(reader)",
                              after_header=params["src"])
    module.exit_json(**result)


if __name__ == "__main__":
    main()
