"""view --stats and what a module's frames add to the process's resources."""
import os
import re
import subprocess
import time

from view_harness import check, windows_path, find_window, end_with_key, processes_left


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
