#!/usr/bin/env python3
"""view --panel of MODULE!GAUGE lines met as a person meets it, under Xvfb:
the gauges of a module of three placed by name (in any case), the module
alone for its first gauge, a gauge the module lacks and an empty gauge part
as outlines; the window shows what draw --panel draws of the same file,
pixel for pixel, the lines that cannot be used are named with the module's
gauges, Escape ends it with exit code 2, and no process is left. The module
is loaded once, in one child, for all the gauges placed: two gauges of a
module whose lamps are lit only while each is installed once in one load of
it, its name in other cases on later lines, show lit. A new build is loaded
once for both gauges; one that faults in one gauge shows its report in the
place of both. view MODULE --gauge NAME shows that gauge, and a NAME the
module lacks is draw's usage error.

  panel_gauges_view_test.py EXE FIXTURE_DIR SCRATCH
Run it under xvfb-run with WINEPREFIX set (run_under_xvfb.sh --test)."""
import os
import shutil
import subprocess
import sys

import pixels
from view_harness import (check, escape, failures, find_window, in_our_prefix, overwrite, processes_left,
                          report_shown, view_ended, wait_for_picture, wait_in_file, windows_path)


def view_children(exe):
    """The view's children that run modules, in our prefix."""
    listing = subprocess.run(['ps', '-eo', 'pid=,args='], capture_output=True, text=True).stdout
    return [line.strip() for line in listing.splitlines()
            if 'view-gauge' in line and os.path.basename(exe) in line and
            in_our_prefix(line.strip().partition(' ')[0])]


def lamp_lit(picture, x, y):
    """The fixtures' lamp picture (4 x 3, white) at a gauge's top-left corner."""
    return all(picture[2][y + j][x + i] == 0xFFFFFF for j in range(3) for i in range(4))


def view_panel(exe, config, title, scratch, values):
    """draw --panel, then view --panel of the same file until its window shows
    the same pixels; the window's picture, view's exit code and standard
    error, and the module children seen while it showed."""
    drawing = os.path.join(scratch, title + '.png')
    drawn = subprocess.run(['wine', exe, 'draw', '--panel', windows_path(config), *values,
                            '-o', windows_path(drawing)], capture_output=True, text=True, timeout=120)
    canvas = pixels.read_png(drawing) if os.path.exists(drawing) else None
    if not check(canvas is not None, f'draw --panel of {title}: exit code {drawn.returncode}: {drawn.stderr}'):
        return None, drawn, None, None, []
    view = subprocess.Popen(['wine', exe, 'view', '--panel', windows_path(config), '--scale', '1', *values],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window(title, view)
    code, shot, children = None, None, []
    if check(window is not None, f'no window titled "{title}" appeared'):
        shot = wait_for_picture(window, canvas, scratch, title, gone_ok=True)
        check(shot and pixels.find(canvas, shot, reach=0) == (0, 0),
              f'view --panel of {title} does not show what draw --panel draws of its MODULE!GAUGE lines')
        children = view_children(exe)
        escape(window)
    code = view_ended(view)
    _, err = view.communicate()
    return shot, drawn, code, err, children


def rebuilt(exe, fixtures, scratch):
    """Two gauges of one module, a third placed as the panel file changes,
    opened in the same child, while the module is rebuilt: a build whose
    second gauge faults shows its report in the place of each, since the one
    child that held them is gone, and says it once on standard error; the
    sound build after it is loaded once for all, shown as draw --panel
    draws it, and said once."""
    folder = os.path.join(scratch, 'rebuilt')
    os.makedirs(folder)
    module = os.path.join(folder, 'radios.gau')
    sound = open(os.path.join(fixtures, 'fault.three_gauges.gau'), 'rb').read()
    faulty = open(os.path.join(fixtures, 'fault.three_gauges_second_faults.gau'), 'rb').read()
    overwrite(module, sound)
    config = os.path.join(folder, 'panel.cfg')
    with open(config, 'w') as out:
        out.write('[Window Titles]\nWindow00=Rebuilt radios\n[Window00]\n'
                  'gauge00=radios!Nav, 0, 0\ngauge01=radios!Com1, 10, 0\n')
    values = ['0x10=1', '0x11=1']  # both lamps lit; the faulty build's Com1 faults at once
    drawing = os.path.join(scratch, 'rebuilt.png')
    drawn = subprocess.run(['wine', exe, 'draw', '--panel', windows_path(config), *values, '-o',
                            windows_path(drawing)], capture_output=True, text=True, timeout=120)
    if not check(drawn.returncode == 0 and os.path.exists(drawing), f'draw --panel: {drawn.stderr}'):
        return
    canvas = pixels.read_png(drawing)
    errors = os.path.join(scratch, 'rebuilt.err')
    view = subprocess.Popen(['wine', exe, 'view', '--panel', windows_path(config), '--scale', '1', *values],
                            stdout=subprocess.PIPE, stderr=open(errors, 'w'), text=True)
    window = find_window('Rebuilt radios', view)
    if check(window is not None, 'no window titled "Rebuilt radios" appeared'):
        # A third gauge of the module placed as the panel file changes: the
        # child that runs the other two opens it too.
        with open(config, 'a') as out:
            out.write('gauge02=radios!Com2, 30, 0\n')
        said = wait_in_file(errors, 'panel.cfg: read again')
        drawn = subprocess.run(['wine', exe, 'draw', '--panel', windows_path(config), *values, '-o',
                                windows_path(drawing)], capture_output=True, text=True, timeout=120)
        placed = pixels.read_png(drawing) if drawn.returncode == 0 else None
        shot = wait_for_picture(window, placed, scratch, 'placed', gone_ok=True) if placed else None
        check(placed and shot and pixels.find(placed, shot, reach=0) == (0, 0) and 'read again' in said,
              f'the gauge placed on the panel file\'s new line is not shown as draw --panel draws it: {said!r}')
        children = view_children(exe)
        check(len(children) == 1, f'with a gauge placed later, {len(children)} children: ' + '; '.join(children))
        overwrite(module, faulty)
        check(report_shown(window, scratch, (0, 0, 8, 6)) and report_shown(window, scratch, (10, 0, 16, 8)) and
              report_shown(window, scratch, (30, 0, 8, 6)),
              'the build that faults in its second gauge does not show its report in the place of each')
        said = wait_in_file(errors, '[call-faulted]')
        check(said.count('[call-faulted]') == 1 and 'gauge 2 "Com1"' in said,
              f'the fault is not said once, naming its gauge: {said!r}')
        overwrite(module, sound)
        said = wait_in_file(errors, 'build 3 shown')
        check(said.count(': build 3 shown\n') == 1, f'the sound build is not said once: {said!r}')
        whole = placed or canvas
        shot = wait_for_picture(window, whole, scratch, 'rebuilt', gone_ok=True)
        check(shot and pixels.find(whole, shot, reach=0) == (0, 0),
              'the sound build after the fault is not shown as draw --panel draws it')
        children = view_children(exe)
        check(len(children) == 1, f'the sound build runs in {len(children)} children: ' + '; '.join(children))
        escape(window)
    code = view_ended(view)
    view.communicate()
    check(code == 0, f'view of the rebuilt module: exit code {code}, not 0 for its sound last build')


def chosen_gauge(exe, fixtures, scratch):
    """view MODULE --gauge NAME shows that gauge as draw --gauge draws it; a
    NAME the module lacks is the usage error draw gives, exit code 2, before
    any window opens."""
    module = windows_path(os.path.join(fixtures, 'fault.three_gauges.gau'))
    drawing = os.path.join(scratch, 'chosen.png')
    subprocess.run(['wine', exe, 'draw', module, '--gauge', 'com2', '0x12=1', '-o', windows_path(drawing)],
                   capture_output=True, timeout=120)
    canvas = pixels.read_png(drawing) if os.path.exists(drawing) else None
    view = subprocess.Popen(['wine', exe, 'view', module, '--gauge', 'com2', '--scale', '1', '0x12=1'],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window('Com2 - fault.three_gauges.gau', view)
    if check(window is not None and canvas is not None, 'no window titled "Com2 - fault.three_gauges.gau"'):
        shot = wait_for_picture(window, canvas, scratch, 'chosen', gone_ok=True)
        check(shot and pixels.find(canvas, shot, reach=0) == (0, 0),
              'view --gauge com2 does not show what draw --gauge com2 draws')
        escape(window)
    code = view_ended(view)
    _, err = view.communicate()
    check(code == 0 and err == '', f'view --gauge com2: exit code {code}, stderr {err!r}')
    drawn = subprocess.run(['wine', exe, 'draw', module, '--gauge', 'Nope', '-o', windows_path(drawing)],
                           capture_output=True, text=True, timeout=120)
    view = subprocess.Popen(['wine', exe, 'view', module, '--gauge', 'Nope'], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    try:
        code = view.wait(timeout=30)
    except subprocess.TimeoutExpired:
        # A window it should not have opened: closed as a person closes it.
        window = find_window('fault.three_gauges.gau', view)
        if window:
            escape(window)
        view_ended(view)
        code = 'none: it went on'
    _, err = view.communicate()
    check(drawn.returncode == 2 and 'none of that name' in drawn.stderr and (code, err) == (2, drawn.stderr),
          f'view --gauge Nope: exit code {code}, stderr {err!r}; draw gives {drawn.returncode}, {drawn.stderr!r}')


def main():
    exe, fixtures, scratch = sys.argv[1:4]
    shutil.rmtree(scratch, ignore_errors=True)
    cockpit = os.path.join(scratch, 'cockpit')
    os.makedirs(cockpit)
    shutil.copy(os.path.join(fixtures, 'fault.three_gauges.gau'), os.path.join(cockpit, 'radios.gau'))
    shutil.copy(os.path.join(fixtures, 'fault.gauges_of_one_load.gau'), os.path.join(cockpit, 'pair.gau'))
    config = os.path.join(cockpit, 'panel.cfg')
    with open(config, 'w') as out:
        out.write('[Window Titles]\nWindow00=Radio stack\n[Window00]\n'
                  'gauge00=radios!Com1, 0, 0\n'            # 4
                  'gauge01=radios!NAV, 20, 0\n'            # 5
                  'gauge02=radios, 30, 0\n'                # 6: its first gauge again
                  'gauge03=radios!com2, 0, 10, 32, 24\n'   # 7: scaled
                  'gauge04=radios!Nope, 40, 0, 20, 12\n'   # 8
                  'gauge05=radios!, 40, 20, 20, 12\n')     # 9
    _, drawn, code, err, children = view_panel(exe, config, 'Radio stack', scratch, ['0x10=1', '0x12=1'])
    check(drawn.returncode == 2, f'draw --panel: exit code {drawn.returncode}: {drawn.stderr}')
    module = windows_path(config)[:-len('panel.cfg')] + 'radios.gau'
    holds = f'{module} holds 3 gauges, Nav, Com1 and Com2'
    expected = (f'{windows_path(config)}:8: gauge04: radios!Nope: {holds}, none of that name\n'
                f'{windows_path(config)}:9: gauge05: radios!: no gauge named after the "!" (MODULE!GAUGE names '
                'a gauge of the module by its name or its place from 1)\n')
    check(code == 2 and err == expected, f'view --panel: exit code {code}, stderr {err!r}, expected {expected!r}')
    check(len(children) == 1, f'view --panel of 3 gauges of one module: {len(children)} children run it, '
                              'not one: ' + '; '.join(children))
    # Two gauges of one module, its name written in other cases on later
    # lines, and the module alone for its first: one load of it, in one
    # child, each gauge installed once, so every lamp lit.
    pair = os.path.join(cockpit, 'pair.cfg')
    with open(pair, 'w') as out:
        out.write('[Window Titles]\nWindow00=Pair of one load\n[Window00]\n'
                  'gauge00=pair!Left, 0, 0\ngauge01=PAIR!right, 10, 0\ngauge02=Pair!LEFT, 30, 0\n'
                  'gauge03=pair, 40, 0\n')
    shot, drawn, code, err, children = view_panel(exe, pair, 'Pair of one load', scratch, [])
    check(drawn.returncode == 0 and drawn.stderr == '',
          f'draw --panel of the pair: exit code {drawn.returncode}: {drawn.stderr}')
    check(shot is not None and [lamp_lit(shot, x, 0) for x in (0, 10, 30, 40)] == [True] * 4,
          'view --panel of the pair: its lamps are not lit, so its gauges are not in one load')
    check(code == 0 and err == '', f'view --panel of the pair: exit code {code}, stderr {err!r}')
    check(len(children) == 1, f'view --panel of the pair: {len(children)} children run it: ' + '; '.join(children))
    rebuilt(exe, fixtures, scratch)
    chosen_gauge(exe, fixtures, scratch)
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))
    print(f'panel_gauges_view_test: {len(failures)} failed checks')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
