"""One module under folders named in other scripts than ASCII."""
import os
import shutil
import subprocess
import time

import pixels

from view_harness import (check, windows_path, draw, find_window, wait_for_picture, differing, click,
                          end_with_key, processes_left)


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
