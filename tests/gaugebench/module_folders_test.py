#!/usr/bin/env python3
"""check of folders, as a user meets it through the ./gaugebench launcher and
dist/gaugebench.exe: a folder stands for every .gau file in it and below, in
Explorer's order (without case, digit runs as numbers, folder by folder);
other files are passed over; a module and a folder may stand on one line; a
link back to a folder walked already is passed over with a note; a folder
with no module is said in its place; the exit code is the worst. --jobs N
runs N children at once and reports as one child does, in the order of the
files, also where a module ends its child; a bad N is a usage error. A
subfolder that cannot be listed is named in its place, the rest judged.
--progress writes how far the check is on standard error, and so does a
terminal there, whose line is cleared before each report and at the end.

  module_folders_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX SOUND FAULTY ENDING SLOW SCRATCH
SOUND is a sound module, FAULTY one whose check fails (exit code 1), ENDING
one that ends the process that checks it, SLOW a sound one whose check takes
seconds. The
launcher's calls use a copy of TEST_PREFIX in SCRATCH; the program's own
calls use TEST_PREFIX."""
import json
import os
import pty
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, host_path, session_test  # noqa: E402

# The tree: (path below the folder, what it is). "sound" and "faulty" are
# copies of those modules, "text" a file that is no module.
TREE = [
    ('Zeta.gau', 'sound'),
    ('alpha.GAU', 'sound'),
    ('b/gauge10.gau', 'sound'),
    ('b/Gauge2.gau', 'sound'),
    ('b/gauge02b.gau', 'sound'),
    ('b/readme.txt', 'text'),
    ('b/notes.gau.txt', 'text'),
    ('c.gau/x.gau', 'faulty'),
    ('d/ending.gau', 'ending'),
    ('empty/notes.txt', 'text'),
    ('\u00e9cran.gau', 'sound'),
] + [(f'many/gauge{n}.gau', 'sound') for n in range(1, 17)]
# The modules of the tree in the order check takes them: "gauge02b" and
# "Gauge2" hold the same number, then "b" sorts before its end; the folder
# "c.gau" is walked; "écran" after "Zeta", as its upper case É sorts. The
# many modules of "many" make several runs of children with --jobs.
ORDER = ['alpha.GAU', 'b/Gauge2.gau', 'b/gauge02b.gau', 'b/gauge10.gau', 'c.gau/x.gau',
         'd/ending.gau'] + [f'many/gauge{n}.gau' for n in range(1, 17)] + ['Zeta.gau', '\u00e9cran.gau']
SOUND_ONES = [name for name, what in TREE if what == 'sound']


def make_tree(root, sound, faulty, ending):
    for name, what in TREE:
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if what == 'text':
            with open(path, 'w') as f:
                f.write('not a module\n')
        else:
            shutil.copy({'sound': sound, 'faulty': faulty, 'ending': ending}[what], path)
    # A link back to the folder itself, and one to a subfolder walked
    # already: each passed over.
    os.symlink('.', os.path.join(root, 'loop'))
    os.symlink('b', os.path.join(root, 'zz_link'))
    os.makedirs(os.path.join(root, 'none', 'deeper'))


def verdicts(out, prefix):
    """The modules the report names, in its order: each verdict's line (a
    warning's line follows its module's report)."""
    return [line[len(prefix):].split(': ')[0] for line in out.splitlines()
            if line.startswith(prefix) and ': warning: ' not in line]


def check_folder(tool, root, sound_path, faulty, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    folder = host_path(root, direct)
    separator = '\\' if direct else '/'
    prefix = folder + separator
    sound = host_path(sound_path, direct)
    # A module and a folder on one line: the module first, then the walk.
    code, out, err = tool.run('check', sound, folder, direct=direct)
    seen = verdicts(out, prefix)
    want = [name.replace('/', separator) for name in ORDER]
    check(code == 1 and out.startswith(sound + ': ok\n') and seen == want,
          f'{how} check of a module and a folder: exit code {code}, modules {seen}:\n{out}{err}')
    for name in ORDER:
        path = prefix + name.replace('/', separator)
        line = next((l for l in out.splitlines() if l.startswith(path + ': ')), '')
        check(line == path + ': ok' if name in SOUND_ONES else line.endswith(']'),
              f'{how}: {path}: {line!r}')
    # The links passed over, each with a note that names the folder it leads to.
    notes = [line for line in err.splitlines() if ': note: ' in line]
    check(notes == [prefix + 'loop: note: a link to a folder walked already (' + folder +
                    '), passed over',
                    prefix + 'zz_link: note: a link to a folder walked already (' + prefix +
                    'b), passed over'],
          f'{how}: the notes on links: {notes}\n{err}')
    # Children at once: the same report, in the same order, as one child
    # gives, whatever ends a child; the worst exit code.
    one = tool.run('check', '--jobs', '1', sound, folder, direct=direct)
    check(one[0] == 1 and verdicts(one[1], prefix) == want, f'{how} check --jobs 1: {one}')
    for jobs in ('2', '5'):
        many = tool.run('check', '--jobs', jobs, sound, folder, direct=direct)
        check(many == one, f'{how} check --jobs {jobs}: exit code {many[0]}, not as one child:\n'
              f'{many[1]}{many[2]}')
    code, out, err = tool.run('check', '--json', '--jobs', '3', folder, direct=direct)
    try:
        paths = [m['path'] for m in json.loads(out)['modules']]
    except (ValueError, KeyError) as e:
        paths = [repr(e)]
    check(code == 1 and paths == [prefix + name.replace('/', separator) for name in ORDER],
          f'{how} check --json --jobs 3: exit code {code}, paths {paths}')
    # What a module prints as its child ends (it pinned itself) comes after
    # its verdict and before the next module's, as from one child.
    pinned = host_path(os.path.join(os.path.dirname(faulty), 'fault.pins_itself.gau'), direct)
    gone = prefix + 'gone.gau'
    line = [prefix + name.replace('/', separator) for name in ORDER if name.startswith('many/')]
    line = line[:7] + [pinned, gone] + line[7:]
    one = tool.run('check', '--jobs', '1', *line, direct=direct, extra={'GAUGEBENCH_TEST_PIN': 'print'})
    check(one[0] == 2 and one[2] == pinned + ' printed: a line as the process ends\n' + gone +
          ': cannot read the file: there is no such file [file-unreadable]\n',
          f'{how} check --jobs 1 of a module that prints as its child ends: {one}')
    many = tool.run('check', '--jobs', '3', *line, direct=direct, extra={'GAUGEBENCH_TEST_PIN': 'print'})
    check(many == one, f'{how} check --jobs 3 of a module that prints as its child ends: {many}')
    missing = prefix + 'missing.gau'
    code, out, err = tool.run('check', '--jobs', '4', prefix + 'c.gau', missing, prefix + 'b',
                              direct=direct)
    check(code == 2 and missing + ': cannot read the file: there is no such file' in err and
          verdicts(out, prefix) == ['c.gau' + separator + 'x.gau'] + [
              name.replace('/', separator) for name in ORDER if name.startswith('b/')],
          f'{how} check --jobs 4 with a missing file: exit code {code}:\n{out}{err}')
    for bad in ('0', '65', 'two', '-1', '2x', ''):
        code, out, err = tool.run('check', '--jobs', bad, folder, direct=direct)
        check(code == 2 and out == '' and err.startswith(
            'gaugebench check: --jobs takes a whole number from 1 to 64, not "' + bad + '"\n'),
              f'{how} check --jobs {bad!r}: exit code {code}:\n{out}{err}')
    code, out, err = tool.run('check', folder, '--jobs', direct=direct)
    check(code == 2 and out == '' and err.startswith(
        'gaugebench check: --jobs takes a whole number from 1 to 64\n'),
          f'{how} check FOLDER --jobs: exit code {code}:\n{out}{err}')
    # A folder without modules, in its place; the rest still checked.
    empty = prefix + 'none'
    code, out, err = tool.run('check', empty, prefix + 'alpha.GAU', direct=direct)
    check(code == 2 and err == empty + ': no .gau file in the folder or its subfolders '
          '[file-unreadable]\n' and out == prefix + 'alpha.GAU: ok\n' + out.split('\n', 1)[1],
          f'{how} check of a folder without modules: exit code {code}:\n{out}{err}')


def check_progress(tool, root, sound, slow, direct):
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    folder = host_path(root, direct)
    code, out, err = tool.run('check', '--progress', '--jobs', '2', folder, direct=direct)
    counts = [line for line in err.splitlines() if line.startswith('check: ')]
    check(code == 1 and counts and counts[0] == f'check: 1 of {len(ORDER)} modules' and
          counts[-1] == f'check: {len(ORDER)} of {len(ORDER)} modules' and
          len(counts) == len(set(counts)), f'{how} check --progress: exit code {code}: {counts}\n{err}')
    code, out, err = tool.run('check', folder, direct=direct)
    check('check: ' not in err, f'{how} check without --progress nor a terminal:\n{err}')


def check_terminal_progress(launcher, env, slow, sound):
    """Standard error a terminal: the slow module's count shown, then cleared."""
    terminal, other_end = pty.openpty()
    child = subprocess.Popen([launcher, 'check', '--jobs', '1', slow, sound], env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=other_end)
    os.close(other_end)
    shown = b''
    while True:
        try:
            chunk = os.read(terminal, 65536)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    out = child.communicate(timeout=120)[0].decode()
    os.close(terminal)
    text = shown.decode(errors='replace')
    at = text.find('check: 1 of 2 modules')
    # The line is cleared (a console writes its clearing as an escape or as
    # spaces) after it is shown, and nothing but the clearing follows it.
    rest = text[at + len('check: 1 of 2 modules'):] if at >= 0 else ''
    check(child.returncode == 0 and at >= 0 and '\r' in rest and
          rest.replace('\r', '').replace('\x1b[K', '').replace('\x1b[?25l', '')
          .replace('\x1b[?25h', '').strip() == '' and out.count(': ok\n') == 2,
          f'./gaugebench check on a terminal: exit code {child.returncode}: {text!r}\n{out}')


def without_override(command):
    """The command as a user without the right to read every folder runs it:
    as root, with the capabilities that pass over a folder's mode dropped."""
    if os.geteuid() != 0:
        return command
    return ['setpriv', '--bounding-set=-dac_override,-dac_read_search', *command]


def check_unreadable_folder(tool, scratch, sound_path, direct):
    """A subfolder that cannot be listed is named, with the system's words,
    in its place; the rest is still judged; exit code 2."""
    how = 'dist/gaugebench.exe' if direct else './gaugebench'
    root = os.path.join(scratch, 'Locked')
    locked = os.path.join(root, 'b_locked')
    os.makedirs(locked, exist_ok=True)
    for place in ('a.gau', 'b_locked/x.gau', 'c.gau'):
        shutil.copy(sound_path, os.path.join(root, place))
    os.chmod(locked, 0)
    try:
        if not check(subprocess.run(without_override(['ls', locked]), capture_output=True).returncode != 0,
                     'cannot make a folder that the tool may not list'):
            return
        prefix = host_path(root, direct) + ('\\' if direct else '/')
        for args in (['check'], ['check', '--json', '--jobs', '2']):
            command = (['wine', tool.exe] if direct else [tool.launcher]) + args + [host_path(root, direct)]
            done = subprocess.run(without_override(command), env=tool.wine_env if direct else tool.env,
                                  capture_output=True, stdin=subprocess.DEVNULL, timeout=tool.timeout)
            code, out, err = done.returncode, done.stdout.decode(), done.stderr.decode()
            named = prefix + 'b_locked: cannot read the folder: Access denied [file-unreadable]'
            if '--json' in args:
                try:
                    paths = [m['path'] for m in json.loads(out)['modules']]
                except (ValueError, KeyError) as e:
                    paths = [repr(e)]
                judged = paths == [prefix + 'a.gau', prefix + 'b_locked', prefix + 'c.gau']
            else:
                judged = verdicts(out, prefix) == ['a.gau', 'c.gau'] and out.count(': ok\n') == 2
            check(code == 2 and judged and err.startswith(named),
                  f'{how} {" ".join(args)} of a folder with one it cannot list: exit code {code}:\n{out}{err}')
    finally:
        os.chmod(locked, 0o755)


def main():
    launcher, exe, test_prefix, sound, faulty, ending, slow, scratch = sys.argv[1:9]
    root = os.path.join(scratch, 'Gauges')

    def body(tool):
        make_tree(root, sound, faulty, ending)
        for direct in (False, True):
            check_folder(tool, root, sound, faulty, direct)
            check_progress(tool, root, sound, slow, direct)
            check_unreadable_folder(tool, scratch, sound, direct)
        check_terminal_progress(launcher, tool.env, slow, sound)
    return session_test('module_folders_test', launcher, exe, scratch, test_prefix, body, timeout=240)


if __name__ == '__main__':
    sys.exit(main())
