// SkipPress.h -- Space, Enter (not Alt+Enter) or the left button pressed to end a waiting screen.
#pragma once

// One waiting screen's view of the skip keys. A key held when the screen began counts only once it
// has been up, so the press that led here skips nothing.
class SkipPress {
public:
    // At the screen's start: every skip key must be seen up before it counts.
    void Reset();
    // After ZKInputUpdate: true when a skip key went down in this frame after being seen up here.
    // That key is then swallowed, so the screen the skip leads to ignores it until it is released.
    bool Taken();

private:
    bool armed_[3] = {false, false, false};
};
