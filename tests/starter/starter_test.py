#!/usr/bin/env python3
"""gaugebench new as an author who starts from nothing meets it: the starter
project it writes (through the ./gaugebench launcher and dist/gaugebench.exe)
builds with its own build.sh, passes check --strict, and its script passes
run with the simulation table beside the module; a folder that is not empty
or is a file, and a name that cannot name a module, are refused with exit
code 2 and nothing written.

  starter_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX SCRATCH
The launcher's calls use a copy of TEST_PREFIX, the test run's made prefix,
in SCRATCH; the program's own calls use TEST_PREFIX."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, session_test  # noqa: E402

def starter_builds_and_passes(tool, folder, name, direct):
    """The project new writes builds, checks sound under --strict and passes its script."""
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    code, out, err = tool.run('new', folder, '--name', name, direct=direct)
    if not check(code == 0 and out.startswith(f'a starter project for {name}.gau in {folder}:\n') and
                 err == '', f'{how} new {folder}: exit code {code}: {out}{err}'):
        return
    expected = {f'{name}.cpp', f'{name}.def', f'{name}.rc', f'{name}.sim', f'{name}.gbs', 'build.sh',
                'README.md', 'gauge_frame.h', 'background.bmp', 'lamp.bmp'}
    check(set(os.listdir(folder)) == expected, f'{how} new: wrote {sorted(os.listdir(folder))}')
    built = subprocess.run(['sh', 'build.sh'], cwd=folder, capture_output=True, text=True, timeout=120)
    if not check(built.returncode == 0 and os.path.isfile(os.path.join(folder, f'{name}.gau')),
                 f'{how}: the starter\'s build.sh: exit code {built.returncode}: {built.stdout}{built.stderr}'):
        return
    module = os.path.join(folder, f'{name}.gau')
    code, out, err = tool.run('check', '--strict', module, direct=direct)
    check(code == 0 and out.startswith(f'{module}: ok\n  gauge "{name}", width 128, size 128 x 64\n') and err == '',
          f'{how} check --strict of the starter: exit code {code}: {out}{err}')
    # The script names no table: the one beside the module is taken.
    code, out, err = tool.run('run', f'{name}.gau', f'{name}.gbs', direct=direct, cwd=folder)
    check(code == 0 and out == '10 passed, 0 failed\n' and err == '',
          f'{how} run of the starter\'s script: exit code {code}: {out}{err}')


def refusals(tool, scratch):
    """What new refuses, with exit code 2, writing nothing."""
    full = os.path.join(scratch, 'full')
    os.makedirs(full)
    with open(os.path.join(full, 'mine.cpp'), 'w') as f:
        f.write('// the author\'s own\n')
    a_file = os.path.join(scratch, 'a_file')
    with open(a_file, 'w') as f:
        f.write('text\n')
    cases = [
        (['new', full], f'{full}: cannot make the folder: it is not empty\n'),
        (['new', a_file], f'{a_file}: cannot make the folder: it is a file\n'),
        (['new', os.path.join(scratch, 'bad'), '--name', 'my gauge'],
         'gaugebench new: the name "my gauge" cannot name a module: give 1 to 64 letters, digits, '
         '\'_\', \'-\' and \'.\', not starting with \'.\' or \'-\' (--name NAME)\n'
         'see "gaugebench new --help"\n'),
        (['new'], 'gaugebench new: a folder to write the project into\nsee "gaugebench new --help"\n'),
    ]
    for args, message in cases:
        code, out, err = tool.run(*args)
        check(code == 2 and out == '' and err == message,
              f'{" ".join(args)}: exit code {code}, stdout "{out}", stderr "{err}", expected "{message}"')
    check(os.listdir(full) == ['mine.cpp'], f'new into a full folder changed it: {os.listdir(full)}')
    check(not os.path.exists(os.path.join(scratch, 'bad')), 'new with a bad name made its folder')


def main():
    launcher, exe, test_prefix, scratch = sys.argv[1:5]

    def body(tool):
        starter_builds_and_passes(tool, os.path.join(scratch, 'my gauges', 'Fuel-Flow_2'), 'Fuel-Flow_2',
                                  direct=False)
        starter_builds_and_passes(tool, os.path.join(scratch, 'direct'), 'direct', direct=True)
        refusals(tool, scratch)
    return session_test('starter_test', launcher, exe, scratch, test_prefix, body)


if __name__ == '__main__':
    sys.exit(main())
