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
    the last line C(talverk-cli) wrote and its exit code.
options:
  src:
    description:
      - The settings file (128 bytes, as C(talverk-cli verify) accepts it) on the managed PC.
    type: path
    required: true
  backup:
    description:
      - Keep the reader's settings in a file of their own in I(backup_dir) before it is written.
      - Nothing is kept when the reader holds I(src) already, or in check mode.
    type: bool
    default: false
  backup_dir:
    description:
      - The folder of the backups on the managed PC, made when it is missing.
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
  description: The file that holds the reader's settings from before the write.
  returned: when I(backup) is true and the reader was written
  type: str
  sample: /var/backups/talverk/reader-20260301T101500-4242.bin
status:
  description: The last status text of the last transfer with the reader.
  returned: success
  type: str
  sample: Read EEPROM OK
rc:
  description: The exit code of C(talverk-cli apply).
  returned: always
  type: int
  sample: 0
"""

import json
import os
import time

from ansible.module_utils.basic import AnsibleModule


def backup_path(module):
    folder = module.params["backup_dir"] or os.path.dirname(os.path.abspath(module.params["src"]))
    try:
        os.makedirs(folder, exist_ok=True)
    except OSError as error:
        module.fail_json(msg="cannot make the backup folder %s: %s" % (folder, error.strerror))
    name = "reader-%s-%d.bin" % (time.strftime("%Y%m%dT%H%M%S"), os.getpid())
    return os.path.join(folder, name)


def last_line(text):
    lines = [line for line in text.splitlines() if line.strip()]
    return lines[-1] if lines else ""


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
    # An argument list, never a shell: the paths go to talverk-cli as they are.
    command = [module.get_bin_path(params["cli"], required=True), "apply", "--json", "--", params["src"]]
    if params["simulated_eeprom"]:
        command[2:2] = ["--simulated-eeprom", params["simulated_eeprom"]]
    if module.check_mode:
        command[2:2] = ["--check"]
    elif params["backup"]:
        command[2:2] = ["--backup", backup_path(module)]

    rc, out, err = module.run_command(command)
    if rc != 0:
        module.fail_json(msg=last_line(err) or "talverk-cli exited with %d" % rc, rc=rc, cmd=command,
                         stdout=out, stderr=err)
    try:
        answer = json.loads(out)
    except ValueError:
        module.fail_json(msg="talverk-cli apply --json printed no JSON object", rc=rc, cmd=command,
                         stdout=out, stderr=err)

    result = dict(changed=answer["changed"], differences=answer["differences"], status=answer["status"],
                  rc=rc)
    if answer["backup"] is not None:
        result["backup_file"] = answer["backup"]
    if module._diff:
        result["diff"] = dict(before=answer["before"], after=answer["after"], before_header="(reader)",
                              after_header=params["src"])
    module.exit_json(**result)


if __name__ == "__main__":
    main()
