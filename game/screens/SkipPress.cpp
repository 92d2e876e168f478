// SkipPress.cpp -- Space, Enter (not Alt+Enter) or the left button pressed to end a waiting screen.
#include "SkipPress.h"

#include "zorvik/ZKInput.h"

namespace {
constexpr unsigned char kSkipKeys[3] = {ZK_VK_SPACE, ZK_VK_RETURN, ZK_VK_LBUTTON};
}  // namespace

void SkipPress::Reset() {
    for (bool& armed : armed_) armed = false;
}

bool SkipPress::Taken() {
    bool taken = false;
    for (int i = 0; i < 3; ++i) {
        const unsigned char key = kSkipKeys[i];
        if (!ZKInputCheckCurr(key)) {
            armed_[i] = true;
            continue;
        }
        // Alt+Enter belongs to the window; Enter held through it stays spent.
        if (key == ZK_VK_RETURN && ZKInputCheckCurr(ZK_VK_MENU)) {
            armed_[i] = false;
            continue;
        }
        if (armed_[i]) {
            ZKInputSwallow(key);
            taken = true;
        }
    }
    return taken;
}
