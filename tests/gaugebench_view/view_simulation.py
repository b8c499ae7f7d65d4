"""The simulation a view runs: its table, a table rewritten while shown, and
one that cannot be used."""
import os
import shutil
import subprocess
import time

import pixels
from view_harness import (check, windows_path, gaugebench, draw, find_window, wait_for_picture, differing,
                          click, end_with_key, processes_left, changed_build, wait_in_file, screenshot)
from view_record import text_lines


def simulation(exe, dist, scratch):
    """view --simulation: a table of the author's for one module, a table per
    module name and a folder on a panel, a table read again when it changes,
    each of two modules its own project file's table, --no-watch, and a table
    that cannot be used."""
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

    # Two modules, each with the table its own project file names; the two
    # share their variables, so the second click shows both lamps.
    lvl_only, hdg = os.path.join(scratch, 'lvl_only.sim'), os.path.join(scratch, 'hdg_only.sim')
    for table, variable in ((lvl_only, '0x68'), (hdg, '0x6A')):
        with open(table, 'w') as out:
            out.write(f'0x10106 toggle {variable}\n')
    for name, table in (('lights_lvl', lvl_only), ('lights_hdg', hdg)):
        shutil.copy(os.path.join(dist, 'taviron.AP_B.gau'), os.path.join(scratch, name + '.gau'))
        with open(os.path.join(scratch, name + '.gaugebench'), 'w') as out:
            out.write(f'simulation {os.path.basename(table)}\n')
    view = subprocess.Popen(['wine', exe, 'view', windows_path(os.path.join(scratch, 'lights_lvl.gau')),
                             windows_path(os.path.join(scratch, 'lights_hdg.gau'))],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    lvl_window = find_window('lights_lvl.gau', view)
    hdg_window = find_window('lights_hdg.gau', view)
    if check(lvl_window is not None and hdg_window is not None,
             'no windows for two modules with a project file each'):
        for window, picture, name in ((lvl_window, lvl, 'lights_lvl'), (hdg_window, both, 'lights_hdg')):
            click(window, 2 * 20, 2 * 10)
            shot = wait_for_picture(window, picture, scratch, name)
            check(differing(picture, shot) == 0, f'{name}.gau does not follow the table of its project file')
        end_with_key(lvl_window, view, 'Escape')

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


def status_of(window, scratch, name, top):
    shot = screenshot(window, os.path.join(scratch, name + '.xwd'))
    return pixels.crop(shot, 0, top, shot[0], shot[1] - top)


def same_status(shown, expected):
    """The status lines as expected; a status grown taller since holds no text in its added rows."""
    rows = min(shown[1], expected[1])
    return (shown[2][:rows] == expected[2][:rows] and
            not any(p == 0xFFFFFF for row in shown[2][rows:] for p in row))


def table_problems(exe, dist, scratch):
    """A simulation table beside the module that cannot be used, met in the
    window: its message line says so (as standard error does, with the file
    and the line), whether the table broke while shown or was broken at the
    start; no rule of it is in force meanwhile, so a click changes nothing;
    mended, the table is read again and nothing of the problem stays; a
    table removed is told too."""
    folder = os.path.join(scratch, 'beside')
    os.makedirs(folder, exist_ok=True)
    module = os.path.join(folder, 'mine.gau')
    shutil.copy(os.path.join(dist, 'taviron.AP_B.gau'), module)
    table = os.path.join(folder, 'mine.sim')
    good, bad = '0x10106 toggle 0x6A\n', '0x10106 toggle 0x6A\n0x10107 jump 0x6A\n'
    _, err, unlit = draw(exe, scratch, 'beside_unlit.png', windows_path(module), '--scale', '2')
    _, err2, lit = draw(exe, scratch, 'beside_lit.png', windows_path(module), '0x6A=1', '--scale', '2')
    if not check(unlit and lit, f'draw fails: {err} {err2}'):
        return
    status_top = unlit[1]
    away = ['xdotool', 'mousemove', '1200', '1000']   # the status line's hover part at rest
    subprocess.run(away, timeout=20)
    with open(table, 'w') as out:
        out.write(good)
    errors_path = os.path.join(scratch, 'beside.err')
    view = subprocess.Popen(['wine', exe, 'view', windows_path(module)], stdout=subprocess.PIPE,
                            stderr=open(errors_path, 'w'))
    window = find_window('taviron AP_B', view)
    if not check(window is not None, 'no window for the module with its table beside it'):
        return
    time.sleep(1)
    with open(table, 'w') as out:
        out.write(good + '# the same rule\n')
    seen = wait_in_file(errors_path, 'mine.sim: read again')
    time.sleep(0.7)
    read_again = status_of(window, scratch, 'beside_read_again', status_top)
    with open(table, 'w') as out:
        out.write(bad)
    seen = wait_in_file(errors_path, 'mine.sim:2: expected EVENT toggle VAR')
    check('mine.sim:2: expected EVENT toggle VAR' in seen, f'the broken table is not told on standard error: {seen!r}')
    time.sleep(0.7)
    broken = status_of(window, scratch, 'beside_broken', status_top)
    check(not same_status(broken, read_again) and
          len(text_lines(broken, 0)) >= len(text_lines(read_again, 0)) + 2,
          f'the window\'s status does not show the broken table: {len(text_lines(broken, 0))} lines of text, '
          f'{len(text_lines(read_again, 0))} when it was read')
    # A click while the table cannot be used changes nothing.
    click(window, 2 * 20, 2 * 10)
    time.sleep(0.7)
    subprocess.run(away, timeout=20)
    shot = wait_for_picture(window, unlit, scratch, 'beside_click_broken', seconds=1)
    check(differing(unlit, shot) == 0, 'a click under a broken table follows a rule of the table as it was')
    with open(table, 'w') as out:
        out.write(good + '# the same rule\n')
    deadline = time.time() + 15
    while True:
        mended = status_of(window, scratch, 'beside_mended', status_top)
        if same_status(mended, read_again) or time.time() > deadline:
            break
        time.sleep(0.3)
    check(same_status(mended, read_again),
          'mended, the status is not that of the table read: the problem, the click or its values stayed')
    click(window, 2 * 20, 2 * 10)
    shot = wait_for_picture(window, lit, scratch, 'beside_click_mended')
    check(differing(lit, shot) == 0, 'mended, HDG does not follow the table\'s rule')
    end_with_key(window, view, 'Escape')

    # Broken from the start: the same words in the window at once; then the table removed.
    with open(table, 'w') as out:
        out.write(bad)
    subprocess.run(away, timeout=20)
    errors_path = os.path.join(scratch, 'beside_start.err')
    view = subprocess.Popen(['wine', exe, 'view', windows_path(module)], stdout=subprocess.PIPE,
                            stderr=open(errors_path, 'w'))
    window = find_window('taviron AP_B', view)
    if not check(window is not None, 'no window for the module whose table is broken'):
        return
    deadline = time.time() + 10
    while True:
        at_start = status_of(window, scratch, 'beside_at_start', status_top)
        if at_start == broken or time.time() > deadline:
            break
        time.sleep(0.3)
    check(at_start == broken, 'a table broken at the start is not shown as one that broke while shown')
    os.remove(table)
    seen = wait_in_file(errors_path, 'mine.sim: cannot read the file: there is no such file')
    check('mine.sim: cannot read the file: there is no such file' in seen, f'a removed table is not told: {seen!r}')
    time.sleep(0.7)
    gone = status_of(window, scratch, 'beside_gone', status_top)
    check(gone != at_start and len(text_lines(gone, 0)) > len(text_lines(read_again, 0)),
          'the window does not say that the table is gone')
    end_with_key(window, view, 'Escape')
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))
