// window_probe: starts a program under X and reports, from outside it, how quickly its window
// came up and showed a picture, and what it used of memory and processor afterwards.
//
//   window_probe FIRST SECOND -- PROGRAM [ARGS...]
//
// FIRST and SECOND are seconds after the launch. Printed on one line:
//   mapped_s    first top-level window mapped (viewable), seconds after launch
//   picture_s   first moment the screen shows more than 16 colours (a drawn frame, not a blank)
//   hwm1_kb rss1_kb   peak and current resident memory at FIRST
//   hwm2_kb rss2_kb   the same at SECOND
//   cpu_pct     processor time between FIRST and SECOND, per cent of one core
//   threads     the program's threads at SECOND
// A value it could not take is -1. The program (and anything it started) ends at SECOND.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

// A top-level window that is viewable and more than a pixel across.
static int AnyWindowMapped(Display* d) {
    Window root, parent, *children = NULL;
    unsigned count = 0;
    int found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width > 1 && a.height > 1)
            found = 1;
    }
    if (children) XFree(children);
    return found;
}

typedef struct {
    XImage* image;
    XShmSegmentInfo shm;
} Grab;

static int OpenScreen(Display* d, Grab* s) {
    const int w = DisplayWidth(d, 0), h = DisplayHeight(d, 0);
    s->image = XShmCreateImage(d, DefaultVisual(d, 0), DefaultDepth(d, 0), ZPixmap, NULL, &s->shm, w, h);
    if (!s->image) return 0;
    s->shm.shmid = shmget(IPC_PRIVATE, (size_t)s->image->bytes_per_line * h, IPC_CREAT | 0600);
    if (s->shm.shmid < 0) return 0;
    s->shm.shmaddr = s->image->data = shmat(s->shm.shmid, NULL, 0);
    s->shm.readOnly = False;
    XShmAttach(d, &s->shm);
    XSync(d, False);
    shmctl(s->shm.shmid, IPC_RMID, NULL);  // freed once both sides let go
    return 1;
}

// More than 16 colours on the screen (every other pixel of every other row is looked at).
static int ShowsAPicture(Display* d, Grab* s) {
    if (!XShmGetImage(d, DefaultRootWindow(d), s->image, 0, 0, AllPlanes)) return 0;
    uint32_t seen[17];
    int n = 0;
    for (int y = 0; y < s->image->height && n <= 16; y += 2) {
        const uint32_t* row = (const uint32_t*)(s->image->data + (size_t)y * s->image->bytes_per_line);
        for (int x = 0; x < s->image->width && n <= 16; x += 2) {
            const uint32_t p = row[x] & 0xFFFFFFu;
            int known = 0;
            for (int i = 0; i < n && !known; ++i) known = seen[i] == p;
            if (!known) seen[n++] = p;
        }
    }
    return n > 16;
}

typedef struct {
    long hwm, rss;
    long long ticks;
    int threads;
    double at;
} Sample;

static Sample Take(pid_t pid, double at) {
    Sample s = {-1, -1, -1, -1, at};
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (f) {
        while (fgets(line, sizeof line, f)) {
            sscanf(line, "VmHWM: %ld", &s.hwm);
            sscanf(line, "VmRSS: %ld", &s.rss);
            sscanf(line, "Threads: %d", &s.threads);
        }
        fclose(f);
    }
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    f = fopen(path, "r");
    if (f) {
        char buffer[4096];
        const size_t got = fread(buffer, 1, sizeof buffer - 1, f);
        buffer[got] = 0;
        fclose(f);
        // Fields after the command name (which may hold spaces): state is the 3rd, utime the 14th.
        const char* p = strrchr(buffer, ')');
        unsigned long long utime = 0, stime = 0;
        if (p && sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) == 2)
            s.ticks = (long long)(utime + stime);
    }
    return s;
}

static void End(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) break;
        usleep(50000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, NULL, WNOHANG);
}

int main(int argc, char** argv) {
    if (argc < 5 || strcmp(argv[3], "--") != 0) {
        fprintf(stderr, "usage: window_probe FIRST SECOND -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const double first = atof(argv[1]), second = atof(argv[2]);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "window_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    Grab screen;
    const int canLook = OpenScreen(d, &screen);

    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // The program's own output goes to WINDOW_PROBE_LOG (or nowhere), not into the report.
        const char* log = getenv("WINDOW_PROBE_LOG");
        const int out = open(log ? log : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    setpgid(pid, pid);
    double mapped = -1, picture = -1;
    Sample one = {-1, -1, -1, -1, 0}, two = one;
    int ended = 0;
    for (;;) {
        const double t = Now() - start;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            ended = 1;
            break;
        }
        if (mapped < 0 && AnyWindowMapped(d)) mapped = Now() - start;
        if (mapped >= 0 && picture < 0 && canLook && ShowsAPicture(d, &screen)) picture = Now() - start;
        if (one.ticks < 0 && t >= first) one = Take(pid, t);
        if (t >= second) {
            two = Take(pid, t);
            break;
        }
        // Look often until the picture is up, then only for the samples.
        usleep(picture < 0 ? 2000 : 20000);
    }
    if (!ended) End(pid);
    const long hz = sysconf(_SC_CLK_TCK);
    const double cpu = one.ticks >= 0 && two.ticks >= 0 && two.at > one.at
                           ? 100.0 * (double)(two.ticks - one.ticks) / (double)hz / (two.at - one.at)
                           : -1;
    printf("mapped_s=%.3f picture_s=%.3f hwm1_kb=%ld rss1_kb=%ld hwm2_kb=%ld rss2_kb=%ld cpu_pct=%.2f threads=%d ended_early=%d\n",
           mapped, picture, one.hwm, one.rss, two.hwm, two.rss, cpu, two.threads, ended);
    XCloseDisplay(d);
    return 0;
}
