"""The author's loop: a running view takes each new build of its file."""
import os
import subprocess
import time

import pixels

from view_harness import (check, windows_path, draw, find_window, screenshot, wait_for_picture, differing,
                          click, end_with_key, processes_left, report_shown, still_shown, changed_build,
                          wait_in_file, overwrite)


def loop(exe, dist, fixtures, scratch, keep_screenshot=None):
    """The author's loop: a running view takes each new build of the file it
    shows, in the same window with the same values; a build that faults is
    reported where the picture was and the next good one shown after it; a
    file overwritten while shown, slowly or left incomplete."""
    original = open(os.path.join(dist, 'taviron.AP_B.gau'), 'rb').read()
    changed = open(changed_build(dist, scratch), 'rb').read()
    faulty = open(os.path.join(fixtures, 'fault.late_fault.gau'), 'rb').read()
    # The author's own build, named as the author names it: relative to the
    # project's folder, which view starts in.
    project = os.path.join(scratch, 'autopilot')
    os.makedirs(os.path.join(project, 'build'), exist_ok=True)
    module = 'build/taviron.AP_B.gau'
    live = os.path.join(project, module)
    overwrite(live, original)
    table = windows_path(os.path.join(dist, 'simulations', 'taviron.AP_B.sim'))
    pictures = {}
    for name, values in (('lit', ['0x6A=1']), ('both', ['0x6A=1', '0x68=1'])):
        _, err, pictures[name] = draw(exe, scratch, name + '.png', windows_path(os.path.join(dist, 'taviron.AP_B.gau')),
                                      *values, '--scale', '2')
        check(pictures[name], f'draw {values}: {err}')
    errors_path = os.path.join(scratch, 'loop.err')
    errors = open(errors_path, 'w')
    view = subprocess.Popen(['wine', exe, 'view', module, '--simulation', table], stdout=subprocess.PIPE,
                            stderr=errors, cwd=project)
    window = find_window('taviron AP_B', view)
    if not check(window is not None, f'no window for {module}'):
        return
    click(window, 2 * 20, 2 * 10)     # HDG: 0x6A on
    shot = wait_for_picture(window, pictures['lit'], scratch, 'loop_lit')
    check(differing(pictures['lit'], shot) == 0, 'HDG does not light its lamp in build 1')

    # Build 2, in the same window, 0x6A still on; its HDG button lights LVL.
    overwrite(live, changed)
    seen = wait_in_file(errors_path, f'{module}: build 2 shown')
    check(f'{module}: build 2 shown' in seen, f'no "build 2 shown" on standard error: {seen!r}')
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
    seen = wait_in_file(errors_path, f'{module}: build 4 shown')
    check(f'{module}: build 4 shown' in seen, f'no "build 4 shown" after the fault: {seen!r}')
    check('incomplete' not in seen and 'ends at byte' not in seen,
          f'a file written in two halves was taken half-written: {seen!r}')
    # Taken once: a build seen whole while its stamp was still the half's is
    # taken again at the next looks.
    seen = wait_in_file(errors_path, f'{module}: build 5', seconds=0.6)
    check(f'{module}: build 5' not in seen, f'a file written in two halves was taken twice: {seen!r}')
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
    seen = wait_in_file(errors_path, f'{module}: build 6 shown')
    check(f'{module}: build 6 shown' in seen, f'no "build 6 shown" after the incomplete file: {seen!r}')
    shot = wait_for_picture(window, pictures['both'], scratch, 'loop_build6')
    check(differing(pictures['both'], shot) == 0, 'build 6 does not show the kept values')

    # A text written over the module: no module at all, said at once.
    with open(live, 'wb') as out:
        out.write(b'nothing but a text\n')
    started = time.time()
    seen = wait_in_file(errors_path, 'not a Windows module', seconds=10)
    took = time.time() - started
    check(module + ': not a Windows module (no MZ and PE header)' in seen and took < 1.5 and
          seen.count('stayed so for 2 s') == 1,
          f'a text over the module is not told at once as no module ({took:.1f} s): {seen!r}')
    check(report_shown(window, scratch, (0, 0, 384, 180)), 'the text over the module shows no report in the window')
    overwrite(live, original)
    seen = wait_in_file(errors_path, f'{module}: build 8 shown')
    check(f'{module}: build 8 shown' in seen, f'no "build 8 shown" after the text: {seen!r}')
    end_with_key(window, view, 'Escape', expected=0)
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))
    temp = os.path.join(os.environ['WINEPREFIX'], 'drive_c', 'users')
    left_copies = [os.path.join(root, name) for root, _, files in os.walk(temp) for name in files
                   if 'gaugebench-copies' in root and name == os.path.basename(live)]
    check(not left_copies, f'private copies left behind: {left_copies}')
