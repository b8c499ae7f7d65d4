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
--blinking adds the bench's test module whose lamp blinks by its callback alone.
Run it under xvfb-run with WINEPREFIX set."""
import os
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


def end_with_key(window, view, key):
    subprocess.run(['xdotool', 'windowfocus', '--sync', window], timeout=20)
    subprocess.run(['xdotool', 'key', '--window', window, key], check=True, timeout=20)
    try:
        code = view.wait(timeout=30)
    except subprocess.TimeoutExpired:
        view.kill()
        code = None
    check(code == 0, f'{key}: view exits {code}, expected 0')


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
            # the same picture twice in a row: not a capture halfway through a repaint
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
    end_with_key(window, view, 'Escape')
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


def close_report_box(view, seconds=30):
    """Waits for the message box that reports a fault and closes it with
    Return; False if none showed."""
    deadline = time.time() + seconds
    while time.time() < deadline and view.poll() is None:
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^gaugebench$'],
                               capture_output=True, text=True)
        if found.stdout.split():
            box = found.stdout.split()[0]
            subprocess.run(['xdotool', 'windowfocus', '--sync', box], timeout=20)
            subprocess.run(['xdotool', 'key', '--window', box, 'Return'], timeout=20)
            return True
        time.sleep(0.3)
    return False


def faults(exe, fixtures, scratch):
    """A module that breaks a rule or faults in the middle of a live view:
    the report on standard error and in a box, and once the box is closed,
    exit code 1 within seconds and nothing left running."""
    cases = [
        # module, shows its window first, what the report says
        ('fault.forbidden_in_draw.gau', False,
         ': GaugeHeader.draw at 0x', ' called PanelServices entry 30, which no module may call'),
        ('fault.forbidden_in_late_update.gau', True,
         ': GaugeHeader.update at 0x', ' called PanelServices entry 30, which no module may call'),
        ('fault.late_fault.gau', True,
         ': element 1 (child 1 of the root): the 40th call of its callback at 0x',
         ' faulted: access violation reading 0x00000000'),
    ]
    for name, window_first, call, happened in cases:
        module = windows_path(os.path.join(fixtures, name))
        view = subprocess.Popen(['wine', exe, 'view', module], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        if window_first:
            check(find_window(name, view) is not None, f'{name}: no window appeared before the fault')
        boxed = close_report_box(view)
        check(boxed, f'{name}: no box reported the fault')
        try:
            code = view.wait(timeout=15)
        except subprocess.TimeoutExpired:
            view.kill()
            code = None
        _, err = view.communicate()
        check(code == 1, f'{name}: view exits {code} once the box is closed, expected 1 within 15 s')
        check(module + call in err and happened in err, f'{name}: the report is not on standard error: {err!r}')
        left = processes_left(exe)
        check(not left, f'{name}: processes left behind: ' + '; '.join(left))
        for line in left:
            subprocess.run(['kill', '-9', line.split()[0]])


def main():
    args = sys.argv[1:]
    blinking_module = ticking_module = None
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
        if blinking_module:
            blinking(exe, blinking_module, scratch)
        if ticking_module:
            ticking(exe, ticking_module, scratch)
    elif kind == 'faults':
        faults(exe, args[4], scratch)
    elif kind == 'unicode':
        unicode_folders(exe, dist, scratch)
    else:
        panel(exe, dist, scratch)
    print(f'view_test {kind}: {len(failures)} failed checks')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
