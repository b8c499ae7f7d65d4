#!/usr/bin/env python3
"""gaugebench view met as a person meets it, under Xvfb: the window found by
its title, its screenshots compared pixel for pixel with what gaugebench draw
makes of the same state, synthetic clicks, held buttons and keys, the exit
code, a module's fault and the box that reports it, and no process left
behind.

  view_test.py single EXE DIST SCRATCH [SCREENSHOT.png] [--blinking MODULE.gau]
  view_test.py panel EXE DIST SCRATCH
  view_test.py unicode EXE DIST SCRATCH
  view_test.py faults EXE DIST SCRATCH FAULTY_MODULES_DIR
  view_test.py fault_beside EXE DIST SCRATCH FAULTY_MODULES_DIR
  view_test.py loop EXE DIST SCRATCH FAULTY_MODULES_DIR [SCREENSHOT.png]
  view_test.py record EXE DIST SCRATCH
  view_test.py simulation EXE DIST SCRATCH
--blinking adds the bench's test module whose lamp blinks by its callback alone, --ticking
the one whose readout ticks, --unread the one with elements of unread kinds.
Run it under xvfb-run with WINEPREFIX set."""
import os
import re
import shutil
import struct
import subprocess
import sys
import time

import pixels

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print('check failed: ' + message, file=sys.stderr)
    return ok


def windows_path(path):
    return 'Z:' + os.path.abspath(path)


def gaugebench(exe, *args):
    run = subprocess.run(['wine', exe, *args], capture_output=True, text=True, timeout=120)
    return run.returncode, run.stdout, run.stderr


def draw(exe, scratch, name, *args):
    out = os.path.join(scratch, name)
    code, _, err = gaugebench(exe, 'draw', *args, '-o', windows_path(out))
    return code, err, (pixels.read_png(out) if os.path.exists(out) else None)


def find_window(title, view):
    """The window's id once it shows (within 30 s), else None with what view said."""
    deadline = time.time() + 30
    while time.time() < deadline and view.poll() is None:
        # Only a mapped window can be captured; wine may hold hidden ones of the same name.
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', title],
                               capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.3)
    view.kill()
    out, err = view.communicate()
    print(f'no window titled {title!r}; view exited {view.returncode}: {out}{err}', file=sys.stderr)
    return None


def screenshot(window, path):
    """The window's pixels; a window still being mapped is tried again for a while."""
    deadline = time.time() + 10
    while True:
        shot = subprocess.run(['xwd', '-id', window, '-silent', '-out', path], timeout=20)
        if shot.returncode == 0 or time.time() > deadline:
            break
        time.sleep(0.3)
    if shot.returncode != 0:
        raise RuntimeError(f'xwd cannot capture window {window} (exit {shot.returncode})')
    return pixels.read_xwd(path)


def wait_for_picture(window, expected, scratch, name, seconds=15):
    """Polls screenshots until expected shows at the client's top-left; the last one."""
    deadline = time.time() + seconds
    while True:
        shot = screenshot(window, os.path.join(scratch, name + '.xwd'))
        if pixels.find(expected, shot, reach=0) == (0, 0) or time.time() > deadline:
            return shot
        time.sleep(0.3)


def differing(expected, shot, x=0, y=0, width=None, height=None):
    width = width or expected[0]
    height = height or expected[1]
    return sum(1 for j in range(y, y + height) for i in range(x, x + width)
               if shot[2][j][i] != expected[2][j][i])


def click(window, x, y):
    subprocess.run(['xdotool', 'mousemove', '--window', window, str(x), str(y), 'click', '1'],
                   check=True, timeout=20)


def press_key(window, key):
    subprocess.run(['xdotool', 'windowfocus', '--sync', window], timeout=20)
    subprocess.run(['xdotool', 'key', '--window', window, key], check=True, timeout=20)


def end_with_key(window, view, key, expected=0):
    try:
        press_key(window, key)
    except subprocess.CalledProcessError:
        check(False, f'{key}: the window is gone before the key')
    try:
        code = view.wait(timeout=30)
    except subprocess.TimeoutExpired:
        view.kill()
        code = None
    check(code == expected, f'{key}: view exits {code}, expected {expected}')


def in_our_prefix(pid):
    """True if the process runs in this test's own wine prefix."""
    try:
        environ = open(f'/proc/{pid}/environ', 'rb').read().split(b'\0')
    except OSError:
        return False
    return ('WINEPREFIX=' + os.environ.get('WINEPREFIX', '')).encode() in environ


def processes_left(exe):
    """This build's program still running in this test's wine prefix (other
    tests run the same program in theirs)."""
    deadline = time.time() + 10
    path = os.path.abspath(exe)
    forms = (path, 'Z:' + path, 'Z:' + path.replace('/', '\\'))
    while True:
        listing = subprocess.run(['ps', '-eo', 'pid=,args='], capture_output=True, text=True).stdout
        left = []
        for line in listing.splitlines():
            pid, _, args = line.strip().partition(' ')
            if any(args.strip().startswith(form) for form in forms) and in_our_prefix(pid):
                left.append(line.strip())
        if not left or time.time() > deadline:
            return left
        time.sleep(0.5)


def without_display(exe, module):
    """With no X server to open a window on, view says so and ends with exit 2."""
    quiet = {k: v for k, v in os.environ.items() if k != 'DISPLAY'}
    run = subprocess.run(['wine', exe, 'view', module], capture_output=True, text=True,
                         timeout=120, env=quiet)
    check(run.returncode == 2, f'view with no display exits {run.returncode}, expected 2')
    check('no window can be opened' in run.stderr and 'DISPLAY' in run.stderr,
          f'view with no display does not say why: {run.stderr!r}')


def readout_pictures(exe, scratch, module, variable, values):
    """What draw makes at scale 2 with the variable at each value, from one
    scripted run: value -> picture."""
    script = os.path.join(scratch, 'readouts.gbs')
    with open(script, 'w') as out:
        for value in values:
            out.write(f'set {variable} {value}\ndraw {windows_path(os.path.join(scratch, f"readout_{value}.png"))} --scale 2\n')
    code, _, err = gaugebench(exe, 'run', module, windows_path(script))
    check(code == 0, f'the readout pictures: run exits {code}: {err}')
    return {value: pixels.read_png(os.path.join(scratch, f'readout_{value}.png')) for value in values
            if os.path.exists(os.path.join(scratch, f'readout_{value}.png'))}


def shown_value(window, pictures, scratch, box):
    """The value whose picture the window shows in the box (x, y, width, height), or None."""
    shot = screenshot(window, os.path.join(scratch, 'held.xwd'))
    for value, picture in pictures.items():
        if differing(picture, shot, *box) == 0:
            return value
    return None


def steps_held(seconds):
    """The events a mark sends while held so long: one at once, one after
    400 ms, then one every 100 ms."""
    return 1 if seconds < 0.4 else 2 + int((seconds - 0.4) / 0.1)


def hold(window, x, y, seconds):
    """Holds the left button on the window's pixel for about `seconds`; how
    long it was held, as far as this side can tell."""
    subprocess.run(['xdotool', 'mousemove', '--window', window, str(x), str(y)], check=True, timeout=20)
    down = time.time()
    subprocess.run(['xdotool', 'mousedown', '1'], check=True, timeout=20)
    time.sleep(max(0.0, seconds - (time.time() - down)))
    up = time.time()
    subprocess.run(['xdotool', 'mouseup', '1'], check=True, timeout=20)
    return up - down


def check_hold(exe, module, window, scratch, heading):
    """The heading's plus mark held: a short hold steps once, a longer one
    again after 400 ms and then every 100 ms; the steps end with the hold."""
    box = (2 * 56, 2 * 2, 100, 38)  # the heading readout, at scale 2
    pictures = readout_pictures(exe, scratch, module, '0x6B', range(heading, heading + 30))
    for wanted in (0.2, 1.25):
        held = hold(window, 2 * 105, 2 * 33, wanted)
        time.sleep(0.5)
        seen = shown_value(window, pictures, scratch, box)
        steps = None if seen is None else seen - heading
        low, high = (1, 1) if held < 0.35 else (steps_held(held) - 2, steps_held(held) + 1)
        check(steps is not None and low <= steps <= high,
              f'held {held:.2f} s: the heading stepped {steps} times, expected {low} to {high}')
        time.sleep(0.5)
        after = shown_value(window, pictures, scratch, box)
        check(after == seen, f'held {held:.2f} s: the heading went on from {seen} to {after} after the release')
        heading = seen if seen is not None else heading
    return heading


def check_hold_sliding_off(exe, module, window, scratch, heading):
    """The plus mark pressed, then the pointer slid off it with the button
    still down: the mark's first step comes, and no more."""
    box = (2 * 56, 2 * 2, 100, 38)  # the heading readout, at scale 2
    pictures = readout_pictures(exe, scratch, module, '0x6B', range(heading, heading + 30))
    subprocess.run(['xdotool', 'mousemove', '--window', window, str(2 * 105), str(2 * 33)], check=True, timeout=20)
    subprocess.run(['xdotool', 'mousedown', '1'], check=True, timeout=20)
    try:
        time.sleep(0.15)
        subprocess.run(['xdotool', 'mousemove', '--window', window, str(2 * 130), str(2 * 45)], check=True,
                       timeout=20)
        time.sleep(1.5)
        slid = shown_value(window, pictures, scratch, box)
        time.sleep(0.6)
        later = shown_value(window, pictures, scratch, box)
    finally:
        subprocess.run(['xdotool', 'mouseup', '1'], check=True, timeout=20)
    steps = None if slid is None else slid - heading
    check(steps is not None and 1 <= steps <= 2 and later == slid,
          f'a hold slid off the plus mark: the heading stepped {steps} times, then showed {later} '
          f'(from {heading}); expected 1 or 2 steps, then none')
    return slid if slid is not None else heading


def single(exe, dist, scratch, keep_screenshot=None):
    module = windows_path(os.path.join(dist, 'taviron.AP_B.gau'))
    without_display(exe, module)
    code, err, start = draw(exe, scratch, 'start.png', module, '--scale', '2')
    code_after, err_after, after = draw(exe, scratch, 'after.png', module, '0x6A=1', '0x6B=1',
                                        '--scale', '2')
    if not check(start and after, f'draw fails: {err} {err_after}'):
        return
    view = subprocess.Popen(['wine', exe, 'view', module], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    window = find_window('taviron AP_B', view)
    if not check(window is not None, 'no window titled "taviron AP_B" appeared'):
        return
    shot = wait_for_picture(window, start, scratch, 'start')
    check(differing(start, shot) == 0,
          f'the window differs from draw at {differing(start, shot)} panel pixels before any click')
    click(window, 2 * 20, 2 * 10)     # the HDG button
    click(window, 2 * 105, 2 * 33)    # the heading plus mark
    subprocess.run(['xdotool', 'mousemove', '--window', window, str(2 * 105), str(2 * 33)])
    shot = wait_for_picture(window, after, scratch, 'after')
    lamp = differing(after, shot, 2 * 2, 2 * 3, 64, 32)
    heading = differing(after, shot, 2 * 56, 2 * 2, 100, 38)
    course = differing(start, shot, 2 * 56, 2 * 52, 100, 38)
    check(lamp == 0, f'HDG lamp: {lamp} pixels differ from draw with 0x6A=1')
    check(heading == 0, f'heading readout: {heading} pixels differ from draw with 0x6B=1')
    check(course == 0, f'course readout: {course} pixels changed')
    check(differing(after, shot) == 0,
          f'after the clicks the window differs from draw at {differing(after, shot)} pixels')
    if keep_screenshot:
        pixels.write_png(keep_screenshot, shot)
    heading = check_hold(exe, module, window, scratch, 1)
    check_hold_sliding_off(exe, module, window, scratch, heading)
    end_with_key(window, view, 'alt+F4')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def ticking(exe, module, scratch):
    """A readout whose formatter alone changes its text, every value and
    record unchanged: the window must show it in turn with and without its
    digit, one of the two as draw shows the gauge."""
    code, err, drawn = draw(exe, scratch, 'ticking.png', module, '--scale', '4')
    if not check(drawn, f'draw of the ticking readout fails ({code}): {err}'):
        return
    view = subprocess.Popen(['wine', exe, 'view', module, '--scale', '4'], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    window = find_window('bench test gauge', view)
    if not check(window is not None, 'no window titled "bench test gauge" appeared'):
        return
    seen, changes, last = [], 0, None
    deadline = time.time() + 15
    while changes < 4 and time.time() < deadline:
        shot = pixels.crop(screenshot(window, os.path.join(scratch, 'ticking.xwd')), 0, 0, drawn[0], drawn[1])
        if shot != last and shot == pixels.crop(screenshot(window, os.path.join(scratch, 'ticking.xwd')),
                                                0, 0, drawn[0], drawn[1]):
            # the same picture twice in a row: not a capture halfway through a repaint;
            # before its first picture (draw's) the window is still blank
            if last is None and shot != drawn:
                continue
            changes += last is not None
            last = shot
            if shot not in seen:
                seen.append(shot)
    check(changes >= 4 and len(seen) == 2 and drawn in seen,
          f'the readout whose text changes by itself: {changes} changes of the window in 15 s among '
          f'{len(seen)} pictures (draw\'s among them: {drawn in seen}); expected two pictures in turn')
    end_with_key(window, view, 'Escape')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def blinking(exe, module, scratch):
    """A lamp that its callback alone switches on and off, every value
    unchanged: the window must show it lit and unlit in turn, each time as
    draw shows the gauge with the lamp's red picture or without it."""
    code, err, unlit = draw(exe, scratch, 'blinking.png', module, '--scale', '4')
    if not check(unlit, f'draw of the blinking lamp fails ({code}): {err}'):
        return
    lit = (unlit[0], unlit[1], [[0xFF0000 if x < 8 and y < 8 else p for x, p in enumerate(row)]
                                for y, row in enumerate(unlit[2])])
    view = subprocess.Popen(['wine', exe, 'view', module, '--scale', '4'], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    window = find_window('bench test gauge', view)
    if not check(window is not None, 'no window titled "bench test gauge" appeared'):
        return
    # Lit for half a second in every second: within 15 s the window must
    # change at least three times, and show nothing else.
    states, other = [], 0
    deadline = time.time() + 15
    while len(states) < 4 and time.time() < deadline:
        shot = pixels.crop(screenshot(window, os.path.join(scratch, 'blinking.xwd')), 0, 0,
                           unlit[0], unlit[1])
        state = 'lit' if shot == lit else 'unlit' if shot == unlit else None
        if state is None and states:
            # A capture can meet the window halfway through a repaint, and
            # before its first picture it is black: a wrong picture is one
            # that shows after the first right one and again at the next capture.
            again = pixels.crop(screenshot(window, os.path.join(scratch, 'blinking.xwd')), 0, 0,
                                unlit[0], unlit[1])
            other += again == shot
        if state and (not states or states[-1] != state):
            states.append(state)
    check(len(states) >= 4, f'the lamp that blinks by its callback alone shows {states} in 15 s, '
                            'expected it lit and unlit in turn')
    check(other == 0, f'{other} screenshots of the blinking lamp were neither lit nor unlit as draw shows it')
    end_with_key(window, view, 'Escape')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def write_bitmap(path, width, height):
    """A 24-bit checked background, as a panel's window bitmap."""
    stride = (width * 3 + 3) & ~3
    rows = b''
    for y in range(height - 1, -1, -1):
        row = b''.join(bytes((40 + (x // 8) % 2 * 20, 50, 60 + (y // 8) % 2 * 20)) for x in range(width))
        rows += row + b'\0' * (stride - len(row))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header + info + rows)


def resized(picture, width, height):
    """A gauge's own drawing at width x height, each pixel from the nearest
    source pixel (its centre's): what a panel shows at the gauge's place."""
    w, h, rows = picture
    return width, height, [[rows[(2 * y + 1) * h // (2 * height)][(2 * x + 1) * w // (2 * width)]
                            for x in range(width)] for y in range(height)]


# The panel window's title, as [Window Titles] gives it (the section and its
# key written here in another case), in more than ASCII.
PANEL_TITLE = 'Pilote automatique – cabine é'
OUTLINE = 0xFFC800   # the outline and label of a gauge that cannot be shown


def panel(exe, dist, scratch):
    """taviron.AP_B at its own size and taviron.AP_A at width 200 (200 x 50)
    on a bitmap; lines naming a missing module without a size and a line that
    cannot be read; another maker's gauge with a size, shown as an outline."""
    write_bitmap(os.path.join(scratch, 'panel.bmp'), 560, 120)
    config = os.path.join(scratch, 'panel.cfg')
    with open(config, 'w', encoding='utf-8') as out:
        out.write('[window TITLES]\nwINDOW00=' + PANEL_TITLE + '\n\n'
                  '[Window00]\nfile=panel.bmp\n'
                  'gauge00=taviron.AP_B, 10, 10\n'                 # line 6: its own size
                  'gauge01=taviron.AP_A, 220, 20, 200\n'           # line 7: 200 x 50
                  'gauge02=taviron.missing, 0, 0, 100\n'           # line 8
                  'gauge03=taviron.AP_B, ten, 10, 192\n'           # line 9
                  'gauge04=Cessna.Attitude, 440, 20, 100, 80\n')   # line 10: an outline
    layout = ['--panel', windows_path(config), '--gauges', windows_path(dist)]
    code, err, canvas = draw(exe, scratch, 'panel.png', *layout, '0x6B=45', '0x74=250')
    check(code == 2, f'draw --panel with three bad lines exits {code}, expected 2')
    check(all(f'panel.cfg:{n}:' in err for n in (8, 9, 10)) and
          not any(f'panel.cfg:{n}:' in err for n in (6, 7)),
          f'draw --panel names the bad lines 8, 9 and 10 only: {err!r}')
    _, _, heading = draw(exe, scratch, 'b.png', windows_path(os.path.join(dist, 'taviron.AP_B.gau')), '0x6B=45')
    _, _, mode = draw(exe, scratch, 'a.png', windows_path(os.path.join(dist, 'taviron.AP_A.gau')), '0x74=250')
    background = pixels.read_bmp24(os.path.join(scratch, 'panel.bmp'))
    if not check(canvas and heading and mode, 'a drawing failed'):
        return
    check(canvas[0] == 560 and canvas[1] == 120, f'the panel is {canvas[0]} x {canvas[1]}, expected 560 x 120')
    placed = [(heading, 10, 10), (resized(mode, 200, 50), 220, 20)]
    left, top, right, bottom = 440, 20, 540, 100
    wrong = label = 0
    for y in range(canvas[1]):
        for x in range(canvas[0]):
            expected, seen = background[2][y][x], canvas[2][y][x]
            if left <= x < right and top <= y < bottom:
                if x in (left, right - 1) or y in (top, bottom - 1):
                    expected = OUTLINE
                elif seen == OUTLINE:
                    expected = OUTLINE
                    label += 1
            for gauge, gx, gy in placed:
                if gx <= x < gx + gauge[0] and gy <= y < gy + gauge[1]:
                    expected = gauge[2][y - gy][x - gx]
            wrong += seen != expected
    check(wrong == 0, f'draw --panel: {wrong} pixels are not the background with both gauges and '
          'the outline at their places')
    check(label > 20, f'the outline of Cessna.Attitude carries no label ({label} pixels)')

    _, _, lit = draw(exe, scratch, 'panel_lit.png', *layout, '0x6B=45', '0x74=250', '0x71=1')
    view = subprocess.Popen(['wine', exe, 'view', *layout, '--scale', '1', '0x6B=45', '0x74=250'],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window('Pilote automatique', view)
    if not check(window is not None, f'no window titled {PANEL_TITLE!r} appeared'):
        return
    name = subprocess.run(['xdotool', 'getwindowname', window], capture_output=True, timeout=20).stdout
    expected_name = (PANEL_TITLE + ' - panel.bmp\n').encode('utf-8')
    check(name == expected_name, f'the window is titled {name!r}, expected {expected_name!r}')
    shot = wait_for_picture(window, canvas, scratch, 'panel_view')
    check(differing(canvas, shot) == 0,
          f'view --panel differs from draw --panel at {differing(canvas, shot)} pixels')
    # The BC button, at gauge pixels 281 to 318 of 319, lies at 176 to 199 of
    # the 200 shown; taken as the gauge's own pixel, 190 would meet no button.
    click(window, 220 + 190, 20 + 6)
    shot = wait_for_picture(window, lit, scratch, 'panel_view_lit')
    check(differing(lit, shot) == 0,
          f'after a click on BC the window differs from draw --panel 0x71=1 at {differing(lit, shot)} pixels')
    end_with_key(window, view, 'Escape', expected=2)
    _, err = view.communicate()
    check(all(f'panel.cfg:{n}:' in err for n in (8, 9, 10)), f'view --panel names the bad lines: {err!r}')
    left_behind = processes_left(exe)
    check(not left_behind, 'processes left behind: ' + '; '.join(left_behind))


def unicode_folders(exe, dist, scratch):
    """view of a module under folders named in Japanese, Cyrillic and with
    accents, started in that folder: the panel as draw draws it, a click, and
    F2, which saves the picture there and names it on standard output,
    relative to that folder."""
    folder = os.path.join(scratch, '\u30d1\u30cd\u30eb', '\u041a\u0430\u0431\u0438\u043d\u0430', 'Cockpit_\u00e9')
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(dist, 'taviron.AP_B.gau'), folder)
    saved = os.path.join(folder, 'taviron.AP_B-001.png')
    if os.path.exists(saved):
        os.remove(saved)
    module = windows_path(os.path.join(folder, 'taviron.AP_B.gau'))
    code, err, start = draw(exe, scratch, 'start.png', module, '--scale', '2')
    _, err_after, after = draw(exe, scratch, 'after.png', module, '0x6A=1', '--scale', '2')
    if not check(start and after, f'draw from the folder fails: {err} {err_after}'):
        return
    view = subprocess.Popen(['wine', exe, 'view', module], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, cwd=folder)
    window = find_window('taviron AP_B', view)
    if not check(window is not None, 'no window titled "taviron AP_B" appeared'):
        return
    shot = wait_for_picture(window, start, scratch, 'unicode_start')
    check(differing(start, shot) == 0,
          f'the window differs from draw at {differing(start, shot)} panel pixels')
    click(window, 2 * 20, 2 * 10)     # the HDG button
    shot = wait_for_picture(window, after, scratch, 'unicode_after')
    check(differing(after, shot) == 0,
          f'after a click on HDG the window differs from draw 0x6A=1 at {differing(after, shot)} pixels')
    subprocess.run(['xdotool', 'windowfocus', '--sync', window], timeout=20)
    subprocess.run(['xdotool', 'key', '--window', window, 'F2'], check=True, timeout=20)
    deadline = time.time() + 15
    while not os.path.exists(saved) and time.time() < deadline:
        time.sleep(0.3)
    end_with_key(window, view, 'Escape')
    out, err = view.communicate()
    # Saved in the current folder: named relative to it, as the user's system writes it.
    expected = b'saved taviron.AP_B-001.png\n'
    check(out == expected, f'F2 says {out!r}, expected {expected!r} ({err!r})')
    check(os.path.exists(saved) and pixels.read_png(saved) == after,
          f'{saved} is not the picture shown after the click')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


REPORT = 0x600000   # where a gauge in fault has its report


def report_shown(window, scratch, box, seconds=15):
    """True once most of the box (x, y, width, height) of the window shows
    the report's colour: the report stands where the picture was."""
    x, y, width, height = box
    deadline = time.time() + seconds
    while True:
        try:
            shot = screenshot(window, os.path.join(scratch, 'report.xwd'))
        except RuntimeError:
            return False  # the window is gone
        red = sum(1 for j in range(y, y + height) for i in range(x, x + width)
                  if shot[2][j][i] == REPORT)
        if red > width * height // 2 or time.time() > deadline:
            return red > width * height // 2
        time.sleep(0.3)


def still_shown(window):
    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '.'],
                           capture_output=True, text=True).stdout.split()
    return window in found


def fault_beside(exe, dist, fixtures, scratch):
    """Two modules in one view, one of which faults: the other's window
    still runs its gauge, and the view ends with exit code 1."""
    sound = windows_path(os.path.join(dist, 'taviron.AP_B.gau'))
    faulty = windows_path(os.path.join(fixtures, 'fault.late_fault.gau'))
    _, err, lit = draw(exe, scratch, 'beside_lit.png', sound, '0x6A=1', '--scale', '2')
    view = subprocess.Popen(['wine', exe, 'view', sound, faulty], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    window = find_window('taviron AP_B', view)
    broken = find_window('fault.late_fault.gau', view)
    if not check(window is not None and broken is not None and lit, f'no windows for the two modules ({err})'):
        return
    check(report_shown(broken, scratch, (0, 0, 16, 12)), 'the faulting module shows no report')
    click(window, 2 * 20, 2 * 10)
    shot = wait_for_picture(window, lit, scratch, 'beside')
    check(differing(lit, shot) == 0, 'beside a module in fault, HDG does not light its lamp')
    end_with_key(window, view, 'Escape', expected=1)
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def printed_log(exe, fixtures, scratch):
    """A module that prints as it loads: view keeps what it printed in a log
    beside the module file and names the log on standard error; nothing of
    it reaches view's standard output."""
    module = os.path.join(scratch, 'fault.prints_output.gau')
    shutil.copyfile(os.path.join(fixtures, 'fault.prints_output.gau'), module)
    log = module + '.printed.log'
    if os.path.exists(log):
        os.remove(log)
    view = subprocess.Popen(['wine', exe, 'view', windows_path(module)], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, GAUGEBENCH_TEST_PRINT='write'))
    window = find_window('fault.prints_output.gau', view)
    if not check(window is not None, 'no window for the module that prints'):
        view.kill()
        view.communicate()
        return
    end_with_key(window, view, 'Escape')
    out, err = view.communicate()
    try:
        with open(log, encoding='utf-8', errors='replace') as f:
            kept = f.read()
    except OSError:
        kept = ''
    check('"module line": "on standard output"' in kept and 'module line on standard error' in kept,
          f'the log {log} holds {kept!r}')
    check('printed; what it prints is kept in ' in err and err.rstrip().endswith('.printed.log')
          and 'module line' not in out, f'view says {err!r} on standard error, {out!r} on standard output')


# A module that breaks a rule or faults: its file, then what the report says.
FAULT_CASES = [
    ('fault.forbidden_in_draw.gau',
     ': GaugeHeader.draw at 0x', ' called PanelServices entry 30, which no module may call'),
    ('fault.forbidden_in_late_update.gau',
     ': GaugeHeader.update at 0x', ' called PanelServices entry 30, which no module may call'),
    ('fault.late_fault.gau',
     ': element 1 (child 1 of the root): the 40th call of its callback at 0x',
     ' faulted: access violation reading 0x00000000'),
    ('fault.ends_process.gau', ': ', ' ended the process with exit code'),
]
# A call that hangs, ended by the child's watchdog, and one that stops the
# watchdog too, ended by the tool; and a thread the lamp started, which
# faults 200 ms later, whatever the view runs then.
HANG_CASES = [
    ('fault.readout_loops.gau', ': element 2 (child 2 of the root): its callback at 0x', ' did not return within 1 s'),
    ('fault.watchdog_blocked.gau', ': element 1 (child 1 of the root): its callback at 0x', ' did not return within 1 s'),
    ('fault.thread_faults_later.gau',
     ': a thread that element 1 (child 1 of the root): its callback at 0x',
     ' faulted: access violation writing 0x00000000'),
]


def faults(exe, fixtures, scratch, cases):
    """A module that breaks a rule or faults in the middle of a live view:
    its report where its picture was and on standard error, the window
    stays and shows no box; once it is closed, exit code 1 and nothing left
    running."""
    for name, call, happened in cases:
        module = windows_path(os.path.join(fixtures, name))
        errors = open(os.path.join(scratch, name + '.err'), 'w+')
        view = subprocess.Popen(['wine', exe, 'view', module, '--scale', '8', '--time-limit', '1'],
                                stdout=subprocess.PIPE, stderr=errors, text=True)
        window = find_window(name, view)
        if not check(window is not None, f'{name}: no window appeared'):
            continue
        check(report_shown(window, scratch, (0, 0, 64, 48)),
              f'{name}: the window does not show the report where the picture was')
        time.sleep(1)
        boxes = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^gaugebench$'],
                               capture_output=True, text=True).stdout.split()
        check(not boxes, f'{name}: a message box shows')
        check(view.poll() is None and still_shown(window), f'{name}: the window went with the fault')
        end_with_key(window, view, 'Escape', expected=1)
        view.communicate()
        errors.seek(0)
        err = errors.read()
        check(module + call in err and happened in err, f'{name}: the report is not on standard error: {err!r}')
        left = processes_left(exe)
        check(not left, f'{name}: processes left behind: ' + '; '.join(left))
        for line in left:
            subprocess.run(['kill', '-9', line.split()[0]])


def wait_for_line(path, pattern, seconds=20):
    """The first match of the pattern in the file as it grows, else None."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        with open(path) as f:
            found = re.search(pattern, f.read())
        if found:
            return found
        time.sleep(0.3)
    return None


def resources(exe, fixtures, scratch):
    """view --stats: the window's process, then each module's child, what it
    holds and what the module's frames added; GDI objects that grow frame
    after frame are warned of on standard error, with the growth per frame;
    a module past the 10,000 a process may hold shows its report where its
    picture was, and the view ends with exit code 1."""
    leaking, sound, past = (windows_path(os.path.join(fixtures, f'fault.{name}.gau'))
                            for name in ('leaks_pens', 'resources_returned', 'pens_past_limit'))
    out_path, err_path = os.path.join(scratch, 'stats.out'), os.path.join(scratch, 'stats.err')
    with open(out_path, 'w') as out, open(err_path, 'w') as err:
        view = subprocess.Popen(['wine', exe, 'view', leaking, sound, past, '--stats', '1'],
                                stdout=out, stderr=err, text=True)
    window = find_window('fault.leaks_pens.gau', view)
    if not check(window is not None, 'resources: no window appeared'):
        return
    counts = r': its child after ([\d,]+) frames: [\d,]+ GDI objects, [\d,]+ USER objects, [\d,]+ handles, ' \
             r'[\d,]+ KB of memory; its frames added ([\d,]+) GDI objects'
    leaked = wait_for_line(out_path, re.escape(leaking) + counts)
    kept = wait_for_line(out_path, re.escape(sound) + counts)
    check(wait_for_line(out_path, r"after \d+ s: \d+ timer ticks; the window's process: \d+ GDI objects"),
          'view --stats: no line of the window\'s process')
    number = lambda text: int(text.replace(',', ''))
    if check(leaked is not None, f'view --stats: no counts of {leaking}: {open(out_path).read()!r}'):
        frames, added = number(leaked.group(1)), number(leaked.group(2))
        check(frames > 0 and added == 3 * frames, f'{leaking}: {added} GDI objects added after {frames} frames')
    if check(kept is not None, f'view --stats: no counts of {sound}'):
        check(number(kept.group(2)) <= 1, f'{sound}: its frames added {kept.group(2)} GDI objects')
    check(wait_for_line(err_path, re.escape(leaking) +
                        r': warning: gdi-objects-grow: 3 GDI objects more each frame, [\d,]+ after [\d,]+ frames'),
          f'no growth warning on standard error: {open(err_path).read()!r}')
    check(wait_for_line(err_path, re.escape(past) + r': 10,500 GDI objects held after 21 frames, past the 10,000 '
                        r'a process may hold \[gdi-objects-limit\]'),
          f'no limit error on standard error: {open(err_path).read()!r}')
    check(not re.search(re.escape(sound) + r': warning', open(err_path).read()), f'{sound} is warned of')
    end_with_key(window, view, 'Escape', expected=1)
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


HDG_EVENT = 0x10106    # taviron.AP_B's HDG button; its table toggles 0x6A
LVL_EVENT = 0x100BF    # the LVL button's; its table toggles 0x68


def changed_build(dist, scratch):
    """taviron.AP_B rebuilt with one change: the HDG button sends LVL's event."""
    data = open(os.path.join(dist, 'taviron.AP_B.gau'), 'rb').read()
    old, new = struct.pack('<I', HDG_EVENT), struct.pack('<I', LVL_EVENT)
    check(data.count(old) == 1, 'the HDG event is not once in taviron.AP_B.gau')
    path = os.path.join(scratch, 'changed.gau')
    with open(path, 'wb') as out:
        out.write(data.replace(old, new))
    return path


def wait_in_file(path, text, seconds=15):
    """The file's text once it holds `text` (within the time), else what it holds."""
    deadline = time.time() + seconds
    while True:
        seen = open(path, encoding='utf-8', errors='replace').read()
        if text in seen or time.time() > deadline:
            return seen
        time.sleep(0.2)


def overwrite(path, data, pause=0.0):
    """Writes the file in place as a build does; with a pause, half of it first."""
    with open(path, 'r+b' if os.path.exists(path) else 'wb') as out:
        out.truncate(0)
        if pause:
            out.write(data[:len(data) // 2])
            out.flush()
            time.sleep(pause)
        out.write(data[len(data) // 2:] if pause else data)


def loop(exe, dist, fixtures, scratch, keep_screenshot=None):
    """The author's loop: a running view takes each new build of the file it
    shows, in the same window with the same values; a build that faults is
    reported where the picture was and the next good one shown after it; a
    file overwritten while shown, slowly or left incomplete."""
    original = open(os.path.join(dist, 'taviron.AP_B.gau'), 'rb').read()
    changed = open(changed_build(dist, scratch), 'rb').read()
    faulty = open(os.path.join(fixtures, 'fault.late_fault.gau'), 'rb').read()
    live = os.path.join(scratch, 'live.gau')
    overwrite(live, original)
    table = windows_path(os.path.join(dist, 'simulations', 'taviron.AP_B.sim'))
    module = windows_path(live)
    pictures = {}
    for name, values in (('lit', ['0x6A=1']), ('both', ['0x6A=1', '0x68=1'])):
        _, err, pictures[name] = draw(exe, scratch, name + '.png', windows_path(os.path.join(dist, 'taviron.AP_B.gau')),
                                      *values, '--scale', '2')
        check(pictures[name], f'draw {values}: {err}')
    errors_path = os.path.join(scratch, 'loop.err')
    errors = open(errors_path, 'w')
    view = subprocess.Popen(['wine', exe, 'view', module, '--simulation', table], stdout=subprocess.PIPE,
                            stderr=errors)
    window = find_window('taviron AP_B', view)
    if not check(window is not None, 'no window for live.gau'):
        return
    click(window, 2 * 20, 2 * 10)     # HDG: 0x6A on
    shot = wait_for_picture(window, pictures['lit'], scratch, 'loop_lit')
    check(differing(pictures['lit'], shot) == 0, 'HDG does not light its lamp in build 1')

    # Build 2, in the same window, 0x6A still on; its HDG button lights LVL.
    overwrite(live, changed)
    seen = wait_in_file(errors_path, 'live.gau: build 2 shown')
    check('live.gau: build 2 shown' in seen, f'no "build 2 shown" on standard error: {seen!r}')
    check(still_shown(window), 'the window of build 1 went with the reload')
    shot = wait_for_picture(window, pictures['lit'], scratch, 'loop_build2')
    check(differing(pictures['lit'], shot) == 0, 'build 2 does not show the value 0x6A=1 of build 1')
    click(window, 2 * 20, 2 * 10)
    shot = wait_for_picture(window, pictures['both'], scratch, 'loop_build2_click')
    check(differing(pictures['both'], shot) == 0, 'in build 2 HDG does not light LVL: the old build runs')

    # Build 3 faults at its 40th frame: its report where the picture was.
    overwrite(live, faulty)
    check(report_shown(window, scratch, (0, 0, 384, 180), seconds=20), 'the faulting build 3 shows no report')
    seen = wait_in_file(errors_path, 'faulted')
    if keep_screenshot:
        time.sleep(0.5)
        pixels.write_png(keep_screenshot, screenshot(window, os.path.join(scratch, 'report_kept.xwd')))
    check(module + ': element 1 (child 1 of the root): the 40th call of its callback at 0x' in seen and
          'faulted: access violation' in seen, f'build 3\'s fault is not on standard error: {seen!r}')
    check(view.poll() is None and still_shown(window), 'the window went with the fault of build 3')

    # Build 4, written in two halves half a second apart: taken whole, with
    # the values of build 2.
    overwrite(live, original, pause=0.5)
    seen = wait_in_file(errors_path, 'live.gau: build 4 shown')
    check('live.gau: build 4 shown' in seen, f'no "build 4 shown" after the fault: {seen!r}')
    check('incomplete' not in seen and 'ends at byte' not in seen,
          f'a file written in two halves was taken half-written: {seen!r}')
    # Taken once: a build seen whole while its stamp was still the half's is
    # taken again at the next looks.
    seen = wait_in_file(errors_path, 'live.gau: build 5', seconds=0.6)
    check('live.gau: build 5' not in seen, f'a file written in two halves was taken twice: {seen!r}')
    shot = wait_for_picture(window, pictures['both'], scratch, 'loop_build4')
    check(differing(pictures['both'], shot) == 0, 'build 4 does not show the values kept from build 2')

    # Half a file left so for 3 s: reported as incomplete, then the whole build shown.
    with open(live, 'r+b') as out:
        out.truncate(0)
        out.write(original[:len(original) // 2])
    seen = wait_in_file(errors_path, 'stayed so for 2 s', seconds=10)
    check(module + ': the file ends at byte ' in seen and 'stayed so for 2 s' in seen,
          f'a file left incomplete is not reported: {seen!r}')
    check(report_shown(window, scratch, (0, 0, 384, 180)), 'the incomplete build shows no report in the window')
    overwrite(live, original)
    seen = wait_in_file(errors_path, 'live.gau: build 6 shown')
    check('live.gau: build 6 shown' in seen, f'no "build 6 shown" after the incomplete file: {seen!r}')
    shot = wait_for_picture(window, pictures['both'], scratch, 'loop_build6')
    check(differing(pictures['both'], shot) == 0, 'build 6 does not show the kept values')
    end_with_key(window, view, 'Escape', expected=0)
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))
    temp = os.path.join(os.environ['WINEPREFIX'], 'drive_c', 'users')
    left_copies = [os.path.join(root, name) for root, _, files in os.walk(temp) for name in files
                   if 'gaugebench-copies' in root and name == 'live.gau']
    check(not left_copies, f'private copies left behind: {left_copies}')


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


def simulation(exe, dist, scratch):
    """view --simulation: a table of the author's for one module, a table per
    module name and a folder on a panel, a table read again when it changes,
    --no-watch, and a table that cannot be used."""
    module = windows_path(os.path.join(dist, 'taviron.AP_B.gau'))
    mine = os.path.join(scratch, 'mine.sim')
    with open(mine, 'w') as out:
        out.write('0x10106 toggle 0x68    # HDG lights LVL\n')
    _, err, lvl = draw(exe, scratch, 'lvl.png', module, '0x68=1', '--scale', '2')
    _, err2, both = draw(exe, scratch, 'both.png', module, '0x68=1', '0x6A=1', '--scale', '2')
    if not check(lvl and both, f'draw fails: {err} {err2}'):
        return
    errors_path = os.path.join(scratch, 'simulation.err')
    view = subprocess.Popen(['wine', exe, 'view', module, '--simulation', windows_path(mine)],
                            stdout=subprocess.PIPE, stderr=open(errors_path, 'w'))
    window = find_window('taviron AP_B', view)
    if not check(window is not None, 'no window for view --simulation'):
        return
    click(window, 2 * 20, 2 * 10)
    shot = wait_for_picture(window, lvl, scratch, 'simulation_lvl')
    check(differing(lvl, shot) == 0, 'with --simulation mine.sim HDG does not light LVL')
    # The table rewritten while shown: HDG now toggles 0x6A as well.
    with open(mine, 'w') as out:
        out.write('0x10106 toggle 0x6A\n')
    seen = wait_in_file(errors_path, 'read again')
    check('mine.sim: read again' in seen, f'the changed table is not read again: {seen!r}')
    click(window, 2 * 20, 2 * 10)
    shot = wait_for_picture(window, both, scratch, 'simulation_both')
    check(differing(both, shot) == 0, 'after the table changed HDG does not follow its new rule')
    end_with_key(window, view, 'Escape')

    # A panel: NAME=TABLE for taviron.AP_B, a folder for the rest.
    folder = os.path.join(scratch, 'tables')
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(dist, 'simulations', 'taviron.AP_A.sim'), folder)
    config = os.path.join(scratch, 'two.cfg')
    with open(config, 'w') as out:
        out.write('[Window00]\ngauge00=taviron.AP_B, 0, 0\n')
    _, err, panel_lvl = draw(exe, scratch, 'panel_lvl.png', '--panel', windows_path(config), '--gauges',
                             windows_path(dist), '0x68=1')
    with open(mine, 'w') as out:
        out.write('0x10106 toggle 0x68\n')
    view = subprocess.Popen(['wine', exe, 'view', '--panel', windows_path(config), '--gauges', windows_path(dist),
                             '--scale', '1', '--simulation', 'taviron.AP_B=' + windows_path(mine),
                             '--simulation', windows_path(folder)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window('Window00', view)
    if check(window is not None and panel_lvl, f'no window for the panel with two tables ({err})'):
        click(window, 20, 10)
        shot = wait_for_picture(window, panel_lvl, scratch, 'panel_simulation')
        check(differing(panel_lvl, shot) == 0, 'on the panel --simulation taviron.AP_B=mine.sim is not used')
        end_with_key(window, view, 'Escape')

    # --no-watch: a new build of the file is not taken.
    live = os.path.join(scratch, 'still.gau')
    shutil.copy(os.path.join(dist, 'taviron.AP_B.gau'), live)
    errors_path = os.path.join(scratch, 'no_watch.err')
    view = subprocess.Popen(['wine', exe, 'view', windows_path(live), '--no-watch'],
                            stdout=subprocess.PIPE, stderr=open(errors_path, 'w'))
    window = find_window('taviron AP_B', view)
    if check(window is not None, 'no window for --no-watch'):
        shutil.copy(changed_build(dist, scratch), live)
        time.sleep(3)
        seen = open(errors_path).read()
        check('build 2' not in seen, f'--no-watch took a new build: {seen!r}')
        end_with_key(window, view, 'Escape')

    # Tables that cannot be used end the command before a window opens.
    bad = os.path.join(scratch, 'bad.sim')
    with open(bad, 'w') as out:
        out.write('0x10106 toggle 0x6A\n0x10107 jump 0x6A\n')
    for option, value, words in (
            ('--simulation', windows_path(bad), 'bad.sim:2: '),
            ('--simulation', windows_path(os.path.join(scratch, 'none.sim')),
             'none.sim: cannot read the file: there is no such file'),
            ('--simulation', 'taviron.AP_B=' + windows_path(bad), 'bad.sim:2: '),
            # A script that cannot be written ends it too.
            ('--record', windows_path(os.path.join(scratch, 'no such folder', 'x.gbs')),
             'x.gbs: cannot write the file: ')):
        code, _, err = gaugebench(exe, 'view', module, option, value)
        check(code == 2 and words in err, f'view {option} {value}: exit {code}, {err!r}; expected 2 and {words!r}')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def panel_loop(exe, dist, scratch):
    """view --panel follows its panel file and bitmap: a new bitmap and a
    gauge moved are shown in the same window with the values kept, and a
    panel that became whole again ends the view with exit code 0."""
    config = os.path.join(scratch, 'panel.cfg')
    bitmap = os.path.join(scratch, 'panel.bmp')
    write_bitmap(bitmap, 300, 120)
    def write_config(x, extra=''):
        with open(config, 'w') as out:
            out.write(f'[Window00]\nfile=panel.bmp\ngauge00=taviron.AP_B, {x}, 10\n' + extra)
    write_config(10, 'gauge01=taviron.missing, 0, 0\n')
    layout = ['--panel', windows_path(config), '--gauges', windows_path(dist)]
    errors_path = os.path.join(scratch, 'panel_loop.err')
    view = subprocess.Popen(['wine', exe, 'view', *layout, '--scale', '1'], stdout=subprocess.PIPE,
                            stderr=open(errors_path, 'w'))
    window = find_window('Window00', view)
    if not check(window is not None, 'no window for the followed panel'):
        return
    click(window, 10 + 20, 10 + 10)     # HDG: 0x6A on
    # The gauge moved, the line that could not be used gone.
    write_config(60)
    seen = wait_in_file(errors_path, 'panel.cfg: read again')
    check('panel.cfg: read again' in seen, f'the changed panel file is not read again: {seen!r}')
    _, err, moved = draw(exe, scratch, 'moved.png', *layout, '0x6A=1')
    if check(moved, f'draw --panel fails: {err}'):
        shot = wait_for_picture(window, moved, scratch, 'panel_moved')
        check(differing(moved, shot) == 0, 'the moved gauge is not shown as draw --panel shows it, HDG lit')
    # A new bitmap, of another size.
    write_bitmap(bitmap, 320, 140)
    time.sleep(0.5)
    _, err, rebuilt = draw(exe, scratch, 'rebitmapped.png', *layout, '0x6A=1')
    if check(rebuilt, f'draw --panel fails: {err}'):
        shot = wait_for_picture(window, rebuilt, scratch, 'panel_rebitmapped')
        check(differing(rebuilt, shot) == 0, 'the new bitmap is not shown')
    check(still_shown(window), 'the window went with the panel\'s change')
    end_with_key(window, view, 'Escape', expected=0)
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


def one_gauge_two_windows(exe, dist, scratch):
    """A gauge placed in two windows is one gauge: a click in either window
    reaches it, and both windows show its one state."""
    config = os.path.join(scratch, 'two_windows.cfg')
    with open(config, 'w') as out:
        out.write('[Window00]\ngauge00=taviron.AP_B, 0, 0\n\n[Window01]\ngauge00=taviron.AP_B, 0, 0\n')
    module = windows_path(os.path.join(dist, 'taviron.AP_B.gau'))
    _, err, unlit = draw(exe, scratch, 'unlit.png', module)
    _, err2, lit = draw(exe, scratch, 'lit.png', module, '0x6A=1')
    view = subprocess.Popen(['wine', exe, 'view', '--panel', windows_path(config), '--gauges', windows_path(dist),
                             '--scale', '1'], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    first = find_window('^Window00$', view)
    second = find_window('^Window01$', view)
    if not check(first and second and unlit and lit, f'no two windows for one gauge ({err} {err2})'):
        return
    click(first, 20, 10)
    for window, name in ((first, 'the first'), (second, 'the second')):
        shot = wait_for_picture(window, lit, scratch, 'two_windows_lit')
        check(differing(lit, shot) == 0, f'after a click in the first window {name} does not show HDG lit')
    click(second, 20, 10)
    for window, name in ((first, 'the first'), (second, 'the second')):
        shot = wait_for_picture(window, unlit, scratch, 'two_windows_unlit')
        check(differing(unlit, shot) == 0, f'after a click in the second window {name} does not show HDG unlit')
    end_with_key(first, view, 'Escape')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def shared_simulation(exe, dist, scratch):
    """Two modules of one view share one simulation: a click in one module's
    window changes a variable that the other module reads as well."""
    first, second = os.path.join(scratch, 'first.gau'), os.path.join(scratch, 'second.gau')
    for path in (first, second):
        shutil.copy(os.path.join(dist, 'taviron.AP_B.gau'), path)
    table = windows_path(os.path.join(dist, 'simulations', 'taviron.AP_B.sim'))
    _, err, lit = draw(exe, scratch, 'shared_lit.png', windows_path(first), '0x6A=1', '--scale', '2')
    view = subprocess.Popen(['wine', exe, 'view', windows_path(first), windows_path(second), '--simulation', table],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    one = find_window('first.gau', view)
    other = find_window('second.gau', view)
    if not check(one and other and lit, f'no windows for two modules ({err})'):
        return
    click(one, 2 * 20, 2 * 10)
    shot = wait_for_picture(other, lit, scratch, 'shared')
    check(differing(lit, shot) == 0, 'a click on HDG of first.gau does not light the lamp of second.gau, '
          'which reads the same variable')
    end_with_key(one, view, 'Escape')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def unread_outlined(exe, module, scratch):
    """Elements of kinds the bench does not read: the window shows them as
    draw does, each bitmap outlined in amber and labelled with its kind."""
    code, err, drawn = draw(exe, scratch, 'unread.png', module, '--scale', '4')
    if not check(drawn, f'draw of the unread kinds fails ({code}): {err}'):
        return
    corners = [drawn[2][4 * y][4 * x] for x, y in ((4, 4), (35, 19), (4, 24))]
    check(corners == [OUTLINE] * 3, f'draw of the unread kinds: outline corners {corners}')
    view = subprocess.Popen(['wine', exe, 'view', module, '--scale', '4'], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    window = find_window('bench test gauge', view)
    if not check(window is not None, 'no window titled "bench test gauge" appeared for the unread kinds'):
        return
    shot = wait_for_picture(window, drawn, scratch, 'unread')
    check(differing(drawn, shot) == 0,
          f'the window of the unread kinds differs from draw at {differing(drawn, shot)} pixels')
    end_with_key(window, view, 'Escape')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def main():
    args = sys.argv[1:]
    blinking_module = ticking_module = unread_module = None
    if '--unread' in args:
        at = args.index('--unread')
        unread_module = windows_path(args[at + 1])
        del args[at:at + 2]
    if '--blinking' in args:
        at = args.index('--blinking')
        blinking_module = windows_path(args[at + 1])
        del args[at:at + 2]
    if '--ticking' in args:
        at = args.index('--ticking')
        ticking_module = windows_path(args[at + 1])
        del args[at:at + 2]
    kind, exe, dist, scratch = args[:4]
    os.makedirs(scratch, exist_ok=True)
    if kind == 'single':
        single(exe, dist, scratch, args[4] if len(args) > 4 else None)
    elif kind == 'animation':
        if not check(blinking_module and ticking_module, 'animation: --blinking and --ticking are needed'):
            return 1
        blinking(exe, blinking_module, scratch)
        ticking(exe, ticking_module, scratch)
        if check(unread_module, 'animation: --unread is needed'):
            unread_outlined(exe, unread_module, scratch)
    elif kind == 'faults':
        faults(exe, args[4], scratch, FAULT_CASES)
    elif kind == 'hangs':
        faults(exe, args[4], scratch, HANG_CASES)
    elif kind == 'fault_beside':
        fault_beside(exe, dist, args[4], scratch)
        printed_log(exe, args[4], scratch)
    elif kind == 'loop':
        loop(exe, dist, args[4], scratch, args[5] if len(args) > 5 else None)
    elif kind == 'record':
        record(exe, dist, scratch)
        panel_session(exe, dist, scratch)
    elif kind == 'simulation':
        simulation(exe, dist, scratch)
    elif kind == 'panel_loop':
        panel_loop(exe, dist, scratch)
        one_gauge_two_windows(exe, dist, scratch)
        shared_simulation(exe, dist, scratch)
    elif kind == 'resources':
        resources(exe, args[4], scratch)
    elif kind == 'unicode':
        unicode_folders(exe, dist, scratch)
    else:
        panel(exe, dist, scratch)
    print(f'view_test {kind}: {len(failures)} failed checks')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
