#!/usr/bin/env python3
"""A module's project file (NAME.gaugebench beside NAME.gau, or --config FILE)
and --allow RULE, through the ./gaugebench launcher and dist/gaugebench.exe:
an allowed warning is reported as allowed with its reason and fails nothing,
--strict from the file or the line; the file's simulation table is the
module's; the line's --simulation wins over the file's; rules marks what is
allowed; a mistake in the file (an unknown key, a bad value, an error allowed,
an allow without its reason) or an unknown rule on the line is exit code 2
with a message naming the file and its line.

  project_file_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX AP_B SCRATCH"""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import Tool, check, failures, prefix_processes  # noqa: E402

def write(path, text):
    with open(path, 'w') as f:
        f.write(text)


REASON = 'the adjust marks reach one pixel below their group, as designed'


def cases(tool, folder, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    module = 'hdg.gau'
    project = os.path.join(folder, 'hdg.gaugebench')
    # The file's strict and its allow: the four warnings allowed, exit 0.
    write(project, f'# the heading panel as built\nstrict yes\nallow area-outside-parent: {REASON}\n')
    code, out, err = tool.run('check', module, direct=direct, cwd=folder)
    allowed = [l for l in out.splitlines() if l.startswith('hdg.gau: allowed: area-outside-parent: ')]
    check(code == 0 and out.startswith('hdg.gau: ok\n') and len(allowed) == 4 and
          all(l.endswith(f' (allowed: {REASON})') for l in allowed) and ': warning: ' not in out,
          f'{how} check with its project file: exit code {code}:\n{out}{err}')
    code, out, err = tool.run('check', '--json', module, direct=direct, cwd=folder)
    try:
        findings = json.loads(out)['modules'][0]['findings']
        reasons = {f.get('allowed') for f in findings}
    except (ValueError, KeyError, IndexError) as e:
        reasons = f'not read: {e}'
    check(code == 0 and reasons == {REASON}, f'{how} check --json with its project file: {reasons}:\n{out}{err}')
    # The file's strict alone: the warnings fail.
    write(project, 'strict yes\n')
    code, out, err = tool.run('check', module, direct=direct, cwd=folder)
    check(code == 1 and out.startswith('hdg.gau: 4 warnings, failed under --strict\n'),
          f'{how} check with strict yes in its project file: exit code {code}:\n{out}{err}')
    os.remove(project)
    # --allow on the line, under the line's --strict.
    code, out, err = tool.run('check', module, '--strict', '--allow', 'area-outside-parent', direct=direct, cwd=folder)
    check(code == 0 and out.startswith('hdg.gau: ok\n') and ' (allowed)\n' in out,
          f'{how} check --strict --allow: exit code {code}:\n{out}{err}')
    code, out, err = tool.run('rules', '--allow', 'text-too-long', direct=direct, cwd=folder)
    check(code == 0 and any(l.startswith('text-too-long ') and l.endswith(' (allowed)') for l in out.splitlines()),
          f'{how} rules --allow: exit code {code}:\n{out}{err}')
    # --config names a file elsewhere; its simulation table is the module's,
    # relative to the file; the line's --simulation wins over it.
    tables = os.path.join(folder, 'tables')
    os.makedirs(tables, exist_ok=True)
    write(os.path.join(tables, 'mine.sim'), '0x10106 add 5 to 0x6B within 0..359 wrap\n')
    write(os.path.join(tables, 'other.sim'), '0x10106 add 7 to 0x6B within 0..359 wrap\n')
    config = os.path.join(folder, 'elsewhere.gaugebench')
    write(config, 'simulation tables/mine.sim\n')
    write(os.path.join(folder, 'hdg.gbs'), 'set 0x6B 10\nclick 18 10\nexpect text 0x6B "015"\n')
    code, out, err = tool.run('run', module, 'hdg.gbs', '--config', 'elsewhere.gaugebench', direct=direct, cwd=folder)
    check(code == 0 and out.endswith('1 passed, 0 failed\n'), f'{how} run --config: exit code {code}:\n{out}{err}')
    write(os.path.join(folder, 'hdg.gbs'), 'set 0x6B 10\nclick 18 10\nexpect text 0x6B "017"\n')
    code, out, err = tool.run('run', module, 'hdg.gbs', '--config', 'elsewhere.gaugebench', '--simulation',
                              'tables/other.sim', direct=direct, cwd=folder)
    check(code == 0 and out.endswith('1 passed, 0 failed\n'),
          f'{how} run --config with --simulation: exit code {code}:\n{out}{err}')
    # Mistakes.
    mistakes = [
        ('strict maybe\n', 'hdg.gaugebench:1: strict takes yes or no\n'),
        ('# fine\ncolour red\n', 'hdg.gaugebench:2: unknown key "colour" (simulation, strict, time-limit, allow)\n'),
        ('allow call-faulted: we know\n', 'hdg.gaugebench:1: call-faulted is an error, which cannot be allowed: '),
        ('allow text-too-long\n', 'hdg.gaugebench:1: allow takes a warning\'s rule id, a colon and the reason it '
                                  'is allowed\n'),
        ('allow no-such-rule: why\n', 'hdg.gaugebench:1: "no-such-rule" is no rule (gaugebench rules lists them)\n'),
    ]
    for text, message in mistakes:
        write(project, text)
        code, out, err = tool.run('check', module, direct=direct, cwd=folder)
        check(code == 2 and out == '' and err.startswith(message),
              f'{how} check with a project file of "{text.strip()}": exit code {code}, stderr "{err}"')
    os.remove(project)
    code, out, err = tool.run('check', module, '--allow', 'nosuch', direct=direct, cwd=folder)
    check(code == 2 and err == 'gaugebench: --allow nosuch: "nosuch" is no rule (gaugebench rules lists them)\n'
                               'see "gaugebench --help"\n', f'{how} --allow nosuch: exit code {code}: {err}')


def main():
    launcher, exe, test_prefix, heading, scratch = sys.argv[1:6]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    prefix = os.path.join(scratch, 'wine')
    copy = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support', 'wine_prefix.sh')
    if not check(subprocess.run([copy, 'copy', test_prefix, prefix]).returncode == 0, f'cannot copy {test_prefix}'):
        return 1
    open(os.path.join(prefix, '.gaugebench-ready'), 'w').close()
    tool = Tool(launcher, exe, test_prefix, prefix)
    try:
        for direct in (False, True):
            folder = os.path.join(scratch, 'direct' if direct else 'launcher')
            os.makedirs(folder)
            shutil.copy(heading, os.path.join(folder, 'hdg.gau'))
            cases(tool, folder, direct)
    finally:
        tool.run('--stop-wine')
        deadline = time.time() + 10
        while prefix_processes(prefix) and time.time() < deadline:
            time.sleep(0.2)
    check(not prefix_processes(prefix), 'processes left in the prefix')
    print(f'project_file_test: {len(failures)} failed checks')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
