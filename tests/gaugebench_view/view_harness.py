"""What every view test uses: the tool run under wine, its window found by
its title, screenshots compared with what draw makes of the same state,
clicks, held buttons and keys, the processes left behind, the failed
checks; and the pieces that several features share (a report in the
window, a panel's bitmap, a build of taviron.AP_B with one change, a file
overwritten as a build writes it)."""
import os
import struct
import subprocess
import sys
import time

import pixels

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, failures  # noqa: E402,F401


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


def wait_for_picture(window, expected, scratch, name, seconds=15, gone_ok=False):
    """Polls screenshots until expected shows at the client's top-left; the
    last one. With gone_ok a window that cannot be captured gives None."""
    deadline = time.time() + seconds
    while True:
        try:
            shot = screenshot(window, os.path.join(scratch, name + '.xwd'))
        except RuntimeError:
            if gone_ok:
                return None
            raise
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


def press_key(window, key):
    subprocess.run(['xdotool', 'windowfocus', '--sync', window], timeout=20)
    subprocess.run(['xdotool', 'key', '--window', window, key], check=True, timeout=20)


def escape(window):
    """Escape pressed in the window as a person ends view; a window gone already is no error."""
    subprocess.run(['xdotool', 'windowfocus', '--sync', window], timeout=20)
    subprocess.run(['xdotool', 'key', '--window', window, 'Escape'], timeout=20)


def view_ended(view, seconds=30):
    """view's exit code once it ends; None if it is still running after the time (it is killed)."""
    try:
        return view.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        view.kill()
        return None


def end_with_key(window, view, key, expected=0):
    try:
        press_key(window, key)
    except subprocess.CalledProcessError:
        check(False, f'{key}: the window is gone before the key')
    code = view_ended(view)
    check(code == expected, f'{key}: view exits {code}, expected {expected}')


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


OUTLINE = 0xFFC800   # the outline and label of a gauge that cannot be shown
REPORT = 0x600000   # where a gauge in fault has its report


def report_shown(window, scratch, box, seconds=15):
    """True once most of the box (x, y, width, height) of the window shows
    the report's colour: the report stands where the picture was."""
    x, y, width, height = box
    deadline = time.time() + seconds
    while True:
        try:
            shot = screenshot(window, os.path.join(scratch, 'report.xwd'))
        except RuntimeError:
            return False  # the window is gone
        red = sum(1 for j in range(y, y + height) for i in range(x, x + width)
                  if shot[2][j][i] == REPORT)
        if red > width * height // 2 or time.time() > deadline:
            return red > width * height // 2
        time.sleep(0.3)


def still_shown(window):
    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '.'],
                           capture_output=True, text=True).stdout.split()
    return window in found


HDG_EVENT = 0x10106    # taviron.AP_B's HDG button; its table toggles 0x6A
LVL_EVENT = 0x100BF    # the LVL button's; its table toggles 0x68


def changed_build(dist, scratch):
    """taviron.AP_B rebuilt with one change: the HDG button sends LVL's event."""
    data = open(os.path.join(dist, 'taviron.AP_B.gau'), 'rb').read()
    old, new = struct.pack('<I', HDG_EVENT), struct.pack('<I', LVL_EVENT)
    check(data.count(old) == 1, 'the HDG event is not once in taviron.AP_B.gau')
    path = os.path.join(scratch, 'changed.gau')
    with open(path, 'wb') as out:
        out.write(data.replace(old, new))
    return path


def wait_in_file(path, text, seconds=15):
    """The file's text once it holds `text` (within the time), else what it holds."""
    deadline = time.time() + seconds
    while True:
        seen = open(path, encoding='utf-8', errors='replace').read()
        if text in seen or time.time() > deadline:
            return seen
        time.sleep(0.2)


def overwrite(path, data, pause=0.0):
    """Writes the file in place as a build does; with a pause, half of it first."""
    with open(path, 'r+b' if os.path.exists(path) else 'wb') as out:
        out.truncate(0)
        if pause:
            out.write(data[:len(data) // 2])
            out.flush()
            time.sleep(pause)
        out.write(data[len(data) // 2:] if pause else data)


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
