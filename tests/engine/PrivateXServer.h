// PrivateXServer.h -- a test's own Xvfb (and optionally a window manager), so screen size and pointer
// belong to one test and tests can run side by side.
#pragma once

#include <string>
#include <sys/types.h>

class PrivateXServer {
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer() { Stop(); }

    // Starts Xvfb with one screen of width by height (24 bit) and points DISPLAY at it; with withWm,
    // also starts jwm and waits until it manages the screen; withoutGlx leaves OpenGL out of the server.
    // false (with a message in Error()) on failure.
    bool Start(int width, int height, bool withWm, bool withoutGlx = false);
    // Stops the window manager and the server (engine windows on it must be gone by then) and restores
    // DISPLAY.
    void Stop();

    const std::string& DisplayName() const { return display_; }
    const std::string& Error() const { return error_; }

private:
    bool WaitForWindowManager(double seconds);
    pid_t xvfb_ = -1, wm_ = -1;
    std::string display_, error_, oldDisplay_;
    bool hadDisplay_ = false;
};

// Runs "xdotool <args>" against DISPLAY; true when it exited with 0.
bool RunXdotool(const std::string& args);
