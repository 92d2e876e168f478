// ZKInputPadTest.cpp -- pads through the game-controller layer: hot-plug, the leading pad, layouts, keys laid in.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <fcntl.h>
#include <linux/uinput.h>
#include <unistd.h>
#endif

#include <cstring>
#include <memory>

#include "VirtualPad.h"
#include "ZKInputInternal.h"
#include "zorvik/ZKInput.h"

namespace {

// Brings the pad layer up and down around each test. The update in SetUp runs before a test makes
// its pads, so whatever a test plugs in arrives as a hot-plug. The expected counts take in only
// the test's own pads.
class PadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ZKPadInit(nullptr), 1);
        ZKPadUpdate();
    }
    void TearDown() override { ZKPadExit(); }
};

TEST_F(PadTest, PadsComeAndGoAtAnyUpdateAndTheLastUsedLeads) {
    EXPECT_EQ(ZKPadCount(), 0);
    EXPECT_FALSE(ZKPadCheckCurr(ZK_PAD_A));
    // Held by pointer so that reset() can unplug each pad at a chosen point, in the middle of the
    // test.
    auto first = std::make_unique<VirtualPad>();
    auto second = std::make_unique<VirtualPad>(0x054c, 0x09cc, "Second pad");
    ASSERT_TRUE(first->ok() && second->ok());
    ZKPadUpdate();
    EXPECT_EQ(ZKPadCount(), 2);

    second->Button(ZK_PAD_B, true);
    ZKPadUpdate();
    EXPECT_TRUE(ZKPadActive());
    EXPECT_TRUE(ZKPadCheckTriggered(ZK_PAD_B));
    EXPECT_EQ(ZKPadLayoutOf(), ZK_PAD_LAYOUT_PLAYSTATION);

    // The first pad's press takes the lead; the second's held B is no longer what the game reads.
    first->Button(ZK_PAD_A, true);
    ZKPadUpdate();
    EXPECT_TRUE(ZKPadCheckTriggered(ZK_PAD_A));
    EXPECT_FALSE(ZKPadCheckCurr(ZK_PAD_B));
    EXPECT_EQ(ZKPadLayoutOf(), ZK_PAD_LAYOUT_XBOX);
    // No new input before this update: A stays down but its trigger is gone, since an edge lasts
    // for one update.
    ZKPadUpdate();
    EXPECT_TRUE(ZKPadCheckCurr(ZK_PAD_A));
    EXPECT_FALSE(ZKPadCheckTriggered(ZK_PAD_A));

    // The leader unplugged mid-press: the other pad leads, and nothing reads as still held.
    first.reset();
    ZKPadUpdate();
    EXPECT_EQ(ZKPadCount(), 1);
    EXPECT_FALSE(ZKPadCheckCurr(ZK_PAD_A));
    // The second pad's B was pressed at the start and never let go. It was hidden while the first
    // pad led, and reads as down again once its own pad leads.
    EXPECT_TRUE(ZKPadCheckCurr(ZK_PAD_B));
    second.reset();
    ZKPadUpdate();
    EXPECT_EQ(ZKPadCount(), 0);
    EXPECT_FALSE(ZKPadCheckCurr(ZK_PAD_B));
}

TEST_F(PadTest, StickHasADeadZoneAndLeadsOnlyWhenPushedWell) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    pad.Stick(0.15f, -0.15f);
    ZKPadUpdate();
    // Both start at 1 so that the zeros below prove ZKPadGetStick wrote them.
    float x = 1.0f, y = 1.0f;
    ZKPadGetStick(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(ZKPadActive());
    pad.Stick(1.0f, -0.6f);
    ZKPadUpdate();
    ZKPadGetStick(&x, &y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    // Outside the dead zone the value comes through unscaled. Stretching the range from an edge at
    // 0.15, for example, would give (0.6 - 0.15) / 0.85, about 0.53, and fail here.
    EXPECT_NEAR(y, -0.6f, 0.001f);
    EXPECT_TRUE(ZKPadActive());
}

struct LayoutCase {
    const char* name;
    uint16_t vendor, product;
    int layout;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
class PadLayoutTest : public PadTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(PadLayoutTest, KindOfPadGivesItsGlyphLayout) {
    VirtualPad pad(GetParam().vendor, GetParam().product);
    ASSERT_TRUE(pad.ok());
    // The press makes this pad the leading one before the layout is asked for, as in the test with
    // two pads above.
    pad.Button(ZK_PAD_A, true);
    ZKPadUpdate();
    EXPECT_EQ(ZKPadLayoutOf(), GetParam().layout);
}

// The rows differ only in vendor and product id, so the layout has to follow from those. An id
// pair of no known maker falls back to the Xbox layout.
INSTANTIATE_TEST_SUITE_P(Kinds, PadLayoutTest, testing::Values(
    LayoutCase{"XboxOne", 0x045e, 0x02ea, ZK_PAD_LAYOUT_XBOX},
    LayoutCase{"DualShock4", 0x054c, 0x09cc, ZK_PAD_LAYOUT_PLAYSTATION},
    LayoutCase{"DualSense", 0x054c, 0x0ce6, ZK_PAD_LAYOUT_PLAYSTATION},
    LayoutCase{"SwitchPro", 0x057e, 0x2009, ZK_PAD_LAYOUT_NINTENDO},
    LayoutCase{"UnknownMaker", 0x1234, 0x5678, ZK_PAD_LAYOUT_XBOX}),
    [](const auto& info) { return std::string(info.param.name); });

// No button is pressed here: a single connected pad gets the rumble without having been used
// first.
TEST_F(PadTest, RumbleReachesTheLeadingPad) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok());
    ZKPadUpdate();
    ZKPadRumble(0.5f, 100);
    EXPECT_EQ(pad.rumbles, 1);
}

// Keys another device holds and a placed cursor read as the keyboard's and the mouse's do.
class DeviceKeysTest : public testing::Test {
protected:
    void SetUp() override {
        ZKInputTestClear();
        ZKInputReset();
    }
    void TearDown() override { ZKInputTestClear(); }
};

TEST_F(DeviceKeysTest, HeldDeviceKeyTriggersOnceAndSwallowHoldsUntilItsRelease) {
    // One entry per virtual key code, nonzero while the device holds that key.
    unsigned char keys[256] = {};
    keys[ZK_VK_LBUTTON] = 1;
    ZKInputSetDeviceKeys(keys);
    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckTriggered(ZK_VK_LBUTTON));
    ZKInputSwallow(ZK_VK_LBUTTON);
    ZKInputUpdate();
    EXPECT_FALSE(ZKInputCheckCurr(ZK_VK_LBUTTON));
    EXPECT_FALSE(ZKInputCheckTriggered(ZK_VK_LBUTTON));
    // Null means the device holds nothing. The update after it is what ends the swallow; without
    // that release in between, the press below would count as the old one still held.
    ZKInputSetDeviceKeys(nullptr);
    ZKInputUpdate();
    keys[ZK_VK_LBUTTON] = 1;
    ZKInputSetDeviceKeys(keys);
    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckTriggered(ZK_VK_LBUTTON));
}

TEST_F(DeviceKeysTest, PlacedCursorReadsInDesignPixelsAndIsRecorded) {
    // A first position to measure from: the jump to (300, 200) then gives a delta of 300 - 10 =
    // 290 and 200 - 20 = 180.
    ZKInputTestSetCursor(10, 20);
    ZKInputUpdate();
    ZKInputPlaceCursor(300, 200);
    ZKInputUpdate();
    int x = 0, y = 0;
    ZKInputGetCursorPosition(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    ZKInputGetCursorPositionDelta(&x, &y);
    EXPECT_EQ(x, 290);
    EXPECT_EQ(y, 180);
    // Nothing is placed before this update, so the delta drops to 0. The cursor stays at (300,
    // 200), as the frame read below shows, although the scripted one was left at (10, 20).
    ZKInputUpdate();
    ZKInputGetCursorPositionDelta(&x, &y);
    EXPECT_EQ(x, 0);
    ZKInputFrame frame;
    ZKInputGetFrame(&frame);
    EXPECT_EQ(frame.cursorX, 300);
    EXPECT_EQ(frame.cursorY, 200);
}

TEST_F(DeviceKeysTest, KeyMapReadsTheBoundKeyAsTheGamesOwnAndDropsTheOldOne) {
    unsigned char map[256];
    // Indexed by the key pressed, giving the key the game reads, with 0 for none. Starting from
    // the identity leaves the other keys as they are; only G now reads as F, and F itself as
    // nothing.
    for (int i = 0; i < 256; ++i) map[i] = static_cast<unsigned char>(i);
    map['F'] = 0;
    map['G'] = 'F';
    ZKInputSetKeyMap(map);
    ZKInputTestSetKey('G', true);
    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckTriggered('F'));
    EXPECT_FALSE(ZKInputCheckCurr('G'));
    // The raw query reports the key before mapping, so it still names G here, and F below where
    // the game sees no key at all.
    EXPECT_EQ(ZKInputRawKeyTriggered(), 'G');
    ZKInputTestSetKey('G', false);
    ZKInputTestSetKey('F', true);
    ZKInputUpdate();
    EXPECT_FALSE(ZKInputCheckCurr('F'));
    EXPECT_EQ(ZKInputRawKeyTriggered(), 'F');
    // F is still held from the step above, so taking the map away is enough to make it read as
    // down.
    ZKInputSetKeyMap(nullptr);
    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckCurr('F'));
}

}  // namespace
namespace {
TEST_F(PadTest, PadGoneBeforeAnyUpdateNeverShows) {
    {
        // The pad is made and destroyed inside this block, so its arrival and its removal have
        // both happened by the first update.
        VirtualPad pad;
        ASSERT_TRUE(pad.ok());
    }
    // Twenty updates 5 ms apart, about 100 ms, so that a pad showing up late is caught as well as
    // one showing up at once.
    for (int i = 0; i < 20; ++i) {
        ZKPadUpdate();
        EXPECT_EQ(ZKPadCount(), 0) << "update " << i;
        SDL_Delay(5);
    }
}
}  // namespace

#if defined(__linux__)
namespace {

// A pad the kernel itself makes (uinput), found the way a plugged-in pad is. Machines without
// /dev/uinput (containers, these build machines) skip it.
TEST_F(PadTest, KernelLevelVirtualPadIsFoundAndItsButtonRead) {
    const int fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (fd < 0) GTEST_SKIP() << "no /dev/uinput here";
    // Event types, buttons and axes have to be declared before UI_DEV_CREATE; the kernel takes no
    // further ones for a device that exists.
    ioctl(fd, UI_SET_EVBIT, EV_KEY);
    for (int key : {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE,
                    BTN_THUMBL, BTN_THUMBR}) {
        ioctl(fd, UI_SET_KEYBIT, key);
    }
    ioctl(fd, UI_SET_EVBIT, EV_ABS);
    for (int axis : {ABS_X, ABS_Y, ABS_RX, ABS_RY}) ioctl(fd, UI_SET_ABSBIT, axis);
    uinput_user_dev dev;
    // Zeroed so that the fields not set below, such as the ranges of unused axes, do not carry
    // stack contents into the kernel.
    std::memset(&dev, 0, sizeof dev);
    std::snprintf(dev.name, sizeof dev.name, "Quillmoor test pad");
    dev.id.bustype = BUS_USB;
    dev.id.vendor = 0x045e;
    dev.id.product = 0x028e;  // a wired Xbox 360 pad, in every mapping database
    for (int axis : {ABS_X, ABS_Y, ABS_RX, ABS_RY}) {
        dev.absmin[axis] = -32768;
        dev.absmax[axis] = 32767;
    }
    ASSERT_EQ(write(fd, &dev, sizeof dev), static_cast<ssize_t>(sizeof dev));
    ASSERT_EQ(ioctl(fd, UI_DEV_CREATE), 0);
    // The device turns up some time after the create call returns, so this polls for up to 200 x
    // 10 ms = 2 s and stops at the first pad counted.
    for (int i = 0; i < 200 && ZKPadCount() == 0; ++i) {
        SDL_PumpEvents();
        ZKPadUpdate();
        SDL_Delay(10);
    }
    EXPECT_EQ(ZKPadCount(), 1);
    // Writes one input event and returns true only if the kernel took all of it.
    auto emit = [fd](int type, int code, int value) {
        input_event ev;
        std::memset(&ev, 0, sizeof ev);
        ev.type = static_cast<__u16>(type);
        ev.code = static_cast<__u16>(code);
        ev.value = value;
        return write(fd, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev);
    };
    // The SYN_REPORT closes the packet; readers act on the key event once that marker arrives.
    ASSERT_TRUE(emit(EV_KEY, BTN_SOUTH, 1) && emit(EV_SYN, SYN_REPORT, 0));
    bool seen = false;
    // Waits up to 100 x 10 ms = 1 s for the press to come through. It polls the held state, which
    // lasts because BTN_SOUTH is not released before the device is destroyed.
    for (int i = 0; i < 100 && !seen; ++i) {
        SDL_PumpEvents();
        ZKPadUpdate();
        seen = ZKPadCheckCurr(ZK_PAD_A);
        SDL_Delay(10);
    }
    EXPECT_TRUE(seen);
    ioctl(fd, UI_DEV_DESTROY);
    close(fd);
}

}  // namespace
#endif
