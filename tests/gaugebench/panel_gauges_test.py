#!/usr/bin/env python3
"""Panel lines MODULE!GAUGE, as gaugebench meets them through the ./gaugebench
launcher and dist/gaugebench.exe: draw --panel places each named gauge of a
module of three (by its name in any case, by its place, or the module alone
for its first), each as draw --gauge draws it; a gauge the module lacks, a
place past its list and an empty gauge part are named with their line (and
the module's gauges), drawn as outlines, and the rest still shows. run --panel
plays a script over two gauges of one module and a module placed twice (in
one window and in another), sharing the values, with the lacking gauge named;
no message names a class of the program. Two gauges of one module placed on
a panel live in one load of it, each installed once (a test module's lamps
say so), also where later lines name the module in other cases. --gauge with --panel is a usage error. In a run of one module, a script's
gauge lines address its other gauges by name or place, and a name it lacks is
a bad line that lists them.

  panel_gauges_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX FIXTURE_DIR DIST_DIR SCRATCH
The launcher's calls use a copy of TEST_PREFIX in SCRATCH; the program's own
calls use TEST_PREFIX."""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gaugebench_view'))
import pixels  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, host_path, session_test  # noqa: E402

AMBER = 0xFFC800


def write(path, text):
    with open(path, 'w') as f:
        f.write(text)


def read_png(path):
    return pixels.read_png(path) if os.path.exists(path) else None


def scaled(picture, factor):
    width, height, rows = picture
    return width * factor, height * factor, [[row[x // factor] for x in range(width * factor)]
                                             for row in rows for _ in range(factor)]


def panel_module(cockpit, direct):
    """The module as the panel's lines find it: the panel's folder as given, then the file."""
    return host_path(cockpit, direct) + ('\\' if direct else '/') + 'radios.gau'


def check_draw_panel(tool, cockpit, scratch, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    panel = os.path.join(cockpit, 'named.cfg')
    write(panel, '[Window00]\n'
                 'gauge00=radios!Com1, 0, 0\n'            # 2: by its name
                 'gauge01=RADIOS!nav, 20, 0\n'            # 3: names in any case
                 'gauge02=radios!3, 30, 0\n'              # 4: by its place
                 'gauge03=radios, 40, 0\n'                # 5: the module alone: its first gauge
                 'gauge04=radios!2, 0, 10, 32, 16\n'      # 6: Com1 again, scaled
                 'gauge05=radios!Nav2, 40, 10, 20, 12\n'  # 7: a gauge it lacks
                 'gauge06=radios!, 0, 30, 20, 12\n'       # 8: no gauge part
                 'gauge07=radios!4, 20, 30\n')            # 9: past its list
    own = {}
    for gauge in ('Nav', 'Com1', 'Com2'):
        out = os.path.join(scratch, f'own-{gauge}.png')
        tool.run('draw', host_path(os.path.join(cockpit, 'radios.gau'), direct), '--gauge', gauge, '0x10=1',
                 '-o', host_path(out, direct), direct=direct)
        own[gauge] = read_png(out)
    if not check(all(own.values()) and own['Nav'] != own['Com2'],
                 f'{how}: the three gauges drawn alone, the lit Nav unlike Com2'):
        return
    out = os.path.join(scratch, 'named.png')
    code, stdout, err = tool.run('draw', '--panel', host_path(panel, direct), '0x10=1', '-o', host_path(out, direct),
                                 direct=direct)
    where, module = host_path(panel, direct), panel_module(cockpit, direct)
    holds = f'{module} holds 3 gauges, Nav, Com1 and Com2'
    expected = (f'{where}:7: gauge05: radios!Nav2: {holds}, none of that name\n'
                f'{where}:8: gauge06: radios!: no gauge named after the "!" (MODULE!GAUGE names a gauge of the '
                'module by its name or its place from 1)\n'
                f'{where}:9: gauge07: radios!4: {holds}\n')
    check(code == 2 and err == expected, f'{how} draw --panel of MODULE!GAUGE lines: exit code {code}:\n'
          f'{stdout}{err}expected:\n{expected}')
    drawn = read_png(out)
    if not check(drawn and drawn[:2] == (60, 42), f'{how} draw --panel: the picture is '
                 f'{drawn[:2] if drawn else None}, expected 60 x 42'):
        return
    places = [('Com1', 0, 0, 1), ('Nav', 20, 0, 1), ('Com2', 30, 0, 1), ('Nav', 40, 0, 1), ('Com1', 0, 10, 2)]
    for gauge, x, y, factor in places:
        expected_picture = scaled(own[gauge], factor)
        shown = pixels.crop(drawn, x, y, expected_picture[0], expected_picture[1])
        check(shown == expected_picture, f'{how} draw --panel: {gauge} at {x}, {y} is not its own drawing')
    for x, y in [(40, 10), (59, 21), (0, 30), (19, 41)]:
        check(drawn[2][y][x] == AMBER, f'{how} draw --panel: no outline at {x}, {y}')


def lamp_lit(picture, x, y):
    """The fixture's lamp picture (4 x 3, white) at the gauge's top-left corner."""
    return all(picture[2][y + j][x + i] == 0xFFFFFF for j in range(3) for i in range(4))


def check_one_load(tool, cockpit, scratch, direct):
    """Each lamp of the pair is lit only while the other gauge is installed in the same load."""
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    panel = os.path.join(cockpit, 'pair.cfg')
    write(panel, '[Window00]\ngauge00=pair!Left, 0, 0\ngauge01=pair!right, 10, 0\ngauge02=pair!1, 30, 0\n')
    out = os.path.join(scratch, 'pair.png')
    code, _, err = tool.run('draw', '--panel', host_path(panel, direct), '-o', host_path(out, direct), direct=direct)
    drawn = read_png(out)
    check(code == 0 and err == '' and drawn and [lamp_lit(drawn, x, 0) for x in (0, 10, 30)] == [True] * 3,
          f'{how} draw --panel of two gauges of one module: exit code {code}, lamps not lit in one load:\n{err}')
    # The module's name in other cases on later lines, and the module alone
    # for its first gauge: one load, and each gauge one gauge of it,
    # installed once.
    cases = os.path.join(cockpit, 'pair_cases.cfg')
    write(cases, '[Window00]\ngauge00=pair!Left, 0, 0\ngauge01=PAIR!right, 10, 0\ngauge02=Pair!LEFT, 30, 0\n'
                 'gauge03=pair, 40, 0\n')
    out = os.path.join(scratch, 'pair_cases.png')
    code, _, err = tool.run('draw', '--panel', host_path(cases, direct), '-o', host_path(out, direct), direct=direct)
    drawn = read_png(out)
    check(code == 0 and err == '' and drawn and [lamp_lit(drawn, x, 0) for x in (0, 10, 30, 40)] == [True] * 4,
          f'{how} draw --panel of one module in other cases: exit code {code}, lamps not lit:\n{err}')
    script = os.path.join(scratch, 'pair-cases.gbs')
    write(script, 'expect lamp 0x20 on\ngauge Pair!RIGHT\nexpect lamp 0x21 on\ngauge PAIR!left\nexpect lamp 0x20 on\n')
    code, out, err = tool.run('run', '--panel', host_path(cases, direct), host_path(script, direct), direct=direct)
    check(code == 0 and out.endswith('3 passed, 0 failed\n'),
          f'{how} run --panel of one module in other cases: exit code {code}:\n{out}{err}')
    alone = os.path.join(scratch, 'pair-alone.png')
    tool.run('draw', host_path(os.path.join(cockpit, 'pair.gau'), direct), '-o', host_path(alone, direct),
             direct=direct)
    drawn = read_png(alone)
    check(drawn and not lamp_lit(drawn, 0, 0), f'{how} draw of the pair\'s first gauge alone: its lamp is lit')
    cases = [  # run's target, script, expects passed
        (['--panel', host_path(panel, direct)], 'expect lamp 0x20 on\ngauge pair!RIGHT\nexpect lamp 0x21 on\n', 2),
        ([host_path(os.path.join(cockpit, 'pair.gau'), direct)],
         'expect lamp 0x20 on\ngauge Right\nexpect lamp 0x21 on\n', 2),
        ([host_path(os.path.join(cockpit, 'pair.gau'), direct)], 'expect lamp 0x20 off\n', 1),
    ]
    for number, (target, text, passed) in enumerate(cases):
        script = os.path.join(scratch, f'pair-{number}.gbs')
        write(script, text)
        code, out, err = tool.run('run', *target, host_path(script, direct), direct=direct)
        check(code == 0 and out.endswith(f'{passed} passed, 0 failed\n'),
              f'{how} run {target} of the pair (case {number}): exit code {code}:\n{out}{err}')


def check_run_panel(tool, cockpit, dist, scratch, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    _, out, _ = tool.run('click', '--json', host_path(os.path.join(cockpit, 'taviron.AP_B.gau'), direct), '18', '10',
                         direct=direct)
    event = json.loads(out)['event_id'] if out.startswith('{') else None
    panel = os.path.join(cockpit, 'run.cfg')
    write(panel, '[Window00]\n'
                 'gauge00=taviron.AP_B, 0, 0\n'
                 'gauge01=radios!Com1, 0, 100\n'
                 'gauge02=radios!com2, 30, 100\n'
                 'gauge03=taviron.AP_B, 0, 200, 96\n'   # 5: the module again, in the same window
                 'gauge04=radios!Nope, 60, 100\n'       # 6
                 '[Window01]\n'
                 'gauge00=taviron.AP_B, 0, 0\n')        # and in another
    script = os.path.join(scratch, 'run-panel.gbs')
    write(script, f'click 18 10\nexpect event {event}\n'
                  'gauge radios!Com1\nclick 1 1\nexpect event 0x102\nexpect lamp 0x11 off\nset 0x12 1\n'
                  'gauge radios!com2\nclick 1 1\nexpect event 0x103\nexpect lamp 0x12 on\n'
                  'gauge taviron.AP_B\nclick 18 10\nexpect event {event}\n'.replace('{event}', str(event)))
    code, out, err = tool.run('run', '--panel', host_path(panel, direct), host_path(script, direct), direct=direct)
    lacking = (f'{host_path(panel, direct)}:6: gauge04: radios!Nope: {panel_module(cockpit, direct)} holds 3 '
               'gauges, Nav, Com1 and Com2, none of that name\n')
    check(code == 0 and out.endswith('6 passed, 0 failed\n') and lacking in err and 'GaugeHost' not in out + err and
          'loaded' not in err, f'{how} run --panel of two gauges of one module and a module placed twice: '
          f'exit code {code}:\n{out}{err}')


def check_script_gauge_lines(tool, cockpit, scratch, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    module = host_path(os.path.join(cockpit, 'radios.gau'), direct)
    single = host_path(os.path.join(cockpit, 'taviron.AP_B.gau'), direct)
    holds = f'{module} holds 3 gauges, Nav, Com1 and Com2'
    cases = [  # module, script, exit code, standard output's end, standard error's lines
        (module, 'click 1 1\nexpect event 0x101\ngauge Com1\nclick 1 1\nexpect event 0x102\nset 0x10 1\n'
                 'gauge 3\nclick 1 1\nexpect event 0x103\ngauge NAV\nexpect lamp 0x10 on\n',
         0, '4 passed, 0 failed\n', []),
        (single, 'gauge 1\nexpect event none\n', 0, '1 passed, 0 failed\n', []),
        (module, 'gauge Nope\nclick 1 1\ngauge 4\n', 2, '',
         ['S:1: gauge Nope: ' + holds + ', none of that name', 'S:3: gauge 4: ' + holds]),
        (single, 'gauge Com1\n', 2, '',
         [f'S:1: gauge Com1: {single} holds one gauge, taviron AP_B by Ostel, none of that name']),
    ]
    for number, (target, text, expected_code, expected_out, expected_err) in enumerate(cases):
        script = os.path.join(scratch, f'lines-{number}.gbs')
        write(script, text)
        shown = host_path(script, direct)
        code, out, err = tool.run('run', target, shown, direct=direct)
        err_lines = [line for line in err.splitlines() if not line.startswith('note: ')]
        wanted = [line.replace('S:', shown + ':', 1) for line in expected_err]
        check(code == expected_code and out.endswith(expected_out) and err_lines == wanted,
              f'{how} run {target} with gauge lines (case {number}): exit code {code}:\n{out}{err}'
              f'expected errors {wanted}')


def check_gauge_option_with_panel(tool, cockpit, scratch, direct):
    """--gauge does not go with --panel, whose lines name their gauges."""
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    panel = host_path(os.path.join(cockpit, 'pair.cfg'), direct)
    script = os.path.join(scratch, 'pair-0.gbs')
    reason = ('--gauge goes with a module file, not with --panel: a panel line names a gauge of a module of '
              'several as MODULE!GAUGE')
    for command, rest in [('draw', ['-o', host_path(os.path.join(scratch, 'no.png'), direct)]), ('view', []),
                          ('run', [host_path(script, direct)])]:
        code, out, err = tool.run(command, '--panel', panel, '--gauge', 'Right', *rest, direct=direct)
        expected = f'gaugebench {command}: {reason}\nsee "gaugebench {command} --help"\n'
        check(code == 2 and out == '' and err == expected,
              f'{how} {command} --panel --gauge: exit code {code}, {out!r} {err!r}, expected {expected!r}')


def main():
    launcher, exe, test_prefix, fixtures, dist, scratch = sys.argv[1:7]
    cockpit = os.path.join(scratch, 'cockpit')

    def body(tool):
        os.makedirs(cockpit)
        shutil.copy(os.path.join(fixtures, 'fault.three_gauges.gau'), os.path.join(cockpit, 'radios.gau'))
        shutil.copy(os.path.join(fixtures, 'fault.gauges_of_one_load.gau'), os.path.join(cockpit, 'pair.gau'))
        shutil.copy(os.path.join(dist, 'taviron.AP_B.gau'), cockpit)
        for direct in (False, True):
            check_draw_panel(tool, cockpit, scratch, direct)
            check_run_panel(tool, cockpit, dist, scratch, direct)
            check_one_load(tool, cockpit, scratch, direct)
            check_gauge_option_with_panel(tool, cockpit, scratch, direct)
            check_script_gauge_lines(tool, cockpit, scratch, direct)
    return session_test('panel_gauges_test', launcher, exe, scratch, test_prefix, body)


if __name__ == '__main__':
    sys.exit(main())
