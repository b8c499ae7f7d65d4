#!/usr/bin/env python3
"""check of folders, as a user meets it through the ./gaugebench launcher and
dist/gaugebench.exe: a folder stands for every .gau file in it and below, in
Explorer's order (without case, digit runs as numbers, folder by folder);
other files are passed over; a module and a folder may stand on one line; a
link back to a folder walked already is passed over with a note; a folder
with no module is said in its place; the exit code is the worst.

  module_folders_test.py LAUNCHER GAUGEBENCH_EXE TEST_PREFIX SOUND FAULTY SCRATCH
SOUND is a sound module, FAULTY one whose check fails (exit code 1). The
launcher's calls use a copy of TEST_PREFIX in SCRATCH; the program's own
calls use TEST_PREFIX."""
import os
import shutil
import subprocess
import sys
import time

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print('check failed: ' + message, file=sys.stderr)
    return ok


def prefix_processes(prefix):
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open(f'/proc/{pid}/environ', 'rb') as f:
                if ('WINEPREFIX=' + prefix).encode() in f.read().split(b'\0'):
                    found.append(pid)
        except OSError:
            continue
    return found


class Tool:
    def __init__(self, launcher, exe, test_prefix, launcher_prefix):
        self.launcher, self.exe = launcher, exe
        self.env = dict(os.environ, GAUGEBENCH_WINEPREFIX=launcher_prefix)
        self.env.pop('DISPLAY', None)
        self.wine_env = dict(self.env, WINEPREFIX=test_prefix, WINEDEBUG='-all', LC_ALL='C.UTF-8',
                             WINEDLLOVERRIDES='mscoree,mshtml=')

    def run(self, *args, direct=False):
        command = ['wine', self.exe, *args] if direct else [self.launcher, *args]
        done = subprocess.run(command, env=self.wine_env if direct else self.env, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=240)
        return done.returncode, done.stdout.decode(), done.stderr.decode()


def host_path(path, direct):
    """The path as the program under wine takes it: the launcher hands Linux paths over."""
    return 'Z:' + path.replace('/', '\\') if direct else path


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
    ('empty/notes.txt', 'text'),
    ('\u00e9cran.gau', 'sound'),
]
# The modules of the tree in the order check takes them: "gauge02b" and
# "Gauge2" hold the same number, then "b" sorts before its end; the folder
# "c.gau" is walked; "écran" after "Zeta", as its upper case É sorts.
ORDER = ['alpha.GAU', 'b/Gauge2.gau', 'b/gauge02b.gau', 'b/gauge10.gau', 'c.gau/x.gau',
         'Zeta.gau', '\u00e9cran.gau']


def make_tree(root, sound, faulty):
    for name, what in TREE:
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if what == 'text':
            with open(path, 'w') as f:
                f.write('not a module\n')
        else:
            shutil.copy(sound if what == 'sound' else faulty, path)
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


def check_folder(tool, root, sound_path, direct):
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
        check(line == path + ': ok' if name != 'c.gau/x.gau' else line.endswith(']'),
              f'{how}: {path}: {line!r}')
    # The links passed over, each with a note that names the folder it leads to.
    notes = [line for line in err.splitlines() if ': note: ' in line]
    check(notes == [prefix + 'loop: note: a link to a folder walked already (' + folder +
                    '), passed over',
                    prefix + 'zz_link: note: a link to a folder walked already (' + prefix +
                    'b), passed over'],
          f'{how}: the notes on links: {notes}\n{err}')
    # A folder without modules, in its place; the rest still checked.
    empty = prefix + 'none'
    code, out, err = tool.run('check', empty, prefix + 'alpha.GAU', direct=direct)
    check(code == 2 and err == empty + ': no .gau file in the folder or its subfolders '
          '[file-unreadable]\n' and out == prefix + 'alpha.GAU: ok\n' + out.split('\n', 1)[1],
          f'{how} check of a folder without modules: exit code {code}:\n{out}{err}')


def main():
    launcher, exe, test_prefix, sound, faulty, scratch = sys.argv[1:7]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    prefix = os.path.join(scratch, 'wine')
    copy = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support', 'wine_prefix.sh')
    if not check(subprocess.run([copy, 'copy', test_prefix, prefix]).returncode == 0,
                 f'cannot copy {test_prefix}'):
        return 1
    open(os.path.join(prefix, '.gaugebench-ready'), 'w').close()
    root = os.path.join(scratch, 'Gauges')
    make_tree(root, sound, faulty)
    tool = Tool(launcher, exe, test_prefix, prefix)
    try:
        for direct in (False, True):
            check_folder(tool, root, sound, direct)
    finally:
        tool.run('--stop-wine')
        deadline = time.time() + 10
        while prefix_processes(prefix) and time.time() < deadline:
            time.sleep(0.2)
    check(not prefix_processes(prefix), 'processes left in the prefix')
    print(f'module_folders_test: {len(failures)} failed checks')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
