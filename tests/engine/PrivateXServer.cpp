// PrivateXServer.cpp -- a test's own Xvfb and window manager.
#include "PrivateXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Gives a test its own X display and sends it input through xdotool. Start forks Xvfb, learns the
// display number over a pipe, points DISPLAY at the new server and can then fork jwm as well. The
// two child pids and the saved DISPLAY value stay in the object, so that Stop can end the children
// and put the environment back.
void SilenceOutput() {
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        close(devnull);
    }
}

// Sends SIGTERM, polls 100 times at 20 ms, about two seconds, then falls back to SIGKILL. Setting
// pid to -1 makes a repeated call return at once; kill with 0 or -1 would signal a whole group of
// processes.
void StopChild(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace

bool PrivateXServer::Start(int width, int height, bool withWm, bool withoutGlx) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The write end stays open across exec, so Xvfb can be told its descriptor number as text.
    const std::string fd = std::to_string(fds[1]);
    xvfb_ = fork();
    if (xvfb_ == 0) {
        close(fds[0]);
        SilenceOutput();
        if (withoutGlx) {
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", "-extension", "GLX", static_cast<char*>(nullptr));
        } else {
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
        }
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent held this end, read could not report end of file if Xvfb died early.
    close(fds[1]);
    if (xvfb_ < 0) {
        close(fds[0]);
        error_ = "fork failed";
        return false;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The digits may arrive in pieces, so reading goes on until the newline; "12\n" becomes ":12".
    // The ten seconds apply to each wait.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof(buf));
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not start";
        StopChild(xvfb_);
        return false;
    }
    number.erase(number.find('\n'));
    display_ = ":" + number;

    // Copied before setenv, which may invalidate the pointer. hadDisplay_ tells an unset variable
    // from an empty one.
    const char* old = std::getenv("DISPLAY");
    hadDisplay_ = old != nullptr;
    oldDisplay_ = old ? old : "";
    setenv("DISPLAY", display_.c_str(), 1);

    if (withWm) {
        wm_ = fork();
        if (wm_ == 0) {
            SilenceOutput();
            execlp("jwm", "jwm", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (wm_ < 0 || !WaitForWindowManager(10.0)) {
            error_ = "jwm did not take the screen";
            Stop();
            return false;
        }
    }
    return true;
}

// Polls the root window every 50 ms until the property holds exactly one window.
bool PrivateXServer::WaitForWindowManager(double seconds) {
    Display* dpy = XOpenDisplay(display_.c_str());
    if (!dpy) return false;
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    bool ready = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            count == 1) {
            ready = true;
        }
        if (data) XFree(data);
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(dpy);
    // The manager sets the property early; give it a moment to finish its own start-up.
    if (ready) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return ready;
}

void PrivateXServer::Stop() {
    // The manager is a client of the server, so it goes first.
    StopChild(wm_);
    StopChild(xvfb_);
    // A non-empty display_ means Start has changed DISPLAY; after an earlier failure the
    // environment is left alone.
    if (!display_.empty()) {
        if (hadDisplay_) {
            setenv("DISPLAY", oldDisplay_.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        display_.clear();
    }
}

bool RunXdotool(const std::string& args) {
    // The shell parses args, so its quoting rules apply.
    const std::string command = "xdotool " + args + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}
