"""A picture that changes by the module's callbacks alone, and the elements
of kinds the bench does not read, outlined."""
import os
import subprocess
import time

import pixels

from view_harness import (check, draw, find_window, screenshot, wait_for_picture, differing, end_with_key,
                          processes_left, OUTLINE)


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
