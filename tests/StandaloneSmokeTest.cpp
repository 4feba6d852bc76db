// Starts the standalone program on an X display, waits for its window, asks it
// to close the way a window manager does, and expects a clean exit.
// Usage: StandaloneSmokeTest <path to the standalone program>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

int ignoreXErrors (Display*, XErrorEvent*) { return 0; } // windows may vanish while we look

Window findWindowNamed (Display* display, Window parent, const char* name)
{
    Window root, parentOut, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, parent, &root, &parentOut, &children, &count) == 0)
        return 0;

    Window match = 0;
    for (unsigned int i = 0; i < count && match == 0; ++i)
    {
        // The name may come as UTF-8 or compound text; for a plain ASCII
        // name the bytes are the same either way.
        XTextProperty windowName {};
        if (XGetWMName (display, children[i], &windowName) != 0 && windowName.value != nullptr)
        {
            if (windowName.nitems == std::strlen (name)
                && std::memcmp (windowName.value, name, windowName.nitems) == 0)
                match = children[i];
            XFree (windowName.value);
        }

        if (match == 0)
            match = findWindowNamed (display, children[i], name);
    }

    if (children != nullptr)
        XFree (children);

    return match;
}

bool waitForExit (pid_t child, int seconds, int& status)
{
    const auto deadline = Clock::now() + std::chrono::seconds (seconds);
    while (Clock::now() < deadline)
    {
        if (waitpid (child, &status, WNOHANG) == child)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return false;
}

int fail (pid_t child, const char* message)
{
    std::fprintf (stderr, "FAILED: %s\n", message);
    if (child > 0)
    {
        kill (child, SIGKILL);
        int status = 0;
        waitpid (child, &status, 0);
    }
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail (0, "usage: StandaloneSmokeTest <standalone program>");

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return fail (0, "no X display (run under xvfb-run)");
    XSetErrorHandler (ignoreXErrors);

    // A window manager would have made these atoms before any program starts;
    // JUCE only looks them up, so without them it could not recognise the close.
    const Atom protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    XInternAtom (display, "WM_TAKE_FOCUS", False);
    XInternAtom (display, "_NET_WM_PING", False);
    XFlush (display);

    // A throw-away home, so the program's settings file lands nowhere real.
    char home[] = "/tmp/corvalenta-standalone-XXXXXX";
    if (mkdtemp (home) == nullptr)
        return fail (0, "cannot make a temporary home");
    setenv ("HOME", home, 1);

    pid_t child = 0;
    char* const childArgs[] = { argv[1], nullptr };
    if (posix_spawn (&child, argv[1], nullptr, nullptr, childArgs, environ) != 0)
        return fail (0, "cannot start the standalone program");

    // The window is created before it is shown: wait until it is on screen.
    Window window = 0;
    XWindowAttributes attributes {};
    const auto deadline = Clock::now() + std::chrono::seconds (30);
    while (Clock::now() < deadline)
    {
        int status = 0;
        if (waitpid (child, &status, WNOHANG) == child)
            return fail (0, "the standalone program ended before showing its window");

        window = findWindowNamed (display, DefaultRootWindow (display), "Corvalenta");
        if (window != 0 && XGetWindowAttributes (display, window, &attributes) != 0
            && attributes.map_state == IsViewable)
            break;

        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    }

    if (window == 0 || attributes.map_state != IsViewable)
        return fail (child, "no window named Corvalenta was shown");

    std::printf ("window %lx shown at %dx%d\n", window, attributes.width, attributes.height);
    if (attributes.width < 820 || attributes.height < 626)
        return fail (child, "the window is smaller than the effect's 820 x 626 editor");

    // Let it run for a moment with its timers and (absent) audio device.
    std::this_thread::sleep_for (std::chrono::seconds (2));

    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = protocols;
    close.xclient.format = 32;
    close.xclient.data.l[0] = (long) deleteWindow;
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &close);
    XFlush (display);

    int status = 0;
    if (! waitForExit (child, 20, status))
        return fail (child, "the standalone program did not exit when asked to close");

    XCloseDisplay (display);
    std::string cleanup = std::string ("rm -rf '") + home + "'";
    if (std::system (cleanup.c_str()) != 0)
        std::fprintf (stderr, "could not remove %s\n", home);

    if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return fail (0, "the standalone program did not exit cleanly");

    return 0;
}
