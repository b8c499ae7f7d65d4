#!/usr/bin/env python3
"""Elements of kinds the bench does not read, as gaugebench meets them through
the ./gaugebench launcher and dist/gaugebench.exe: check names each with a
finding of the level "unread" (rule element-kind-unread) and passes the module
(exit code 0; 1 under --strict, whose verdict counts them, with the warnings
of a module that has both); the element tree
shows each by its header with its kind, and walks its children, whose lamp is
called as any; --json carries the rule id, the level and the kind's number.
An unread element whose header ends the module's image is read and watched
no further than its header.
draw shows each unread element's bitmap at its place, outlined in the amber
of a stand-in and labelled with its kind (without a bitmap, an outline that
holds the label), and the lamp below it as its variable says. A static image
below the root is drawn as the unread element's bitmap is, in the tree's
order: a lamp after it in the tree is drawn over it.

  unread_kinds_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX FIXTURE_DIR SCRATCH
The launcher's calls use a copy of TEST_PREFIX in SCRATCH; the program's own
calls use TEST_PREFIX."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gaugebench_view'))
from pixels import read_png  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, host_path, session_test  # noqa: E402

AMBER = 0xFFC800       # the outline and label of a stand-in
GREEN = 0x008000       # bitmap 300, the kind-1 element's
RED = 0xFF0000         # bitmap 301, the lamp's
BACKGROUND = 0x303030  # bitmap 100 between its lighter rows

UNREAD_WORDS = ('the bench does not read elements of kind {} (it reads 0, 2 and 4), so this element\'s '
                'own fields and callbacks are not judged')


def check_passes(tool, module, how, direct):
    """The module passes, its two unread elements named; returns the report."""
    code, out, err = tool.run('check', module, direct=direct)
    unread = [line for line in out.splitlines() if line.startswith(module + ': unread: ')]
    check(code == 0 and out.startswith(module + ': ok\n') and err == '' and unread == [
        f'{module}: unread: element-kind-unread: element 1 (child 1 of the root): ' + UNREAD_WORDS.format(1),
        f'{module}: unread: element-kind-unread: element 2 (child 2 of the root): ' + UNREAD_WORDS.format(6)],
          f'{how} check {os.path.basename(module)}: exit code {code}, unread lines {unread}:\n{out}{err}')
    return out


def check_report(tool, module, how, direct):
    out = check_passes(tool, module, how, direct)
    tree = ['      1 unread element at (4, 4), picture 300, image flags 0x0, special flags 0x0',
            '        kind 1, read by its header alone',
            '      2 unread element at (4, 24), picture -1, image flags 0x0, special flags 0x0',
            '        kind 6, read by its header alone',
            '        3 lamp at (50, 4), picture 301, image flags 0x0, special flags 0x0']
    lines = out.splitlines()
    at = lines.index(tree[0]) if tree[0] in lines else -1
    check(at > 0 and lines[at:at + len(tree)] == tree and ': index -1 for 0, 0 for 1' in lines[at + len(tree)],
          f'{how} check: the tree with its unread elements and the lamp below one:\n{out}')

    code, out, err = tool.run('check', '--strict', module, direct=direct)
    check(code == 1 and out.startswith(module + ': 2 elements unread, failed under --strict\n'),
          f'{how} check --strict: exit code {code}:\n{out}{err}')

    code, out, err = tool.run('check', '--json', '--strict', module, direct=direct)
    try:
        verdict = json.loads(out)['modules'][0]['verdict']
    except (ValueError, KeyError, IndexError) as e:
        verdict = repr(e)
    check(code == 1 and verdict == 'failed under --strict',
          f'{how} check --json --strict: exit code {code}, verdict {verdict}')

    code, out, err = tool.run('check', '--json', module, direct=direct)
    try:
        report = json.loads(out)['modules'][0]
        unread = [(f['rule'], f['level'], f['message']) for f in report['findings']]
        kinds = [(e['index'], e['kind'], e.get('kind_number')) for e in report['gauges'][0]['elements']]
        lamp = report['gauges'][0]['elements'][3]
    except (ValueError, KeyError, IndexError) as e:
        check(False, f'{how} check --json: {e}:\n{out}{err}')
        return
    check(code == 0 and report['verdict'] == 'ok' and unread == [
        ('element-kind-unread', 'unread', 'element 1 (child 1 of the root): ' + UNREAD_WORDS.format(1)),
        ('element-kind-unread', 'unread', 'element 2 (child 2 of the root): ' + UNREAD_WORDS.format(6))],
          f'{how} check --json: exit code {code}, findings {unread}')
    check(kinds == [(0, 'static image', None), (1, 'unread element', 1), (2, 'unread element', 6),
                    (3, 'lamp', None)] and lamp['parent'] == 2 and lamp['index_for_1'] == 0,
          f'{how} check --json: elements {kinds}, lamp {lamp}')


def check_strict_verdict(tool, module, how, direct):
    """A warning and unread elements: the module passes, and fails under
    --strict with one verdict line that counts both."""
    for args, code_wanted, verdict in [([], 0, 'ok'),
                                       (['--strict'], 1, '1 warning and 2 elements unread, failed under --strict')]:
        code, out, err = tool.run('check', *args, module, direct=direct)
        findings = [line.split(': ')[1] for line in out.splitlines() if line.startswith(module + ': ')][1:]
        check(code == code_wanted and out.startswith(f'{module}: {verdict}\n') and
              findings == ['warning', 'unread', 'unread'],
              f'{how} check {" ".join(args)} of a module with a warning and unread elements: exit code {code}:\n'
              f'{out}{err}')


def amber_in(rows, left, top, right, bottom):
    return sum(row[left:right + 1].count(AMBER) for row in rows[top:bottom + 1])


def drawn(tool, module, name, lit, scratch, how, direct):
    """draw of the module with 0x12 at lit: (width, height, rows), or None once the failure is noted."""
    picture = os.path.join(scratch, f'{name}_{lit}_{int(direct)}.png')
    code, out, err = tool.run('draw', module, f'0x12={lit}', '-o', host_path(picture, direct), direct=direct)
    if not check(code == 0 and err == '', f'{how} draw {name} 0x12={lit}: exit code {code}: {out}{err}'):
        return None
    return read_png(picture)


def pixels_at(rows, points):
    return {name: rows[y][x] for name, (x, y) in points.items()}


def pixel_words(seen):
    return ', '.join(f'{k} {v:06X}' for k, v in seen.items())


def check_drawn(tool, module, scratch, how, direct):
    for lit in (1, 0):
        picture = drawn(tool, module, 'unread', lit, scratch, how, direct)
        if picture is None:
            continue
        width, height, rows = picture
        # The kind-1 element: its bitmap (x 4 to 35, y 4 to 19) with the outline on its edge
        # and its label inside; the kind-6 element: an outline that holds its label.
        seen = pixels_at(rows, {
            'corner': (4, 4), 'far corner': (35, 19), 'edge': (20, 19), 'inside': (20, 5),
            'beside': (36, 10), 'label corner': (4, 24), 'lamp': (52, 6)})
        expected = {'corner': AMBER, 'far corner': AMBER, 'edge': AMBER, 'inside': GREEN,
                    'beside': BACKGROUND, 'label corner': AMBER, 'lamp': RED if lit else BACKGROUND}
        check((width, height) == (64, 40) and seen == expected,
              f'{how} draw 0x12={lit}: {width} x {height}, pixels {pixel_words(seen)}')
        check(amber_in(rows, 5, 5, 34, 18) >= 20 and amber_in(rows, 5, 25, 40, 38) >= 20,
              f'{how} draw 0x12={lit}: labels of {amber_in(rows, 5, 5, 34, 18)} and '
              f'{amber_in(rows, 5, 25, 40, 38)} amber pixels')


def check_static_child(tool, module, scratch, how, direct):
    """bench.static_child: bitmap 300 at (4, 4) below the root, lamp 301 at (10, 8) over it."""
    for lit in (1, 0):
        picture = drawn(tool, module, 'static child', lit, scratch, how, direct)
        if picture is None:
            continue
        seen = pixels_at(picture[2], {'inside': (20, 10), 'far corner': (35, 18), 'lamp': (12, 10),
                                      'beside': (36, 10)})
        expected = {'inside': GREEN, 'far corner': GREEN, 'lamp': RED if lit else GREEN, 'beside': BACKGROUND}
        check(seen == expected, f'{how} draw static child 0x12={lit}: pixels {pixel_words(seen)}')


def main():
    launcher, exe, test_prefix, fixtures, scratch = sys.argv[1:6]

    def body(tool):
        for direct in (False, True):
            how = 'dist/gaugebench.exe' if direct else './gaugebench'
            module = host_path(os.path.join(fixtures, 'bench.unread_kinds.gau'), direct)
            check_report(tool, module, how, direct)
            # Its header the image's last bytes: read and watched no further than the header.
            check_passes(tool, host_path(os.path.join(fixtures, 'bench.unread_at_image_end.gau'), direct), how,
                         direct)
            check_drawn(tool, module, scratch, how, direct)
            check_strict_verdict(tool, host_path(os.path.join(fixtures, 'bench.unread_and_warned.gau'), direct),
                                 how, direct)
            check_static_child(tool, host_path(os.path.join(fixtures, 'bench.static_child.gau'), direct),
                               scratch, how, direct)
    return session_test('unread_kinds_test', launcher, exe, scratch, test_prefix, body)


if __name__ == '__main__':
    sys.exit(main())
