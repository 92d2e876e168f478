// SaveNoticeTest.cpp -- the notice a failed save leaves on screen: drawn for a while, then gone.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Globals.h"
#include "SaveNotice.h"
#include "Scores.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"

namespace {

// Lit pixels of the frame's top-left quarter, where the notice stands, after one notice draw.
int NoticePixels() {
    ZKGfxStart();
    SaveNoticeDraw();
    ZKGfxFlush();
    std::vector<unsigned char> p(400 * 300 * 4);
    glReadPixels(0, 300, 400, 300, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    ZKGfxEnd();
    int lit = 0;
    for (size_t i = 0; i < p.size(); i += 4) lit += (p[i] | p[i + 1] | p[i + 2]) != 0;
    return lit;
}

TEST(SaveNotice, ShownForAWhileAfterAFailedSaveOnly) {
    if (!TestEngineStart()) GTEST_SKIP() << "no GL context";
    ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    auto folder = std::make_unique<uitest::ScratchFolder>(false);
    ScoresForgetUnsaved();
    EXPECT_EQ(NoticePixels(), 0) << "nothing before any save failed";
    SaveScores();  // the folder is there: the save works
    EXPECT_EQ(NoticePixels(), 0);

    std::filesystem::remove_all("Resources");
    testing::internal::CaptureStdout();
    SaveScores();
    testing::internal::GetCapturedStdout();
    gDeltaTime = 0.25f;
    EXPECT_GT(NoticePixels(), 200) << "the notice shows in the next frame";
    for (int frame = 2; frame < 20; ++frame) NoticePixels();
    EXPECT_GT(NoticePixels(), 200) << "and for five seconds";
    EXPECT_FALSE(SaveNoticeShown());
    EXPECT_EQ(NoticePixels(), 0) << "then it is gone";
    gDeltaTime = 0.0f;
    SaveNoticeFree();
    ScoresForgetUnsaved();
}

}  // namespace
