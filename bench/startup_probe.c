// SPDX-License-Identifier: GPL-3.0-or-later
/* Measures how long a program takes from its start to the first window with
 * a given caption appearing on the X display, and how much memory it has
 * used by then.
 *
 *   startup_probe CAPTION TIMEOUT_MS PROGRAM [ARGS...]
 *
 * Starts PROGRAM, waits for a top-level window titled CAPTION to be mapped
 * (a CAPTION that begins with "*" matches any caption holding the rest),
 * then prints one line "<milliseconds> <VmHWM kB> <VmRSS kB>" of the
 * program's own process and closes the window as the window manager's close
 * box does (WM_DELETE_WINDOW), so that the program ends by its own closing
 * steps and leaves nothing behind for the next start.  Exit status 0 on
 * success, 1 when no such window appeared in time or the program ended
 * first, 2 on usage errors, 3 when the program had to be killed because it
 * did not end within 5 seconds of the close.
 *
 * The window is seen through X events, not by polling, so the figure is not
 * rounded to a polling interval and nothing competes with the program for
 * the processor while it starts. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* The window's caption (_NET_WM_NAME, else WM_NAME) equals want. */
static int titled(Display *d, Window w, const char *want)
{
    Atom net = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n, left;
    unsigned char *data = NULL;
    int same = 0;
    const int part = want[0] == '*';
    if (part)
        ++want;
    if (XGetWindowProperty(d, w, net, 0, 4096, False, utf8, &type, &format, &n, &left, &data) == Success && data) {
        if (type == utf8)
            same = part ? strstr((const char *)data, want) != NULL : strlen(want) == n && memcmp(data, want, n) == 0;
        XFree(data);
        if (same)
            return 1;
    }
    XTextProperty tp;
    if (XGetWMName(d, w, &tp) && tp.value) {
        char **list = NULL;
        int count = 0;
        if (Xutf8TextPropertyToTextList(d, &tp, &list, &count) >= 0 && count > 0)
            same = part ? strstr(list[0], want) != NULL : strcmp(list[0], want) == 0;
        if (list)
            XFreeStringList(list);
        XFree(tp.value);
    }
    return same;
}

/* "VmHWM:" and "VmRSS:" of /proc/pid/status, in kB. */
static void memory(pid_t pid, long *hwm, long *rss)
{
    char path[64], line[256];
    *hwm = *rss = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "VmHWM:", 6) == 0)
            *hwm = strtol(line + 6, NULL, 10);
        else if (strncmp(line, "VmRSS:", 6) == 0)
            *rss = strtol(line + 6, NULL, 10);
    }
    fclose(f);
}

/* Waits up to ms milliseconds for the program to end. */
static int ended(pid_t pid, int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid)
            return 1;
        usleep(10000);
    }
    return 0;
}

/* Ends the program and whatever it started (its process group), and waits
 * for it: SIGTERM, then SIGKILL after 5 seconds. */
static void finish(pid_t pid)
{
    kill(-pid, SIGTERM);
    if (ended(pid, 5000))
        return;
    kill(-pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

static void ask_to_close(Display *d, Window w)
{
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

/* Closes the program's windows as the window manager does for their close
 * boxes: first whatever else is shown on the display (the display is the
 * program's alone; a welcome dialog would keep a program from ending), then
 * the main window w, again for what shows up meanwhile.  Returns 1 when the
 * program then ended by itself within 5 seconds. */
static int close_windows(Display *d, Window w, pid_t pid)
{
    for (int round = 0; round < 10; ++round) {
        Window root_ret, parent, *kids = NULL;
        unsigned int n = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &kids, &n)) {
            for (unsigned int i = n; i-- > 0;) {
                XWindowAttributes a;
                if (kids[i] != w && XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable
                    && !a.override_redirect)
                    ask_to_close(d, kids[i]);
            }
            if (kids)
                XFree(kids);
        }
        if (round == 0)
            ask_to_close(d, w);
        if (ended(pid, 500))
            return 1;
    }
    finish(pid);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s CAPTION TIMEOUT_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const char *caption = argv[1];
    const double timeout = atof(argv[2]);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "startup_probe: cannot open display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
        return 2;
    }
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = now_ms();
    pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 2;
    }
    if (pid == 0) {
        setpgid(0, 0);
        close(ConnectionNumber(d));
        /* Our standard output carries the figures alone. */
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execv(argv[3], argv + 3);
        fprintf(stderr, "startup_probe: cannot start %s: %s\n", argv[3], strerror(errno));
        _exit(127);
    }

    /* Windows mapped so far whose caption may still change. */
    Window mapped[256];
    int nmapped = 0;
    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            Window w = 0;
            if (ev.type == MapNotify && ev.xmap.event == root) {
                w = ev.xmap.window;
                if (nmapped < 256)
                    mapped[nmapped++] = w;
                XSelectInput(d, w, PropertyChangeMask);
            } else if (ev.type == PropertyNotify) {
                for (int i = 0; i < nmapped; ++i)
                    if (mapped[i] == ev.xproperty.window)
                        w = ev.xproperty.window;
            }
            if (w && titled(d, w, caption)) {
                const double ms = now_ms() - start;
                long hwm, rss;
                memory(pid, &hwm, &rss);
                printf("%.1f %ld %ld\n", ms, hwm, rss);
                fflush(stdout);
                const int clean = close_windows(d, w, pid);
                XCloseDisplay(d);
                if (!clean)
                    fprintf(stderr, "startup_probe: %s did not end when its window was closed\n", argv[3]);
                return clean ? 0 : 3;
            }
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "startup_probe: %s ended before its window appeared (status %d)\n", argv[3], status);
            return 1;
        }
        const double left = timeout - (now_ms() - start);
        if (left <= 0) {
            fprintf(stderr, "startup_probe: no window \"%s\" within %.0f ms\n", caption, timeout);
            finish(pid);
            return 1;
        }
        fd_set in;
        FD_ZERO(&in);
        FD_SET(fd, &in);
        /* Wake up now and then to notice a program that ended. */
        struct timeval tv = {0, left < 50 ? (long)(left * 1000) : 50000};
        select(fd + 1, &in, NULL, NULL, &tv);
    }
}
