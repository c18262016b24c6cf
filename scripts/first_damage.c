// Prints when a program first draws a picture into its window: it listens on the display (DISPLAY)
// for windows being made, and at the first drawing into one of them (the DAMAGE extension) that
// leaves more than one colour in the window, it prints the time of that drawing (nanoseconds since
// the epoch, the clock `date +%s%N` reads) and exits. The server's own filling of a new window with
// its background colour does not count. Prints "ready" once it listens. Used by
// scripts/startup_time.sh to time any program's first frame the same way.
//
//   cc -O2 -o first_damage scripts/first_damage.c -lX11 -lXdamage
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

// A window that is not on the screen yet cannot be read: such errors are expected.
static int IgnoreError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

// Whether the window shows more than one colour, over a grid of 32 x 18 points.
static int ShowsAPicture(Display* display, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2) return 0;
    XImage* image = XGetImage(display, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long first = XGetPixel(image, 0, 0);
    int picture = 0;
    for (int gy = 0; gy < 18 && !picture; ++gy)
        for (int gx = 0; gx < 32 && !picture; ++gx)
            picture = XGetPixel(image, gx * (a.width - 1) / 31, gy * (a.height - 1) / 17) != first;
    XDestroyImage(image);
    return picture;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_damage: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "first_damage: the display has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    alarm(30);  // a program that never draws
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == CreateNotify) {
            // Its own windows too: a program may draw into a window inside its top-level one.
            XSelectInput(display, e.xcreatewindow.window, SubstructureNotifyMask);
            XDamageCreate(display, e.xcreatewindow.window, XDamageReportNonEmpty);
            XSync(display, False);
        } else if (e.type == damageEvent + XDamageNotify) {
            struct timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
            XDamageSubtract(display, d->damage, None, None);
            if (!ShowsAPicture(display, d->drawable)) continue;
            printf("%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
            return 0;
        }
    }
}
