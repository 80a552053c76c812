// SPDX-License-Identifier: GPL-3.0-or-later
/* Presses keys on the program's windows through XTest and times how long
 * the program takes to show the result: from the key press to the last
 * damage (XDamage) of any of its windows before the screen stays still, or
 * to the replacement of a file.
 *
 *   gui_probe press PID CAPTION KEYS QUIET_MS [FILE]
 *       Gives the keyboard focus to the top-level window of process PID
 *       whose caption begins with CAPTION,
 *       presses KEYS (xdotool's names, "+" between modifiers and the key,
 *       e.g. ctrl+a, End, shift+Tab; groups separated by commas, such as
 *       alt+f,b, are pressed in turn and only the last is timed) and prints "<ms to the last damage>
 *       <ms to FILE replaced>" (-1 where there was none).  The screen counts
 *       as still after QUIET_MS without damage; windows that appear meanwhile
 *       are watched too.
 *   gui_probe close PID CAPTION_PREFIX
 *       Asks the first top-level window of PID whose caption begins with the
 *       prefix to close, as its close button does, and waits until it is
 *       gone.
 *
 * Exit status 0 on success, 1 when the window is missing or nothing
 * happened within 20 seconds, 2 on usage errors. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* The window's caption (_NET_WM_NAME, else WM_NAME), malloc'ed, or NULL. */
static char *caption(Display *d, Window w)
{
    Atom net = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n, left;
    unsigned char *data = NULL;
    if (XGetWindowProperty(d, w, net, 0, 4096, False, utf8, &type, &format, &n, &left, &data) == Success && data) {
        char *s = strndup((const char *)data, n);
        XFree(data);
        return s;
    }
    XTextProperty tp;
    char *s = NULL;
    if (XGetWMName(d, w, &tp) && tp.value) {
        char **list = NULL;
        int count = 0;
        if (Xutf8TextPropertyToTextList(d, &tp, &list, &count) >= 0 && count > 0)
            s = strdup(list[0]);
        if (list)
            XFreeStringList(list);
        XFree(tp.value);
    }
    return s;
}

static long wanted_pid = -1;

static long window_pid(Display *d, Window w)
{
    Atom type;
    int format;
    unsigned long n, left;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &n,
                           &left, &data)
            == Success
        && data) {
        if (n == 1 && format == 32)
            pid = *(long *)data;
        XFree(data);
    }
    return pid;
}

/* The first mapped top-level window whose caption equals want (prefix:
 * begins with it), of the process wanted_pid when that is set. */
static Window find(Display *d, const char *want, int prefix)
{
    Window root = DefaultRootWindow(d), parent, *kids = NULL, found = 0;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &kids, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable)
            continue;
        if (wanted_pid >= 0 && window_pid(d, kids[i]) != wanted_pid)
            continue;
        char *c = caption(d, kids[i]);
        if (c && (prefix ? strncmp(c, want, strlen(want)) == 0 : strcmp(c, want) == 0))
            found = kids[i];
        free(c);
    }
    if (kids)
        XFree(kids);
    return found;
}

static int damage_event;

/* Damage objects on every mapped top-level window. */
static void watch_all(Display *d)
{
    Window root = DefaultRootWindow(d), parent, *kids = NULL;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &kids, &n))
        return;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable && a.class == InputOutput)
            XDamageCreate(d, kids[i], XDamageReportNonEmpty);
    }
    if (kids)
        XFree(kids);
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

/* Lets ms pass, taking in the damage reported meanwhile (windows that
 * appear are watched too). */
static void settle_damage(Display *d, double ms)
{
    double settle = now_ms() + ms;
    while (now_ms() < settle) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damage_event + XDamageNotify)
                XDamageSubtract(d, ((XDamageNotifyEvent *)&e)->damage, None, None);
            else if (e.type == MapNotify)
                XDamageCreate(d, e.xmap.window, XDamageReportNonEmpty);
        }
        usleep(2000);
    }
}

/* Presses one group of keys ("ctrl+shift+a"): modifiers down in order, the
 * key, then up in reverse.  Nonzero for an unknown key. */
static int press_keys(Display *d, const char *keys)
{
    KeyCode codes[8];
    int n = 0;
    char buf[128];
    snprintf(buf, sizeof buf, "%s", keys);
    for (char *tok = strtok(buf, "+"); tok && n < 8; tok = strtok(NULL, "+")) {
        const char *name = tok;
        if (!strcmp(tok, "ctrl"))
            name = "Control_L";
        else if (!strcmp(tok, "shift"))
            name = "Shift_L";
        else if (!strcmp(tok, "alt"))
            name = "Alt_L";
        KeySym s = XStringToKeysym(name);
        if (s == NoSymbol || !(codes[n] = XKeysymToKeycode(d, s))) {
            fprintf(stderr, "gui_probe: unknown key %s\n", tok);
            return 1;
        }
        ++n;
    }
    for (int i = 0; i < n; ++i)
        XTestFakeKeyEvent(d, codes[i], True, CurrentTime);
    for (int i = n - 1; i >= 0; --i)
        XTestFakeKeyEvent(d, codes[i], False, CurrentTime);
    XFlush(d);
    return 0;
}

static int press(Display *d, const char *title, const char *keys, double quiet, const char *file)
{
    Window w = find(d, title, 1);
    if (!w) {
        fprintf(stderr, "gui_probe: no window titled %s\n", title);
        return 1;
    }
    int err_base;
    if (!XDamageQueryExtension(d, &damage_event, &err_base)) {
        fprintf(stderr, "gui_probe: no DAMAGE extension\n");
        return 1;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    watch_all(d);
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    /* Let the focus change and its repaint pass before the key. */
    settle_damage(d, 150);

    struct stat before;
    int had_file = file && stat(file, &before) == 0;

    /* Groups of keys separated by commas ("alt+f,b"): each but the last
     * is pressed untimed and its repaint let pass; the last is timed. */
    char groups[256];
    snprintf(groups, sizeof groups, "%s", keys);
    char *rest = groups;
    char *group = strsep(&rest, ",");
    while (rest) {
        if (press_keys(d, group))
            return 2;
        settle_damage(d, 150);
        group = strsep(&rest, ",");
    }
    const double t0 = now_ms();
    if (press_keys(d, group))
        return 2;
    double last = -1, replaced = -1, quiet_since = t0;
    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damage_event + XDamageNotify) {
                XDamageSubtract(d, ((XDamageNotifyEvent *)&e)->damage, None, None);
                last = quiet_since = now_ms();
            } else if (e.type == MapNotify) {
                XDamageCreate(d, e.xmap.window, XDamageReportNonEmpty);
                quiet_since = now_ms();
            }
        }
        if (file && replaced < 0) {
            struct stat st;
            if (stat(file, &st) == 0
                && (!had_file || st.st_ino != before.st_ino || st.st_mtim.tv_sec != before.st_mtim.tv_sec
                    || st.st_mtim.tv_nsec != before.st_mtim.tv_nsec || st.st_size != before.st_size))
                replaced = now_ms();
        }
        const double t = now_ms();
        const int done_file = !file || replaced >= 0;
        if (done_file && t - quiet_since >= quiet && (last >= 0 || file))
            break;
        if (t - t0 > 20000) {
            fprintf(stderr, "gui_probe: nothing happened after %s\n", keys);
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, file && replaced < 0 ? 200 : 5000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    printf("%.2f %.2f\n", last >= 0 ? last - t0 : -1.0, replaced >= 0 ? replaced - t0 : -1.0);
    return 0;
}

static int close_window(Display *d, const char *prefix)
{
    Window w = find(d, prefix, 1);
    if (!w) {
        fprintf(stderr, "gui_probe: no window titled %s...\n", prefix);
        return 1;
    }
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    const double t0 = now_ms();
    while (find(d, prefix, 1) == w) {
        if (now_ms() - t0 > 20000)
            return 1;
        usleep(5000);
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s press PID CAPTION KEYS QUIET_MS [FILE] | close PID CAPTION_PREFIX\n", argv[0]);
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "gui_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    int rc = 2;
    wanted_pid = atol(argv[2]);
    if (!strcmp(argv[1], "press") && argc >= 6)
        rc = press(d, argv[3], argv[4], atof(argv[5]), argc > 6 ? argv[6] : NULL);
    else if (!strcmp(argv[1], "close"))
        rc = close_window(d, argv[3]);
    XCloseDisplay(d);
    return rc;
}
