"""view --record: what was done by hand written as a script that run replays."""
import os
import re
import shutil
import subprocess
import time

import pixels

from view_harness import (check, windows_path, gaugebench, draw, find_window, screenshot, click, press_key,
                          end_with_key, processes_left, changed_build, hold)


def replayable(script_lines, reader_help):
    """The recorded lines that this build's script reader knows: all of them
    once it reads hold and expect help, cursor and picture; else without
    those, and without the expect lines that follow a hold."""
    if 'hold X Y' in reader_help and 'expect help' in reader_help:
        return script_lines
    kept, after_hold = [], False
    for line in script_lines:
        words = line.split()
        if words[:1] in (['click'], ['set'], ['hold'], ['gauge']):
            after_hold = words[0] == 'hold'
        if after_hold or words[:1] in (['gauge'],) or words[:2] in (['expect', 'help'], ['expect', 'cursor'],
                                                                    ['expect', 'picture']):
            kept.append('# ' + line)
        else:
            kept.append(line)
    return kept


def record(exe, dist, scratch):
    """A session clicked and held by hand, recorded: the script's lines, the
    picture F3 saved, and run replaying it green on the same build and
    failing on the lines a changed build changes."""
    module = windows_path(os.path.join(dist, 'taviron.AP_B.gau'))
    script = os.path.join(scratch, 'session.gbs')
    saved = os.path.join(scratch, 'taviron.AP_B-001.png')
    for old in (script, saved):
        if os.path.exists(old):
            os.remove(old)
    # A given value of 17 digits, which the recording sets as given.
    view = subprocess.Popen(['wine', exe, 'view', module, '--record', windows_path(script),
                             '0x6B=10.000000000000002'],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window('taviron AP_B', view)
    if not check(window is not None, 'no window for the recorded session'):
        return
    time.sleep(1)
    click(window, 2 * 20, 2 * 10)          # HDG
    time.sleep(0.5)
    hold(window, 2 * 105, 2 * 33, 1.25)    # the heading's plus mark
    time.sleep(0.5)
    press_key(window, 'F3')
    deadline = time.time() + 10
    while not os.path.exists(saved) and time.time() < deadline:
        time.sleep(0.2)
    end_with_key(window, view, 'Escape')
    lines = [line for line in open(script, encoding='utf-8').read().splitlines()
             if line and not line.startswith('#')]
    heading = None
    texts = [line for line in lines if line.startswith('expect text 0x6B ')]
    if texts:
        heading = int(texts[-1].split('"')[1])
    holds = [line for line in lines if line.startswith('hold ')]
    expected = ['set 0x6B 10.000000000000002', 'click 20 10', 'expect event 0x10106', 'expect help 0xA404',
                'expect cursor 5', 'expect lamp 0x6A on']
    check(lines[:len(expected)] == expected, f'the recorded click reads {lines[:len(expected)]}, expected {expected}')
    check(len(holds) == 1 and holds[0].startswith('hold 105 33 ') and int(holds[0].split()[3]) >= 10,
          f'the hold of 1.25 s is recorded as {holds}, expected "hold 105 33 F" with F of 10 or more frames')
    at = lines.index(holds[0]) if holds else len(lines)
    check(lines[at + 1:at + 4] == ['expect event 0x10157', 'expect help 0xA42F', 'expect cursor 1'],
          f'the hold\'s expect lines are {lines[at + 1:at + 4]}, expected its event, help id and cursor')
    check(heading is not None and heading > 12, f'the hold\'s text is {texts}, expected the heading past 12')
    check(lines[-1] == 'expect picture taviron.AP_B-001.png', f'F3 wrote {lines[-1:]}, expected an expect picture line')
    if heading is not None:
        _, err, picture = draw(exe, scratch, 'recorded.png', module, '0x6A=1', f'0x6B={heading}')
        check(os.path.exists(saved) and picture and pixels.read_png(saved) == picture,
              f'the picture F3 saved is not the gauge at scale 1 as draw draws its state ({err})')

    _, reader_help, _ = gaugebench(exe, 'run', '--help')
    replay = os.path.join(scratch, 'replay.gbs')
    with open(replay, 'w', encoding='utf-8') as out:
        out.write('\n'.join(replayable(open(script, encoding='utf-8').read().splitlines(), reader_help)) + '\n')
    code, out, err = gaugebench(exe, 'run', module, windows_path(replay))
    check(code == 0 and ' 0 failed' in out, f'the recorded session replayed on its build: exit {code}: {out}{err}')
    changed = windows_path(changed_build(dist, scratch))
    table = windows_path(os.path.join(dist, 'simulations', 'taviron.AP_B.sim'))
    code, out, err = gaugebench(exe, 'run', changed, windows_path(replay), '--simulation', table)
    script_lines = open(replay, encoding='utf-8').read().splitlines()
    failed = sorted(int(found.group(1)) for found in re.finditer(r'replay\.gbs:(\d+): expected', out))
    # The changed click's lines, and the picture F3 saved after it: the
    # changed build's frame lights LVL's lamp where HDG's was lit.
    wanted = sorted(n + 1 for n, line in enumerate(script_lines)
                    if line in ('expect event 0x10106', 'expect lamp 0x6A on') or
                    line.startswith('expect picture '))
    check(code == 1 and failed == wanted,
          f'on the changed build the replay fails lines {failed} (exit {code}), expected lines {wanted}: {out}{err}')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def text_lines(shot, top):
    """The lines of white text in the window's rows from `top` down: (first, last) rows."""
    lines, start = [], None
    for y in range(top, shot[1]):
        white = any(p == 0xFFFFFF for p in shot[2][y])
        if white and start is None:
            start = y
        if not white and start is not None:
            lines.append((start, y - 1))
            start = None
    if start is not None:
        lines.append((start, shot[1] - 1))
    return lines


def panel_session(exe, dist, scratch):
    """Two gauges of a panel in one window: the status line wraps until each
    gauge's values fit, the area under the mouse is said while the mouse is
    on it and no longer once it leaves, and a recorded session names the
    gauge its clicks are in."""
    config = os.path.join(scratch, 'two.cfg')
    with open(config, 'w') as out:
        out.write('[Window00]\ngauge00=taviron.AP_B, 0, 0\ngauge01=taviron.AP_A, 0, 100\n')
    script = os.path.join(scratch, 'panel.gbs')
    subprocess.run(['xdotool', 'mousemove', '1200', '1000'], timeout=20)
    view = subprocess.Popen(['wine', exe, 'view', '--panel', windows_path(config), '--gauges', windows_path(dist),
                             '--scale', '1', '--record', windows_path(script)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window('Window00', view)
    if not check(window is not None, 'no window for the panel of two gauges'):
        return
    time.sleep(1.5)
    rest = screenshot(window, os.path.join(scratch, 'rest.xwd'))
    status_top = 179   # the panel: AP_A's 79 rows below row 100
    lines = text_lines(rest, status_top)
    check(len(lines) >= 7 and lines[-1][1] < rest[1] - 1,
          f'the status line of two gauges shows {len(lines)} lines of text, ending at row {lines[-1][1] if lines else None} '
          f'of {rest[1]}: it does not wrap to fit both gauges\' values')
    subprocess.run(['xdotool', 'mousemove', '--window', window, '20', '10'], check=True, timeout=20)
    time.sleep(0.7)
    over = screenshot(window, os.path.join(scratch, 'over.xwd'))
    check(pixels.crop(over, 0, status_top, over[0], over[1] - status_top) !=
          pixels.crop(rest, 0, status_top, rest[0], rest[1] - status_top),
          'the status line does not change with the mouse on HDG')
    subprocess.run(['xdotool', 'mousemove', '1200', '1000'], check=True, timeout=20)
    time.sleep(0.7)
    left_shot = screenshot(window, os.path.join(scratch, 'left.xwd'))
    check(pixels.crop(left_shot, 0, status_top, left_shot[0], left_shot[1] - status_top) ==
          pixels.crop(rest, 0, status_top, rest[0], rest[1] - status_top),
          'once the mouse has left the window the status line still says what was under it')
    click(window, 20, 10)          # HDG of taviron.AP_B
    time.sleep(0.4)
    click(window, 10, 110)         # AP of taviron.AP_A
    time.sleep(0.4)
    end_with_key(window, view, 'Escape')
    lines = [line for line in open(script, encoding='utf-8').read().splitlines() if not line.startswith('#')]
    gauges = [(n, line) for n, line in enumerate(lines) if line.startswith('gauge ')]
    check([line for _, line in gauges] == ['gauge taviron.AP_B', 'gauge taviron.AP_A'] and
          lines[gauges[0][0] + 1] == 'click 20 10' and lines[gauges[1][0] + 1] == 'click 10 10',
          f'the recorded panel session names its gauges so: {lines}')


def recorded_table(exe, dist, scratch):
    """view --record with a table of the author's, the module in its own
    folder: the script starts with the command that replays it and names the
    table from the script's folder; a click that meets no event is recorded,
    expecting none; run plays the script with its table, and an explicit
    --simulation wins over the script's."""
    folder, tables = os.path.join(scratch, 'mine'), os.path.join(scratch, 'tables')
    for made in (folder, tables):
        os.makedirs(made, exist_ok=True)
    module, table = os.path.join(folder, 'mine.gau'), os.path.join(tables, 'mine.sim')
    shutil.copy(os.path.join(dist, 'taviron.AP_B.gau'), module)
    shutil.copy(os.path.join(dist, 'simulations', 'taviron.AP_B.sim'), table)
    script = os.path.join(folder, 'session.gbs')
    if os.path.exists(script):
        os.remove(script)
    view = subprocess.Popen(['wine', exe, 'view', windows_path(module), '--simulation', windows_path(table),
                             '--record', windows_path(script)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window('taviron AP_B', view)
    if not check(window is not None, 'no window for the session recorded with a table'):
        return
    time.sleep(1)
    click(window, 2 * 100, 2 * 5)          # in the heading's group, where no area sends an event
    time.sleep(0.5)
    click(window, 2 * 20, 2 * 10)          # HDG
    time.sleep(0.5)
    end_with_key(window, view, 'Escape')
    lines = open(script, encoding='utf-8').read().splitlines()
    expected = ['# gaugebench run ' + windows_path(module) + ' ' + windows_path(script),
                '# recorded by gaugebench view', 'simulation ../tables/mine.sim',
                'click 100 5', 'expect event none', 'expect help 0xA42F', 'expect cursor -1',
                'click 20 10', 'expect event 0x10106', 'expect help 0xA404', 'expect cursor 5',
                'expect lamp 0x6A on']
    check(lines[:len(expected)] == expected, f'the session recorded with a table reads {lines}, expected {expected}')
    code, out, err = gaugebench(exe, 'run', windows_path(module), windows_path(script))
    check(code == 0 and '7 passed, 0 failed' in out,
          f'run of the recorded script with its table: exit {code}: {out}{err}')
    empty = os.path.join(scratch, 'empty.sim')
    with open(empty, 'w') as out_file:
        out_file.write('# no rules\n')
    code, out, err = gaugebench(exe, 'run', windows_path(module), windows_path(script), '--simulation',
                                windows_path(empty))
    check(code == 1 and 'session.gbs:12: expected lamp 0x6A on, saw off' in out,
          f'an explicit --simulation does not win over the script\'s table: exit {code}: {out}{err}')
