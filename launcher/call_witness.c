/* The witness of one ./gaugebench call, a Linux program: it runs the tool,
   notes how each of the call's processes ended, and ends every process of
   the call once the tool has ended, or once the launcher has, by any path.

     call_witness LAUNCHER_PID ENDINGS MARK COMMAND ARGS...
     call_witness --sweep MARK

   The tool runs in a process group of its own, in a session of the witness's
   own. Wine starts each Windows process of the tool (its child copies too) as
   a Unix process of its own whose parent then ends: as a subreaper the
   witness becomes their parent and learns how each one ended. For each it
   writes a note into the folder ENDINGS, ENDINGS/PID, "signal N" or "exit N",
   so that the tool can tell a process killed from outside from one that a
   module's code ended.

   The call's processes are the witness's descendants: each process that
   the tool starts (a Unix program that a module starts, also one that wine
   makes the leader of a session of its own) comes to it as its parent ends.
   They also hold MARK (NAME=VALUE) in their environment, which the launcher
   gives the tool alone. Once the tool has ended, or the launcher
   (LAUNCHER_PID) has, or the witness is told to end by SIGTERM, SIGINT or
   SIGHUP, it kills them all and returns once they are gone: so no process
   of the call outlives it. Its exit code is the tool's, 128 + N for a tool
   that signal N ended, or for a call that signal N told to end. The notes
   go with it, but for a tool that ended by itself with a code other than 0,
   1 or 2, whose note (ENDINGS/tool) the launcher reads and then removes.
   ENDINGS is DIR/call.LAUNCHER_PID.TIME: a folder of notes beside it that a
   witness which was itself killed left goes once it is an hour old and its
   launcher has ended.

   --sweep kills every process that holds MARK and returns once they are
   gone: the launcher's last resort, for a witness that was itself killed. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { ending_looks = 500, look_ms = 10 }; /* at most 5 s to see the call's processes gone */

static const char *endings;
static pid_t tool;
static int tool_status = -1;
static int signals = -1;   /* the signals' descriptor */
static int subreaper = -1; /* 0 once the witness is the parent of the call's orphans */

/* A note, written whole under a temporary name and then renamed, so that
   the tool reads it whole or not at all. */
static void note(const char *name, int status) {
    char path[PATH_MAX], fresh[PATH_MAX], text[32];
    if (snprintf(path, sizeof path, "%s/%s", endings, name) >= (int)sizeof path ||
        snprintf(fresh, sizeof fresh, "%s.new", path) >= (int)sizeof fresh)
        return;
    const int length = WIFSIGNALED(status) ? snprintf(text, sizeof text, "signal %d\n", WTERMSIG(status))
                                           : snprintf(text, sizeof text, "exit %d\n", WEXITSTATUS(status));
    const int file = open(fresh, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    const int written = (int)write(file, text, (size_t)length);
    close(file);
    if (written != length || rename(fresh, path) != 0)
        unlink(fresh);
}

/* Reaps every child that has ended, noting each; 0 once the witness has no
   child left. */
static int reap(void) {
    for (;;) {
        int status;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid < 0)
            return errno == EINTR ? 1 : 0;
        if (pid == 0)
            return 1;
        char name[16];
        snprintf(name, sizeof name, "%d", (int)pid);
        note(name, status);
        if (pid == tool) {
            tool_status = status;
            note("tool", status);
        }
    }
}

/* Kills the witness's own children (the orphans of the call come to it);
   how many it met. */
static int kill_children(void) {
    char path[64], list[8192];
    snprintf(path, sizeof path, "/proc/self/task/%d/children", (int)getpid());
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    const ssize_t got = read(file, list, sizeof list - 1);
    close(file);
    if (got <= 0)
        return 0;
    list[got] = '\0';
    int met = 0;
    for (char *at = list;;) {
        char *end;
        const long pid = strtol(at, &end, 10);
        if (end == at)
            return met;
        kill((pid_t)pid, SIGKILL);
        ++met;
        at = end;
    }
}

/* Whether the NUL-separated environment holds the entry `mark` whole. */
static int holds(const char *environ, size_t size, const char *mark, size_t mark_size) {
    for (size_t at = 0; at + mark_size <= size;) {
        if (memcmp(environ + at, mark, mark_size) == 0 && (at + mark_size == size || environ[at + mark_size] == '\0'))
            return 1;
        const char *next = memchr(environ + at, '\0', size - at);
        if (!next)
            return 0;
        at = (size_t)(next - environ) + 1;
    }
    return 0;
}

/* Kills every other process whose environment holds the mark, read once
   from /proc; how many it met. A killed process leaves the list once it is
   gone (a process that has ended shows an empty environment). */
static int kill_marked(const char *mark) {
    static char environ[1 << 17];
    const size_t mark_size = strlen(mark);
    const pid_t self = getpid();
    DIR *processes = opendir("/proc");
    if (!processes)
        return 0;
    int met = 0;
    for (struct dirent *entry; (entry = readdir(processes));) {
        char *end;
        const long pid = strtol(entry->d_name, &end, 10);
        if (*end || end == entry->d_name || pid == self)
            continue;
        char path[64];
        snprintf(path, sizeof path, "/proc/%ld/environ", pid);
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            continue; /* gone, or another user's */
        size_t size = 0;
        ssize_t got;
        while (size < sizeof environ && (got = read(file, environ + size, sizeof environ - size)) > 0)
            size += (size_t)got;
        close(file);
        if (holds(environ, size, mark, mark_size)) {
            kill((pid_t)pid, SIGKILL);
            ++met;
        }
    }
    closedir(processes);
    return met;
}

static void pause_a_look(void) {
    const struct timespec look = {0, look_ms * 1000000L};
    nanosleep(&look, NULL);
}

/* Waits up to a look's time for a child to end. */
static void wait_a_look(void) {
    struct pollfd child = {signals, POLLIN, 0};
    poll(&child, 1, look_ms);
    struct signalfd_siginfo told;
    while (read(signals, &told, sizeof told) == (ssize_t)sizeof told) {
    }
}

/* Ends the call's processes until none is left: the tool's group and the
   witness's children, each orphan of the call coming to it as its parent
   ends; where the witness could not be made their parent, every holder of
   the mark, read from /proc. */
static void end_the_call(const char *mark) {
    for (int look = 0; look < ending_looks; ++look) {
        reap();
        if (tool > 0 && tool_status < 0)
            kill(-tool, SIGKILL);
        if (!kill_children() && !(subreaper < 0 && kill_marked(mark)) && !reap())
            return;
        wait_a_look();
    }
}

static int sweep(const char *mark) {
    for (int look = 0; look < ending_looks; ++look) {
        if (!kill_marked(mark))
            return 0;
        pause_a_look();
    }
    return 1;
}

/* Whether the launcher of the call whose notes are in the folder named
   call.PID.TIME still runs (a long fuzz writes no note for hours). */
static int launcher_runs(const char *folder) {
    if (strncmp(folder, "call.", 5) != 0)
        return 0;
    char *end;
    const long pid = strtol(folder + 5, &end, 10);
    return end != folder + 5 && *end == '.' && pid > 0 && (kill((pid_t)pid, 0) == 0 || errno == EPERM);
}

/* Removes the notes (but the tool's own where the launcher reads it), and
   folders of notes beside them that an hour has left and whose launcher has
   ended. */
static void clear_notes(int keep_tool_note) {
    DIR *folder = opendir(endings);
    if (folder) {
        for (struct dirent *entry; (entry = readdir(folder));)
            if (entry->d_name[0] != '.' && !(keep_tool_note && strcmp(entry->d_name, "tool") == 0))
                unlinkat(dirfd(folder), entry->d_name, 0);
        closedir(folder);
    }
    if (!keep_tool_note)
        rmdir(endings);

    char all[PATH_MAX];
    snprintf(all, sizeof all, "%s", endings);
    char *slash = strrchr(all, '/');
    if (!slash)
        return;
    *slash = '\0';
    DIR *calls = opendir(all);
    if (!calls)
        return;
    const time_t hour_ago = time(NULL) - 3600;
    for (struct dirent *entry; (entry = readdir(calls));) {
        struct stat about;
        if (entry->d_name[0] == '.' || fstatat(dirfd(calls), entry->d_name, &about, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(about.st_mode) || about.st_mtime > hour_ago || launcher_runs(entry->d_name))
            continue;
        const int old = openat(dirfd(calls), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR *notes = old >= 0 ? fdopendir(old) : NULL;
        if (notes) {
            for (struct dirent *left; (left = readdir(notes));)
                if (strcmp(left->d_name, ".") != 0 && strcmp(left->d_name, "..") != 0)
                    unlinkat(old, left->d_name, 0);
            closedir(notes);
        } else if (old >= 0) {
            close(old);
        }
        unlinkat(dirfd(calls), entry->d_name, AT_REMOVEDIR);
    }
    closedir(calls);
}

/* A descriptor that becomes readable when the launcher ends; -1 where the
   system gives none (then the witness looks every tenth of a second). */
static int watch_launcher(pid_t launcher) {
#ifdef SYS_pidfd_open
    return (int)syscall(SYS_pidfd_open, launcher, 0);
#else
    (void)launcher;
    return -1;
#endif
}

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "--sweep") == 0)
        return sweep(argv[2]);
    if (argc < 5) {
        fprintf(stderr, "usage: call_witness LAUNCHER_PID ENDINGS MARK COMMAND ARGS...\n"
                        "       call_witness --sweep MARK\n");
        return 2;
    }
    const pid_t launcher = (pid_t)atoi(argv[1]);
    endings = argv[2];
    const char *mark = argv[3];

    /* Signals come through a descriptor, looked at beside the launcher's. */
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGCHLD);
    sigaddset(&handled, SIGTERM);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGHUP);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &handled, &before);
    signals = signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);
    const int launcher_end = watch_launcher(launcher);
    if (launcher_end >= 0)
        fcntl(launcher_end, F_SETFD, FD_CLOEXEC);

    setsid(); /* fails only for a group leader, which keeps its session */
    subreaper = prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    char *all = strdup(endings), *slash = strrchr(all, '/');
    if (slash) {
        *slash = '\0';
        mkdir(all, 0755);
    }
    free(all);
    mkdir(endings, 0755);
    /* The tool's processes find their own Unix process among the witness's
       children (tool/isolation/outside_kill.h). */
    char self[16];
    snprintf(self, sizeof self, "%d", (int)getpid());
    setenv("GAUGEBENCH_ENDINGS", endings, 1);
    setenv("GAUGEBENCH_WITNESS", self, 1);

    tool = fork();
    if (tool == 0) {
        setpgid(0, 0);
        sigprocmask(SIG_SETMASK, &before, NULL);
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    if (tool > 0)
        setpgid(tool, tool); /* either side may come first */

    /* What told the witness to end before the tool had: the signal, or -1
       for the launcher's end. */
    int told_to_end = tool < 0 ? -1 : 0;
    while (!told_to_end && tool_status < 0) {
        struct pollfd looks[2] = {{signals, POLLIN, 0}, {launcher_end, POLLIN, 0}};
        const int count = launcher_end >= 0 ? 2 : 1;
        const int ready = poll(looks, (nfds_t)count, launcher_end >= 0 ? -1 : 100);
        if (ready < 0 && errno != EINTR)
            told_to_end = -1;
        struct signalfd_siginfo told;
        while (read(signals, &told, sizeof told) == (ssize_t)sizeof told)
            if (told.ssi_signo != SIGCHLD && !told_to_end)
                told_to_end = (int)told.ssi_signo;
        reap();
        if ((count == 2 && (looks[1].revents & (POLLIN | POLLHUP | POLLERR))) ||
            (launcher_end < 0 && kill(launcher, 0) != 0 && errno == ESRCH))
            told_to_end = -1;
    }
    end_the_call(mark);

    if (tool < 0) {
        clear_notes(0);
        return 127; /* the tool could not be started */
    }
    if (told_to_end || tool_status < 0) {
        /* The call was ended from outside: no one reads the tool's note, and
           the exit code says the signal, as the launcher's own would. */
        clear_notes(0);
        return 128 + (told_to_end > 0 ? told_to_end : SIGKILL);
    }
    const int code = WIFSIGNALED(tool_status) ? 128 + WTERMSIG(tool_status) : WEXITSTATUS(tool_status);
    clear_notes(code > 2);
    return code;
}
