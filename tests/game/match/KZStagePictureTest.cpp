/*
 * Takes whole-screen pictures of each stage, the two practice courses and the practice menu, and
 * checks that what should be seen changes the pixels. snap draws the running scene into an
 * offscreen 960x640 framebuffer, optionally saves a PNG under the stages folder and reads the
 * pixels back into a Picture; changed compares two Pictures over a box. Each check compares a
 * picture with one taken after showing, hiding or animating something, so it measures that thing
 * alone against the same background.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/AttackDummy.h"
#include "game/fighters/DefenceShooter.h"
#include "game/fighters/JippyGo.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/PracticeMode.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/harness/GXTestGL.h"

namespace {

// The whole screen read back at once, bottom row first as GL gives it.
struct Picture {
    std::vector<unsigned char> rgba;
    int sum(int x, int y) const
    {
        // x and y are clamped to the screen, so a box reaching past an edge reads the edge pixels
        // instead of leaving the buffer; the result is r + g + b, 0 to 765.
        const size_t i = (static_cast<size_t>(std::clamp(y, 0, 639)) * 960 + std::clamp(x, 0, 959)) * 4;
        return rgba[i] + rgba[i + 1] + rgba[i + 2];
    }
};

std::filesystem::path pictureFolder()
{
    const char* output = std::getenv("GX_TEST_OUTPUT");
    return std::filesystem::path(output && *output ? output : "/tmp") / "stages";
}

// How many pixels of the box, every second one each way, changed visibly.
int changed(const Picture& a, const Picture& b, const gx::GXRect& box)
{
    int count = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); y += 2) {
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); x += 2) {
            // A sample counts when its channel sum differs by more than 24; with every second
            // pixel each way, a 60x60 box holds 900 samples.
            count += std::abs(a.sum(x, y) - b.sum(x, y)) > 24 ? 1 : 0;
        }
    }
    return count;
}

class KZStagePictureTest : public PlayTest {
protected:
    Picture snap(const std::string& png = "")
    {
        gx::test::GXTestFramebuffer framebuffer(960, 640);
        framebuffer.drawFrames(1, [&] {
            // The GL state cache is invalidated before drawing and again after the read, so cached
            // state from other drawing neither skips a needed GL call here nor is trusted after
            // this framebuffer.
            gx::gxGLInvalidateStateCache();
            gx::test::gxTestLoadPixelProjection(960, 640);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            m_pDirector->getRunningScene()->drawSubtree();
        });
        if (!png.empty()) {
            std::filesystem::create_directories(pictureFolder());
            EXPECT_TRUE(framebuffer.writePNG((pictureFolder() / png).string())) << png;
        }
        Picture picture;
        picture.rgba.resize(960 * 640 * 4);
        glReadPixels(0, 0, 960, 640, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
        gx::gxGLInvalidateStateCache();
        return picture;
    }
    KZPlayLayer* startCourse(int subMode)
    {
        m_pGameInfo->m_nGameMode = 3;
        m_pGameInfo->m_nSubMode = subMode;
        m_pGameInfo->m_nBackground = 0;
        m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(0);
        KZPlayLayer* match = startMatch();
        if (match) {
            // The StartMatch callback and all layer actions are stopped so the course stays still
            // between snaps.
            match->unschedule(static_cast<gx::GXScheduleSelector>(&KZPlayLayer::StartMatch));
            match->stopAllActions();
        }
        return match;
    }
};

}  // namespace

// Each stage fills the screen with its own picture, and a decoration of it
// moves from one moment to the next: the low cloud, a flag, the pond, a cog.
TEST_F(KZStagePictureTest, EachStageIsItsOwnPictureAndComesAlive)
{
    Picture stageZero;
    for (int stage = 0; stage <= 4; ++stage) {
        setMatch(0, 1, stage);
        KZPlayLayer* match = startMatch();
        ASSERT_NE(match, nullptr) << stage;
        tick(60);
        const Picture first = snap("stage-" + std::to_string(stage) + ".png");
        int dark = 0;
        // The grid samples 16 rows by 24 columns, 384 points; fewer than 20 may be near black,
        // with a sum below 15.
        for (int y = 10; y < 640; y += 40) {
            for (int x = 10; x < 960; x += 40) {
                dark += first.sum(x, y) < 15 ? 1 : 0;
            }
        }
        EXPECT_LT(dark, 20) << "stage " << stage << " covers the screen";
        if (stage == 0) {
            // Stage 0's picture is the reference every later stage must differ from in over 40000
            // of the 153600 samples.
            stageZero = first;
            match->setVisible(false);
            m_pDirector->replaceScene(gx::GXScene::create());
            tick(2);
            continue;
        }
        EXPECT_GT(changed(first, stageZero, gx::GXRect(0, 0, 960, 640)), 40000) << "stage " << stage;
        // Indexed by stage: the node that should move and how many frames to wait for it; stage 0
        // has neither since it continues above.
        gx::GXNode* const moving[5] = {nullptr, match->stageNodesB[0], match->stageNodesB[2], match->stageNodesA[5],
                                       match->stageNodesA[1]};
        const int frames[5] = {0, 60, 15, 20, 15};
        tick(frames[stage]);
        const Picture later = snap("stage-" + std::to_string(stage) + "-later.png");
        EXPECT_GT(changed(first, later, moving[stage]->getBoundingBox()), 30) << "stage " << stage;
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
    }
}

TEST_F(KZStagePictureTest, TheDefenceCannonsShowWhereTheyStand)
{
    KZPlayLayer* match = startCourse(1);
    ASSERT_NE(match, nullptr);
    const Picture hidden = snap();
    for (DefenceShooter* shooter : match->defenceShooters) {
        shooter->ShowMe();
    }
    match->defenceShooters[0]->m_bArmed = true;
    match->AimShooter(match->defenceShooters[0]);
    match->ballSprite->setOpacity(255);
    tick(50);
    const Picture shown = snap("practice-defence.png");
    for (DefenceShooter* shooter : match->defenceShooters) {
        const gx::GXPoint muzzle = shooter->GetShootingPosition();
        // Each shooter's 60x60 box round its muzzle must change in more than 60 of its 900 samples
        // once shown.
        EXPECT_GT(changed(hidden, shown, gx::GXRect(muzzle.x - 30, muzzle.y - 30, 60, 60)), 60);
    }
}

TEST_F(KZStagePictureTest, TheCarrierAndItsTargetAreSeenAndTheTargetBursts)
{
    KZPlayLayer* match = startCourse(2);
    ASSERT_NE(match, nullptr);
    tick(30);
    const Picture course = snap("practice-attack.png");
    const gx::GXRect target = match->practiceObjectB->getBoundingBox();
    const gx::GXRect carrier = match->practiceObjectA->m_pBodySprite->getBoundingBox();
    const gx::GXPoint at = match->practiceObjectA->getPosition();
    match->practiceObjectA->setVisible(false);
    match->practiceObjectB->setVisible(false);
    const Picture empty = snap();
    EXPECT_GT(changed(course, empty, target), 200) << "the target";
    // The carrier's body sprite box is local to the carrier, so it is shifted by the carrier's
    // position to land on the screen.
    EXPECT_GT(changed(course, empty,
                      gx::GXRect(at.x + carrier.getMinX(), at.y + carrier.getMinY(), carrier.size.width,
                                 carrier.size.height)),
              100)
        << "the carrier";
    match->practiceObjectA->setVisible(true);
    match->practiceObjectB->setVisible(true);

    const gx::GXPoint hit = match->practiceObjectB->getPosition();
    // The rally is marked not over and the ball put 60 left of the target before the point is
    // scored; 8 frames later the burst is compared with the empty course.
    m_pGameInfo->m_bRallyOver = false;
    match->ballSprite->setPosition(gx::GXPoint(hit.x - 60, hit.y));
    match->ScorePracticePoint(true, nullptr);
    tick(8);
    const Picture burst = snap("practice-burst.png");
    EXPECT_GT(changed(burst, empty, gx::GXRect(hit.x - 150, hit.y - 150, 300, 300)), 300) << "pieces fly";
}

TEST_F(KZStagePictureTest, TheOpenScrollShowsItsThreeChoices)
{
    setMatch(0, 1, 0);
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    const Picture before = snap();
    PracticeMode* menu = PracticeMode::create(nullptr);
    ASSERT_NE(menu, nullptr);
    m_pDirector->getRunningScene()->addChild(menu, 20);
    menu->MakeInitialPos();
    tick(60);
    const Picture open = snap("practice-menu.png");
    for (gx::GXMenuItemSprite* item : menu->choiceItems) {
        const gx::GXSize size = item->getContentSize();
        const gx::GXPoint origin = item->convertToWorldSpace(gx::GXPoint(0, 0));
        // Sampling every second pixel leaves width * height / 4 samples in a box, so over a
        // quarter of each item's samples must change.
        EXPECT_GT(changed(before, open, gx::GXRect(origin.x, origin.y, size.width, size.height)),
                  size.width * size.height / 16);
    }
}
