/*
 * Host and per-test fixture for fighter tests. A global environment sets up, once for the whole
 * program, a headless 960 by 640 view, a director on a shared virtual clock and the bundle's
 * resource root, and ends audio and the director after the last test. Each test gets its own
 * autorelease pool, seed 7, game info set for a local non-network match, a fresh Box2D world with
 * gravity -33 and a retained scene made current. makeFighter puts fighters into that world and
 * scene; tick advances the clock by one step and runs one main loop per frame.
 */
#include "tests/game/fighters/FighterFixture.h"

#include "audio/AUAudioEngine.h"
#include "audio/AudioEngine.h"
#include "game/match/KZFighterMatchLink.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/ScreensAroundMatch.h"

namespace {

gx::EAGLView* s_view = nullptr;

class FighterHost : public ::testing::Environment {
public:
    void SetUp() override { FighterTest::SetUpHost(); }
    void TearDown() override { FighterTest::TearDownHost(); }
};

[[maybe_unused]] ::testing::Environment* const s_host = ::testing::AddGlobalTestEnvironment(new FighterHost);

}  // namespace

gx::GXVirtualClock FighterTest::s_clock;

void FighterTest::SetUpHost()
{
    // This pool stays open across all tests and is popped in TearDownHost.
    gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    s_view = gx::EAGLView::viewWithFrame(gx::GXRect(0, 0, 960, 640), gx::GXSurfaceKind::kHeadless,
                                         gx::kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(s_view, nullptr);
    s_view->retain();
    gx::GXEGLView* glView = gx::GXEGLView::sharedOpenGLView();
    glView->setFrameSize(960, 640);
    gx::GXDirector* director = gx::GXDirector::sharedDirector();
    director->setClock(&s_clock);
    director->setOpenGLView(glView);
    glView->setDesignResolutionSize(960, 640, gx::kResolutionShowAll);
    files()->setResourceRootPath(GX_RESOURCES_DIR);
    director->runWithScene(gx::GXScene::create());
    // One step and main loop make the empty scene the running one before the first test.
    s_clock.tick();
    director->mainLoop();
}

void FighterTest::TearDownHost()
{
    gxaudio::AUAudioEngine::end();
    gx::GXDirector::sharedDirector()->purgeDirector();
    if (s_view) {
        s_view->release();
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
}

void FighterTest::SetUp()
{
    gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    gx::gxRandomSeed(7);
    KZGameInfo* info = gameInfo();
    info->m_obWinSize = gx::GXSize(960, 640);
    info->m_obWinCenter = gx::GXPoint(480, 320);
    g_currentPlayLayer = nullptr;
    // The fighters report to the match's side as they do in a match.
    KZFighterMatchLink::PlugIn();
    info->m_nGameMode = 0;
    info->m_nNetworkGame = 0;
    info->m_bSkillTime = false;
    ScreensAroundMatch::PlugIn();
    m_pWorld = std::make_unique<b2World>(b2Vec2(0.0f, -33.0f));
    m_pScene = gx::GXScene::create();
    m_pScene->retain();
    // replaceScene takes effect on the next main loop, hence the tick.
    gx::GXDirector::sharedDirector()->replaceScene(m_pScene);
    tick();
}

void FighterTest::TearDown()
{
    // The fighters' bodies live in the world: the fighters go first.
    m_pScene->removeAllChildrenWithCleanup(true);
    m_pScene->release();
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    // The world goes last, after the fighters whose bodies it holds.
    m_pWorld.reset();
}

KZMonsterInfo& FighterTest::recordOf(short side)
{
    // Side 0 maps to record 0; any other side, negative ones included, maps to record 1.
    return gameInfo()->m_aMonsterInfo[side == 0 ? 0 : 1];
}

KZMonster* FighterTest::makeFighter(short side, short character, bool left, int setLevel)
{
    KZMonsterInfo& record = recordOf(side);
    record.ResetMonsterInfo(character);
    record.m_nSetLevel = static_cast<int16_t>(setLevel);
    KZMonster* fighter = KZMonster::create(m_pWorld.get(), side, character, left);
    if (fighter) {
        // Left fighters start at x 240, right ones at x 720, both at y 50.
        fighter->setPosition(left ? 240.0f : 720.0f, 50.0f);
        m_pScene->addChild(fighter);
    }
    return fighter;
}

void FighterTest::tick(int frames)
{
    for (int i = 0; i < frames; ++i) {
        s_clock.tick();
        gx::GXDirector::sharedDirector()->mainLoop();
    }
}

bool FighterTest::tickUntil(const std::function<bool()>& done, int frames)
{
    // done is checked before every tick and once more after the last one. With frames 3 that means
    // up to 3 ticks and 4 checks; with frames 0, done() is simply returned.
    for (int i = 0; i < frames; ++i) {
        if (done()) {
            return true;
        }
        tick();
    }
    return done();
}
