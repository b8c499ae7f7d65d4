"""One module's window: its picture against draw's, clicks, held buttons
and keys; without a display."""
import os
import subprocess
import time

import pixels

from view_harness import (check, windows_path, gaugebench, draw, find_window, screenshot, wait_for_picture,
                          differing, click, end_with_key, processes_left, steps_held, hold)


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
