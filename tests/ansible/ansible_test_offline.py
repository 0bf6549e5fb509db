#!/usr/bin/python3
"""ansible-test on the distribution's Python packages alone.

ansible-test builds each sanity test an environment of its own and fills it with pip from PyPI.
Offline, the Python running this stands in for every such environment: Debian's pylint,
pycodestyle, yamllint, voluptuous, packaging, PyYAML (with libyaml) and Jinja2 are installed into
it. Arguments as ansible-test's.
"""
import atexit
import importlib
import os
import shutil
import sys
import tempfile

from ansible_test._internal import main
from ansible_test._internal.host_configs import VirtualPythonConfig

# An environment's layout, as ansible-test expects it: bin/python first on the PATH of the tools it
# starts (they run through "/usr/bin/env python"), meta.yaml.json saying that PyYAML has libyaml.
environment = tempfile.mkdtemp(prefix="ansible-test-system-python-")
atexit.register(shutil.rmtree, environment, True)
os.mkdir(os.path.join(environment, "bin"))
python = os.path.join(environment, "bin", "python")
os.symlink(sys.executable, python)
with open(os.path.join(environment, "meta.yaml.json"), "w", encoding="utf-8") as meta:
    meta.write("true")


def system_python(args, controller_python, name, coverage=False, minimize=False):
    return VirtualPythonConfig(version=controller_python.version, path=python)


for module_name in ("sanity", "sanity.import"):
    module = importlib.import_module("ansible_test._internal.commands." + module_name)
    module.create_sanity_virtualenv = system_python

if __name__ == "__main__":
    sys.exit(main())
