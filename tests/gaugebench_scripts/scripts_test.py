#!/usr/bin/env python3
"""gaugebench run as a script's author and a CI system meet it, through the
./gaugebench launcher (and dist/gaugebench.exe for the JSON document):

  - hold X Y FRAMES repeats the event of an area that repeats as the host
    does (once at the press, again after 400 ms, then every 100 ms, 18 frames
    a second), and sends that of any other area once;
  - expect help and expect cursor see what `click` reports of the same pixel;
  - the reader names every bad line, and nothing runs;
  - a relative file is relative to the script's folder;
  - expect picture passes on the frame `draw` saved and fails on a changed
    frame, writing STEM-actual.png (the frame) and STEM-diff.png (the
    differing pixels in red), the line naming their count and bounding box;
  - run --json is one JSON document, run --junit an XML report, both read back;
  - run --panel plays a script on a panel's gauges, `gauge NAME` switching
    the gauge whose own pixels the clicks give, the values shared;
  - the module runs from a private copy: while a module hangs in its
    callback, its process maps the copy and not the author's file; reports
    name the file as given; no copy
    stays after the runs, and a folder a crashed run left is removed.

  scripts_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX AP_B AP_A HANGING_MODULE SCRATCH
The calls use a copy of TEST_PREFIX, the test run's made prefix, in SCRATCH."""
import glob
import json
import os
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gaugebench_view'))
import pixels  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, prefix_processes, session_test  # noqa: E402


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as out:
        out.write(text)


def holds(tool, module):
    """The heading's plus mark repeats; the HDG button does not."""
    cases = [  # frames held on the plus mark, the heading after it from 10
        (1, '011'), (7, '011'), (8, '012'), (9, '012'), (10, '013'), (20, '019')]
    for frames, heading in cases:
        write(os.path.join(tool.cwd, 'hold.gbs'),
              f'set 0x6B 10\nhold 100 32 {frames}\nexpect event 0x10157\nexpect text 0x6B "{heading}"\n')
        code, out, err = tool.run('run', module, 'hold.gbs')
        check(code == 0 and out == '2 passed, 0 failed\n',
              f'hold of {frames} frames on the plus mark: heading {heading} expected, exit code {code}: {out}{err}')
    # A button held long toggles its mode once: the lamp is on, not off again.
    write(os.path.join(tool.cwd, 'hold_button.gbs'), 'hold 18 10 40\nexpect lamp 0x6A on\n')
    code, out, err = tool.run('run', module, 'hold_button.gbs')
    check(code == 0 and out == '1 passed, 0 failed\n', f'hold on HDG: exit code {code}: {out}{err}')


def help_and_cursor(tool, module):
    """expect help and cursor against what click reports, and a wrong one failing."""
    for x, y in [(100, 32), (18, 10), (80, 32), (500, 500)]:
        code, out, err = tool.run('click', '--json', module, str(x), str(y))
        report = json.loads(out)
        help_word = f"0x{report['help_id']:X}" if report['help_id'] else 'none'
        wrong_help = f"0x{report['help_id'] + 1:X}"
        write(os.path.join(tool.cwd, 'spot.gbs'),
              f'click {x} {y}\nexpect help {help_word}\nexpect cursor {report["cursor"]}\n'
              f'hold {x} {y} 3\nexpect help {help_word}\nexpect cursor {report["cursor"]}\n'
              f'expect help {wrong_help}\nexpect cursor {report["cursor"] + 7}\n')
        code, out, err = tool.run('run', module, 'spot.gbs')
        seen_help = f"0x{report['help_id']:X} ({report['help_id']})" if report['help_id'] else 'none'
        check(code == 1 and out.endswith('4 passed, 2 failed\n') and
              f'spot.gbs:7: expected help {wrong_help} ({report["help_id"] + 1}), saw {seen_help}\n' in out and
              f'spot.gbs:8: expected cursor {report["cursor"] + 7}, saw {report["cursor"]}\n' in out,
              f'help and cursor at {x}, {y} (click says {report}): exit code {code}: {out}{err}')


def bad_lines(tool, module):
    write(os.path.join(tool.cwd, 'bad.gbs'),
          'set 0x6B 1\nhold 1 2\nexpect lamp 0x6A maybe\nexpect text 0x6B 001\n'
          'expect cursor\nexpect colour 0x6B red\nfrobnicate\ndraw bad_lines.png\n')
    code, out, err = tool.run('run', module, 'bad.gbs')
    wanted = ['bad.gbs:2: bad argument: hold takes X Y FRAMES',
              'bad.gbs:3: bad argument: expect lamp takes VAR on|off',
              'bad.gbs:4: bad argument: expect text takes VAR "TEXT"',
              'bad.gbs:5: bad argument: expect cursor takes',
              'bad.gbs:6: bad argument: expect takes event, help, cursor, picture, lamp, text',
              'bad.gbs:7: unknown command "frobnicate"']
    lines = err.splitlines()
    check(code == 2 and not out and len(lines) == len(wanted) and
          all(line.startswith(w) for line, w in zip(lines, wanted)) and
          not os.path.exists(os.path.join(tool.cwd, 'bad_lines.png')),
          f'every bad line: exit code {code}, stdout {out!r}, stderr {err!r}')


def pictures(tool, module):
    folder = os.path.join(tool.cwd, 'pictures')
    shutil.rmtree(folder, ignore_errors=True)
    saved = os.path.join(folder, 'heading.png')
    os.makedirs(folder)
    code, out, err = tool.run('draw', module, '0x6B=45', '-o', saved)
    check(code == 0, f'draw of the saved picture: exit code {code}: {err}')
    # Relative to the script's folder, the tool running in another.
    write(os.path.join(folder, 'same.gbs'), 'set 0x6B 45\nexpect picture heading.png\ndraw drawn.png\n')
    code, out, err = tool.run('run', module, 'pictures/same.gbs')
    check(code == 0 and out == '1 passed, 0 failed\n' and os.path.exists(os.path.join(folder, 'drawn.png'))
          and not glob.glob(os.path.join(folder, 'heading-*.png')),
          f'expect picture of the same frame: exit code {code}: {out}{err}')
    check(not os.path.exists(os.path.join(tool.cwd, 'drawn.png')), 'draw wrote beside the working folder')

    write(os.path.join(folder, 'changed.gbs'), 'set 0x6B 200\nset 0x6A 1\nexpect picture heading.png\n')
    code, out, err = tool.run('run', module, 'pictures/changed.gbs')
    actual, diff = os.path.join(folder, 'heading-actual.png'), os.path.join(folder, 'heading-diff.png')
    if not check(code == 1 and os.path.exists(actual) and os.path.exists(diff),
                 f'expect picture of a changed frame: exit code {code}, {out}{err}'):
        return
    # The actual picture is the frame as draw makes it; the count and box are
    # those of the two pictures compared here; the diff's red pixels are they.
    reference = os.path.join(folder, 'reference.png')
    tool.run('draw', module, '0x6B=200', '0x6A=1', '-o', reference)
    expected, seen, shown = pixels.read_png(saved), pixels.read_png(actual), pixels.read_png(diff)
    check(seen == pixels.read_png(reference), 'heading-actual.png is not the frame draw makes')
    width, height, rows = expected
    differing = [(x, y) for y in range(height) for x in range(width) if rows[y][x] != seen[2][y][x]]
    xs, ys = [x for x, _ in differing], [y for _, y in differing]
    line = (f'pictures/changed.gbs:3: expected picture pictures/heading.png, saw {len(differing)} pixels '
            f'differ, x {min(xs)} to {max(xs)}, y {min(ys)} to {max(ys)}; see pictures/heading-actual.png '
            'and pictures/heading-diff.png\n')
    check(len(differing) > 0 and out == line + '0 passed, 1 failed\n', f'the failing line: {out!r}, wanted {line!r}')
    red = [(x, y) for y in range(shown[1]) for x in range(shown[0]) if shown[2][y][x] == 0xFF0000]
    check(shown[:2] == (width, height) and red == differing,
          f'heading-diff.png: {len(red)} red pixels, {len(differing)} differ')

    # A missing picture fails its line and leaves the frame to be saved.
    write(os.path.join(folder, 'missing.gbs'), 'expect picture none.png\n')
    code, out, err = tool.run('run', module, 'pictures/missing.gbs')
    check(code == 1 and 'pictures/none.png: cannot read the file: there is no such file' in out and
          os.path.exists(os.path.join(folder, 'none-actual.png')),
          f'expect picture of a missing file: exit code {code}: {out}{err}')


CI_SCRIPT = '''set 0x6B 45.6
expect text 0x6B "045"   # a comment
click 18 10
expect event 0x10157
expect lamp 0x6A on
click 500 500
expect event none
expect text 0x6B "0<&>"
'''
CI_LINES = [  # line, command, verdict, expected, seen
    (2, 'expect text 0x6B "045"', 'passed', 'text "045" on the readout of 0x6B', '"045"'),
    (4, 'expect event 0x10157', 'failed', 'event 0x10157 (65879)', '0x10106 (65798)'),
    (5, 'expect lamp 0x6A on', 'passed', 'lamp 0x6A on', 'on'),
    (7, 'expect event none', 'passed', 'event none', 'none'),
    (8, 'expect text 0x6B "0<&>"', 'failed', 'text "0<&>" on the readout of 0x6B', '"045"'),
]


def ci_reports(tool, module):
    write(os.path.join(tool.cwd, 'ci.gbs'), CI_SCRIPT)
    for direct in (False, True):
        code, out, err = tool.run('run', module, 'ci.gbs', '--json', direct=direct)
        try:
            document = json.loads(out)
        except ValueError as e:
            check(False, f'run --json (direct {direct}) is no JSON document: {e}: {out!r}')
            continue
        lines = [tuple(line[k] for k in ('line', 'command', 'verdict', 'expected', 'seen'))
                 for line in document['lines']]
        check(code == 1 and document['script'] == 'ci.gbs' and document['module'] == module and
              lines == CI_LINES and document['passed'] == 3 and document['failed'] == 2 and
              all(len(line) == 5 for line in document['lines']),
              f'run --json (direct {direct}): exit code {code}, {document}')
    report = os.path.join(tool.cwd, 'ci.xml')
    code, out, err = tool.run('run', module, 'ci.gbs', '--junit', 'ci.xml')
    check(code == 1 and out.endswith('3 passed, 2 failed\n'), f'run --junit: exit code {code}: {out}{err}')
    code, out, err = tool.run('run', module, 'ci.gbs', '--junit', 'nowhere/ci.xml')
    check(code == 2 and err.startswith('nowhere/ci.xml: cannot write the file: '),
          f'run --junit into a missing folder: exit code {code}: {out}{err}')
    root = ElementTree.parse(report).getroot()
    suites = root.findall('testsuite')
    check(root.tag == 'testsuites' and len(suites) == 1, f'--junit: {root.tag}, {len(suites)} suites')
    suite = suites[0]
    cases = suite.findall('testcase')
    check(suite.get('name') == 'ci.gbs' and suite.get('tests') == '5' and suite.get('failures') == '2' and
          len(cases) == 5, f'--junit suite: {suite.attrib}, {len(cases)} cases')
    for case, (line, command, verdict, expected, seen) in zip(cases, CI_LINES):
        failed = case.findall('failure')
        message = f'ci.gbs:{line}: expected {expected}, saw {seen}'
        check(case.get('name') == f'{line}: {command}' and case.get('classname') == module and
              len(failed) == (verdict == 'failed') and
              all(f.get('message') == message and f.text == message for f in failed),
              f'--junit case of line {line}: {case.attrib}, {[f.attrib for f in failed]}')


PANEL = '''[Window Titles]
Window00=Autopilot
[Window00]
gauge00=taviron.AP_B, 0, 0
gauge01=taviron.AP_A, 0, 100, 160
'''


def panel(tool, heading, mode):
    folder = os.path.join(tool.cwd, 'panel')
    os.makedirs(folder, exist_ok=True)
    for module in (heading, mode):
        shutil.copy(module, folder)
    write(os.path.join(folder, 'panel.cfg'), PANEL)
    _, out, _ = tool.run('click', '--json', mode, '18', '10')
    mode_event = json.loads(out)['event_id']
    _, out, _ = tool.run('click', '--json', heading, '18', '10')
    heading_event = json.loads(out)['event_id']
    check(mode_event and heading_event and mode_event != heading_event,
          f'the two panels\' events at 18, 10: {mode_event}, {heading_event}')
    # The first gauge until a gauge line; each click in the gauge's own
    # pixels (the scaled AP_A too); a value set on one gauge seen on the other.
    write(os.path.join(folder, 'panel.gbs'),
          f'click 18 10\nexpect event {heading_event}\nexpect lamp 0x6A on\n'
          f'gauge taviron.AP_A\nexpect event none\nclick 18 10\nexpect event {mode_event}\nset 0x6A 0\n'
          f'gauge TAVIRON.AP_B\nexpect lamp 0x6A off\nclick 18 10\nexpect lamp 0x6A on\n'
          f'gauge taviron.AP_A\nset 0x6B 123\ngauge taviron.AP_B\nexpect text 0x6B "123"\nexpect lamp 0x6A on\n')
    code, out, err = tool.run('run', '--panel', 'panel/panel.cfg', 'panel/panel.gbs')
    check(code == 0 and out == '8 passed, 0 failed\n', f'run --panel: exit code {code}: {out}{err}')
    code, out, err = tool.run('run', '--panel', 'panel/panel.cfg', 'panel/panel.gbs', '--json')
    check(code == 0 and json.loads(out)['module'] == 'panel/panel.cfg', f'run --panel --json: {out}{err}')
    # The modules from --gauges, and a table of its own for one gauge (one
    # that knows only the HDG button): the plus mark's event changes nothing.
    write(os.path.join(tool.cwd, 'elsewhere', 'panel.cfg'), PANEL)
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gaugebench', 'scripts',
                             'hdg_only.sim'), folder)
    write(os.path.join(folder, 'table.gbs'),
          'set 0x6B 10\nclick 100 32\nexpect text 0x6B "010"\nclick 18 10\nexpect lamp 0x6A on\n')
    code, out, err = tool.run('run', '--panel', 'elsewhere/panel.cfg', '--gauges', 'panel', 'panel/table.gbs',
                              '--simulation', 'taviron.AP_B=panel/hdg_only.sim')
    check(code == 0 and out == 'panel/table.gbs:2: event 0x10157 (65879) is not in the simulation table '
          'panel/hdg_only.sim; nothing changed\n2 passed, 0 failed\n',
          f'run --panel --gauges with a table NAME=FILE: exit code {code}: {out}{err}')
    # The panel's usage errors, each in the one form.
    usage = [
        (['run', '--panel', 'panel/panel.cfg'], 'give a script'),
        (['run', '--panel', 'panel/panel.cfg', 'a.gbs', 'b.gbs'], 'too many arguments: "b.gbs"'),
        (['run', '--gauges', 'panel', heading, 'panel/panel.gbs'], '--gauges goes with --panel'),
        (['run', heading, 'panel/panel.gbs', '--simulation', 'a.sim', '--simulation', 'b.sim'],
         'one --simulation for one module'),
        (['run', '--panel', 'panel/panel.cfg', 'panel/panel.gbs', '--simulation', 'a.sim'],
         'with --panel, --simulation takes NAME=FILE, not "a.sim"'),
        (['run', heading, 'panel/panel.gbs', '--junit'], '--junit takes a file'),
    ]
    for args, reason in usage:
        code, out, err = tool.run(*args)
        check(code == 2 and not out and err == f'gaugebench run: {reason}\nsee "gaugebench run --help"\n',
              f'{args}: exit code {code}, {out!r} {err!r}')
    # A gauge line naming no gauge of the panel, or none of a module's.
    write(os.path.join(folder, 'wrong.gbs'), 'gauge taviron.AP_C\nclick 18 10\n')
    code, out, err = tool.run('run', '--panel', 'panel/panel.cfg', 'panel/wrong.gbs')
    check(code == 2 and not out and err == 'panel/wrong.gbs:1: gauge taviron.AP_C: the panel runs no gauge '
          'of that name (it runs taviron.AP_B, taviron.AP_A)\n', f'a wrong gauge line: {code}, {out}{err}')
    code, out, err = tool.run('run', heading, 'panel/panel.gbs')
    check(code == 2 and not out and err.startswith(
        f'panel/panel.gbs:4: gauge taviron.AP_A: {heading} holds one gauge, taviron AP_B by Ostel, none of '
        'that name\npanel/panel.gbs:9: gauge TAVIRON.AP_B'),
          f'gauge lines in a run of one module: {code}, {out}{err}')


def mapped_files(pids):
    files = set()
    for pid in pids:
        try:
            with open(f'/proc/{pid}/maps') as f:
                files.update(line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6)
        except OSError:
            continue
    return files


def listed(folder):
    return os.listdir(folder) if os.path.isdir(folder) else []


def private_copies(tool, prefix, hanging):
    temp = glob.glob(os.path.join(prefix, 'drive_c', 'users', '*', 'Temp'))
    if not check(len(temp) == 1, f'the prefix\'s temporary folder: {temp}'):
        return
    copies = os.path.join(temp[0], 'gaugebench-copies')
    check(not glob.glob(os.path.join(copies, 'run-*')), f'copies left after the runs: {listed(copies)}')
    # A folder and its lock as a crashed run leaves them, and a lock alone;
    # the next run removes them.
    left = os.path.join(copies, 'run-1-2')
    os.makedirs(os.path.join(left, '1'))
    for name in ('run-1-2/1/taviron.AP_B.gau', 'run-1-2.lock', 'run-3-4.lock'):
        open(os.path.join(copies, name), 'w').close()
    shutil.copy(hanging, os.path.join(tool.cwd, 'hangs.gau'))
    author = os.path.join(tool.cwd, 'hangs.gau')
    running = subprocess.Popen([tool.launcher, 'check', 'hangs.gau'], cwd=tool.cwd, env=tool.env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    seen = set()
    deadline = time.time() + 30
    while running.poll() is None and time.time() < deadline:
        seen |= {f for f in mapped_files(prefix_processes(prefix)) if f.endswith('hangs.gau')}
        if any(f.startswith(copies) for f in seen):
            break
        time.sleep(0.1)
    out, err = running.communicate(timeout=60)
    check(author not in seen and any(f.startswith(copies + '/run-') for f in seen),
          f'the hanging module mapped from {seen}, not a private copy')
    # The report names the file as it was given, not the copy.
    check(running.returncode == 1 and out.startswith(b'hangs.gau: element ') and b'did not return' in out
          and b'gaugebench-copies' not in out + err,
          f'check of the hanging module: exit code {running.returncode}: {out}{err}')
    check(not os.path.exists(left) and not glob.glob(os.path.join(copies, 'run-[13]-[24].lock')),
          f'what a crashed run left is still there: {listed(copies)}')
    # A fault met by run and by draw, whose reports the call guard writes.
    shutil.copy(os.path.join(os.path.dirname(hanging), 'fault.lamp_faults.gau'),
                os.path.join(tool.cwd, 'faults.gau'))
    write(os.path.join(tool.cwd, 'lamp.gbs'), 'expect lamp 1 on\n')
    for args in (['run', 'faults.gau', 'lamp.gbs'], ['draw', 'faults.gau', '-o', 'faults.png']):
        code, out, err = tool.run(*args)
        reports = [line for line in (out + err).splitlines() if 'faulted' in line]
        check(code == 1 and len(reports) == 1 and reports[0].startswith('faults.gau: element 1 ') and
              'gaugebench-copies' not in out + err,
              f'{args[0]} of a faulting module names the file as given: exit code {code}: {out}{err}')
    # The check's child was ended while it held its copy; the next run
    # removes its folder too.
    tool.run('click', 'hangs.gau', '1', '1')
    check(not glob.glob(os.path.join(copies, 'run-*')),
          f'copies left after the next run: {listed(copies)}')


def main():
    launcher, exe, test_prefix, module, mode_module, hanging, scratch = sys.argv[1:8]

    def body(tool):
        # Every call runs in the working folder, the program's own ones in the launcher's prefix too.
        tool.cwd = os.path.join(scratch, 'work')
        os.makedirs(tool.cwd)
        for part in (holds, help_and_cursor, bad_lines, pictures, ci_reports):
            part(tool, module)
        panel(tool, module, mode_module)
        private_copies(tool, tool.launcher_prefix, hanging)
    return session_test('scripts_test', launcher, exe, scratch, test_prefix, body, direct_in_copy=True)


if __name__ == '__main__':
    sys.exit(main())
