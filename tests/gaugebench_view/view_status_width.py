"""The window of a panel narrower than its status: the status keeps a
readable width, and the picture stays at the window's top left."""
import os
import subprocess

from view_harness import check, windows_path, draw, find_window, wait_for_picture, differing, end_with_key, \
    processes_left
from view_record import text_lines

WHITE = 0xFFFFFF


def narrow_panel(exe, fixtures, scratch):
    """A panel of one gauge 8 pixels wide: its window is wider than the
    picture, and the status at rest (the hint, the gauge's values) reads in
    a few lines across that width instead of a word or two a line. The
    gauge moved to the right, then back, is drawn as draw --panel draws it,
    and where it was is black again."""
    config = os.path.join(scratch, 'narrow.cfg')

    def place(x):
        with open(config, 'w') as out:
            out.write(f'[Window00]\ngauge00=fault.resources_returned, {x}, 0\n')
    place(0)
    layout = ['--panel', windows_path(config), '--gauges', windows_path(fixtures), '--scale', '2']
    subprocess.run(['xdotool', 'mousemove', '1200', '1000'], timeout=20)   # the hint at rest
    _, err, narrow = draw(exe, scratch, 'narrow.png', *layout)
    place(100)
    _, err2, moved = draw(exe, scratch, 'narrow_moved.png', *layout)
    place(0)
    if not check(narrow and moved, f'draw --panel of the narrow panel fails: {err} {err2}'):
        return
    view = subprocess.Popen(['wine', exe, 'view', *layout], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)
    window = find_window('Window00', view)
    if not check(window is not None, 'no window for the narrow panel'):
        return
    shot = wait_for_picture(window, narrow, scratch, 'narrow')
    check(differing(narrow, shot) == 0, 'the narrow panel is not shown at the top left as draw --panel shows it')
    lines = text_lines(shot, narrow[1])
    right = max((x for row in shot[2][narrow[1]:] for x, p in enumerate(row) if p == WHITE), default=-1)
    check(shot[0] > 10 * narrow[0] and 2 <= len(lines) <= 4 and lines[-1][1] < shot[1] - 1 and
          right > shot[0] * 2 // 3,
          f'a panel {narrow[0]} pixels wide: its window is {shot[0]} wide, its status shows {len(lines)} lines '
          f'of text reaching x {right}, the last ending at row {lines[-1][1] if lines else None} of {shot[1]}')
    place(100)
    shot = wait_for_picture(window, moved, scratch, 'narrow_moved')
    check(differing(moved, shot) == 0, 'the gauge moved to x 100 is not shown as draw --panel shows it')
    place(0)
    shot = wait_for_picture(window, narrow, scratch, 'narrow_back')
    beside = [(x, y) for y in range(narrow[1]) for x in range(narrow[0], shot[0]) if shot[2][y][x] != 0]
    check(differing(narrow, shot) == 0 and not beside,
          f'the gauge moved back: {differing(narrow, shot)} pixels of the picture differ, {len(beside)} beside '
          f'it are not black (first {beside[:3]})')
    end_with_key(window, view, 'Escape')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))
