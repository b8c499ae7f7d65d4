#!/usr/bin/env python3
"""A module of several gauges, as gaugebench meets it through the ./gaugebench
launcher and dist/gaugebench.exe: check judges every gauge of Linkage.gauges,
each installed, run and killed, and reports each under the module (text and
JSON); a fault in the second gauge's lamp fails the module, named with the
gauge; a list entry that points outside the module is named with its place.
--gauge NAME|N takes another gauge than the first in draw, click, run, fuzz
and diff (and the fuzz's replay line keeps it); without it a note names the
module's gauges; a gauge the module lacks, a place of 0 or past the list, and
--gauge given to check are usage errors (exit code 2) that name the gauges.

  module_gauges_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX FIXTURE_DIR SCRATCH
The launcher's calls use a copy of TEST_PREFIX in SCRATCH; the program's own
calls use TEST_PREFIX."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, host_path, session_test  # noqa: E402

def check_every_gauge(tool, fixtures, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    module = host_path(os.path.join(fixtures, 'fault.three_gauges.gau'), direct)
    code, out, err = tool.run('check', module, direct=direct)
    headings = [line for line in out.splitlines() if line.startswith('  gauge ')]
    check(code == 0 and out.startswith(module + ': ok\n') and err == '' and headings == [
        '  gauge 1 "Nav", width 8, size 8 x 6', '  gauge 2 "Com1", width 16, size 16 x 8',
        '  gauge 3 "Com2", width 8, size 8 x 6'] and out.count('  bitmap resources:\n') == 1 and
          'event 0x102 (258)' in out.split('gauge 2 "Com1"')[1].split('gauge 3')[0],
          f'{how} check of three gauges: exit code {code}:\n{out}{err}')
    code, out, err = tool.run('check', '--json', module, direct=direct)
    try:
        report = json.loads(out)['modules'][0]
        gauges = [(g['index'], g['name'], g['size'], [a['event_id'] for a in g['mouse_areas']
                                                       if a['kind'] == 'child'])
                  for g in report['gauges']]
    except (ValueError, KeyError, IndexError) as e:
        gauges = f'not read: {e}'
    check(code == 0 and gauges == [(1, 'Nav', [8, 6], [0x101]), (2, 'Com1', [16, 8], [0x102]),
                                   (3, 'Com2', [8, 6], [0x103])],
          f'{how} check --json of three gauges: exit code {code}, gauges {gauges}:\n{out}{err}')


def check_faults_named(tool, fixtures, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    cases = [
        ('fault.three_gauges_second_faults.gau',
         ': gauge 2 "Com1": element 1 (child 1 of the root): the 2nd call of its callback at 0x',
         'faulted: access violation writing 0x00000000, given 1 [call-faulted]'),
        ('fault.three_gauges_second_outside.gau',
         ': gauge 2: GaugeHeader at 0x00000010 (Linkage.gauges[1]) lies outside the module '
         '[pointer-outside-module]', ''),
    ]
    for name, start, end in cases:
        module = host_path(os.path.join(fixtures, name), direct)
        code, out, err = tool.run('check', module, direct=direct)
        check(code == 1 and out.startswith(module + start) and out.rstrip('\n').endswith(end),
              f'{how} check {name}: exit code {code}:\n{out}{err}')


def png_size(path):
    try:
        with open(path, 'rb') as f:
            head = f.read(24)
    except OSError:
        return None
    return int.from_bytes(head[16:20], 'big'), int.from_bytes(head[20:24], 'big')


def check_gauge_option(tool, fixtures, scratch, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    module = host_path(os.path.join(fixtures, 'fault.three_gauges.gau'), direct)
    faulty = host_path(os.path.join(fixtures, 'fault.three_gauges_second_faults.gau'), direct)
    picture = os.path.join(scratch, 'gauge.png')
    note = (f'note: {module} holds 3 gauges, Nav, Com1 and Com2; the first is shown '
            '(--gauge NAME or --gauge N for another)\n')
    for choice, size, err in [(None, (8, 6), note), ('com1', (16, 8), ''), ('2', (16, 8), ''),
                              ('Com2', (8, 6), '')]:
        if os.path.exists(picture):
            os.remove(picture)
        gauge = ['--gauge', choice] if choice else []
        code, out, err_seen = tool.run('draw', module, *gauge, '-o', host_path(picture, direct), direct=direct)
        check(code == 0 and png_size(picture) == size and err_seen == err,
              f'{how} draw --gauge {choice}: exit code {code}, picture {png_size(picture)}, expected {size}:'
              f'\n{out}{err_seen}')
    code, out, err = tool.run('click', module, '1', '1', '--gauge', 'Com2', direct=direct)
    check(code == 0 and '  event: 0x103 (259)\n' in out, f'{how} click --gauge Com2: exit code {code}:\n{out}{err}')
    script = os.path.join(scratch, 'second.gbs')
    with open(script, 'w') as f:
        f.write('click 1 1\nexpect event 0x102\n')
    code, out, err = tool.run('run', module, host_path(script, direct), '--gauge', '2', direct=direct)
    check(code == 0 and out.endswith('1 passed, 0 failed\n'), f'{how} run --gauge 2: exit code {code}:\n{out}{err}')
    code, out, err = tool.run('diff', '--gauge', 'Com1', module, faulty, direct=direct)
    check(code == 1 and ': gauge 2 "Com1": element 1 (child 1 of the root): ' in out + err,
          f'{how} diff --gauge Com1 with its faulty build: exit code {code}:\n{out}{err}')
    findings = os.path.join(scratch, 'findings-' + ('direct' if direct else 'launcher'))
    code, out, err = tool.run('fuzz', faulty, '--gauge', 'Com1', '--seed', '1', '-o', host_path(findings, direct),
                              direct=direct)
    replay = ''
    try:
        with open(os.path.join(findings, 'fault.three_gauges_second_faults-fuzz-1.gbs')) as f:
            replay = f.readline()
    except OSError:
        pass
    check(code == 1 and 'gauge 2 "Com1": element 1 (child 1 of the root)' in out and
          replay.rstrip('\n').endswith(' --gauge Com1'),
          f'{how} fuzz --gauge Com1: exit code {code}, replay line "{replay}":\n{out}{err}')
    # Two gauges of one name (in any case): the first is taken, a note says so.
    same = host_path(os.path.join(fixtures, 'fault.three_gauges_same_names.gau'), direct)
    code, out, err = tool.run('click', same, '1', '1', '--gauge', 'com1', direct=direct)
    check(code == 0 and '  event: 0x102 (258)\n' in out and
          err == f'note: {same} holds 2 gauges named "com1"; the first, gauge 2, is shown\n',
          f'{how} click --gauge com1 of two gauges of that name: exit code {code}:\n{out}{err}')
    holds = f'{module} holds 3 gauges, Nav, Com1 and Com2'
    usage = [
        (['draw', module, '--gauge', 'Com9', '-o', host_path(picture, direct)],
         f'gaugebench: --gauge Com9: {holds}, none of that name\nsee "gaugebench --help"\n'),
        (['click', module, '1', '1', '--gauge', '4'], f'gaugebench: --gauge 4: {holds}\nsee "gaugebench --help"\n'),
        (['draw', module, '--gauge', '0', '-o', host_path(picture, direct)],
         'gaugebench: --gauge takes a gauge\'s name or its place in the module from 1, not "0"\n'
         'see "gaugebench --help"\n'),
        (['check', module, '--gauge', '1'],
         'gaugebench check: --gauge is for draw, click, run, view, fuzz and diff; check judges every gauge of '
         'a module\nsee "gaugebench check --help"\n'),
    ]
    for args, message in usage:
        code, out, err = tool.run(*args, direct=direct)
        check(code == 2 and out == '' and err == message,
              f'{how} {" ".join(args)}: exit code {code}, stdout "{out}", stderr "{err}", expected "{message}"')


def main():
    launcher, exe, test_prefix, fixtures, scratch = sys.argv[1:6]

    def body(tool):
        for direct in (False, True):
            check_every_gauge(tool, fixtures, direct)
            check_faults_named(tool, fixtures, direct)
            check_gauge_option(tool, fixtures, scratch, direct)
    return session_test('module_gauges_test', launcher, exe, scratch, test_prefix, body)


if __name__ == '__main__':
    sys.exit(main())
