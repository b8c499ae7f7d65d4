#!/usr/bin/env python3
"""A module's project file (NAME.gaugebench beside NAME.gau, or --config FILE)
and --allow RULE, through the ./gaugebench launcher and dist/gaugebench.exe:
an allowed warning is reported as allowed with its reason and fails nothing,
--strict from the file or the line; the file's simulation table is the
module's; the line's --simulation wins over the file's; rules marks what is
allowed; a mistake in the file (an unknown key, a bad value, an error allowed,
an allow without its reason) or an unknown rule on the line is exit code 2
with a message naming the file and its line. Several modules on one line, or
in a folder, are each judged with their own file (allowances, strict and time
limit of one module holding for it alone, in one child), a module whose file
holds a mistake is left unjudged and the rest judged; --config holds for them
all, and the line's --time-limit wins over it. A gauges line (in the file
beside the panel file, or --config's) is a folder that draw --panel and
run --panel look for the panel's modules in, after the line's --gauges.

  project_file_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX AP_B LOOPING SCRATCH
LOOPING is a module whose readout's callback never returns."""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, session_test  # noqa: E402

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
        ('# fine\ncolour red\n', 'hdg.gaugebench:2: unknown key "colour" (simulation, gauges, strict, time-limit, '
                                 'allow)\n'),
        ('gauges\n', 'hdg.gaugebench:1: gauges takes a folder to look for a panel\'s modules in\n'),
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


def verdicts(out):
    """Each module's verdict line: the first line of its report, or its one line."""
    return [l for l in out.splitlines() if l and not l.startswith(' ') and ': allowed: ' not in l and
            ': warning: ' not in l]


def verdicts_are(out, expected):
    """The verdict lines as expected: each a whole line, or (START, PART...)
    for the line of a module whose call did not return: its start, and parts
    it holds."""
    lines = verdicts(out)
    return len(lines) == len(expected) and all(
        line == want if isinstance(want, str) else line.startswith(want[0]) and all(p in line for p in want[1:])
        for line, want in zip(lines, expected))


OVERRAN_WITHIN_1_S = ('modules/d_looping.gau: ', ' did not return within 1 s', ' [call-overran]')


def each_module_cases(tool, folder, direct, looping):
    """check of a folder of four modules, one child judging them in turn."""
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    modules = os.path.join(folder, 'modules')
    os.makedirs(modules)
    for name in ('a_allows', 'b_strict', 'c_mistaken'):
        shutil.copy(os.path.join(folder, 'hdg.gau'), os.path.join(modules, name + '.gau'))
    shutil.copy(looping, os.path.join(modules, 'd_looping.gau'))
    write(os.path.join(modules, 'a_allows.gaugebench'), f'time-limit 3\nallow area-outside-parent: {REASON}\n')
    write(os.path.join(modules, 'b_strict.gaugebench'), 'strict yes\n')
    write(os.path.join(modules, 'c_mistaken.gaugebench'), 'strict yes\nstrikt no\n')
    write(os.path.join(modules, 'd_looping.gaugebench'), 'time-limit 1\n')
    code, out, err = tool.run('check', '--jobs', '1', 'modules', direct=direct, cwd=folder)
    allowed = [l for l in out.splitlines() if l.startswith('modules/a_allows.gau: allowed: area-outside-parent: ')]
    warned = [l for l in out.splitlines() if l.startswith('modules/b_strict.gau: warning: area-outside-parent: ')]
    check(code == 2 and verdicts_are(out, ['modules/a_allows.gau: ok',
                                           'modules/b_strict.gau: 4 warnings, failed under --strict',
                                           OVERRAN_WITHIN_1_S]) and
          len(allowed) == 4 and len(warned) == 4 and
          err == 'modules/c_mistaken.gaugebench:2: unknown key "strikt" (simulation, gauges, strict, time-limit, '
                 'allow)\n',
          f'{how} check of modules with a project file each: exit code {code}:\n{out}{err}')
    code, out, err = tool.run('check', '--json', '--jobs', '1', 'modules/c_mistaken.gau', 'modules/a_allows.gau',
                              'modules/b_strict.gau', direct=direct, cwd=folder)
    try:
        judged = [(m['verdict'], m['error'], sorted({f.get('allowed') or '' for f in m.get('findings', [])}))
                  for m in json.loads(out)['modules']]
    except (ValueError, KeyError, TypeError) as e:
        judged = f'not read: {e}'
    check(code == 2 and judged == [('not judged', 'modules/c_mistaken.gaugebench:2: unknown key "strikt" (simulation, '
                                                  'gauges, strict, time-limit, allow)', []),
                                   ('ok', None, [REASON]), ('failed under --strict', None, [''])],
          f'{how} check --json of modules with a project file each: exit code {code}: {judged}\n{err}')
    # --config for every module, the line's --time-limit over its own.
    write(os.path.join(folder, 'all.gaugebench'), 'strict yes\ntime-limit 2\n')
    code, out, err = tool.run('check', '--jobs', '1', '--config', 'all.gaugebench', '--time-limit', '1',
                              'modules/d_looping.gau', 'modules/c_mistaken.gau', 'modules/a_allows.gau', direct=direct,
                              cwd=folder)
    check(code == 1 and verdicts_are(out, [OVERRAN_WITHIN_1_S,
                                           'modules/c_mistaken.gau: 4 warnings, failed under --strict',
                                           'modules/a_allows.gau: 4 warnings, failed under --strict']) and
          ': allowed: ' not in out and err == '',
          f'{how} check --config of several modules: exit code {code}:\n{out}{err}')


def panel_cases(tool, folder, direct):
    """A gauges line, beside the panel file or in --config's file."""
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    gauges = os.path.join(folder, 'Gauges')
    panel_folder = os.path.join(folder, 'craft', 'panel')
    os.makedirs(gauges)
    os.makedirs(panel_folder)
    shutil.copy(os.path.join(folder, 'hdg.gau'), os.path.join(gauges, 'compass.gau'))
    write(os.path.join(panel_folder, 'panel.cfg'), '[Window00]\ngauge00=compass, 0, 0\n')
    write(os.path.join(folder, 'set.gbs'), 'set 0x6B 10\nexpect text 0x6B "010"\n')
    panel = os.path.join('craft', 'panel', 'panel.cfg')
    code, out, err = tool.run('draw', '--panel', panel, '-o', 'panel.png', direct=direct, cwd=folder)
    check(code == 2 and 'compass is not installed' in err, f'{how} draw --panel without a gauges line: exit code '
                                                          f'{code}:\n{out}{err}')
    write(os.path.join(panel_folder, 'panel.gaugebench'), 'gauges ../nowhere\ngauges ../../Gauges\n')
    code, out, err = tool.run('draw', '--panel', panel, '--gauges', 'nowhere', '-o', 'panel.png', direct=direct,
                              cwd=folder)
    check(code == 0 and out == 'panel.png: 192 x 90 pixels\n' and err == '',
          f'{how} draw --panel with the gauges lines of the panel\'s project file: exit code {code}:\n{out}{err}')
    os.remove(os.path.join(panel_folder, 'panel.gaugebench'))
    write(os.path.join(folder, 'craft.gaugebench'), 'gauges Gauges\n')
    code, out, err = tool.run('run', '--panel', panel, 'set.gbs', '--config', 'craft.gaugebench', direct=direct,
                              cwd=folder)
    check(code == 0 and out == '1 passed, 0 failed\n', f'{how} run --panel --config with a gauges line: exit code '
                                                       f'{code}:\n{out}{err}')
    write(os.path.join(folder, 'craft.gaugebench'), 'gauges\n')
    code, out, err = tool.run('run', '--panel', panel, 'set.gbs', '--config', 'craft.gaugebench', direct=direct,
                              cwd=folder)
    check(code == 2 and out == '' and err == 'craft.gaugebench:1: gauges takes a folder to look for a panel\'s '
                                             'modules in\n',
          f'{how} run --panel --config with an empty gauges line: exit code {code}:\n{out}{err}')


def main():
    launcher, exe, test_prefix, heading, looping, scratch = sys.argv[1:7]

    def body(tool):
        for direct in (False, True):
            folder = os.path.join(scratch, 'direct' if direct else 'launcher')
            os.makedirs(folder)
            shutil.copy(heading, os.path.join(folder, 'hdg.gau'))
            cases(tool, folder, direct)
            each_module_cases(tool, folder, direct, looping)
            panel_cases(tool, folder, direct)
    return session_test('project_file_test', launcher, exe, scratch, test_prefix, body)


if __name__ == '__main__':
    sys.exit(main())
