"""A panel's modules rebuilt while shown, one gauge in two windows, two
modules sharing one simulation."""
import os
import shutil
import subprocess
import time

from view_harness import (check, windows_path, draw, find_window, wait_for_picture, differing, click,
                          end_with_key, processes_left, write_bitmap, still_shown, wait_in_file)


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
