// Feeds arbitrary bytes to the packet router while a network match runs: an
// input is a run of packets, each one length byte and that many bytes, with
// a frame of the match between two packets. Whatever the peer sends, the
// game neither crashes nor reads out of range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/support/GXRandom.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRouter.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

gx::GXVirtualClock s_clock;

// Each frame is drawn whole but into a corner of a few pixels: filling the
// 960 by 640 pixels in software under the sanitizers took most of each run.
void frame()
{
    gx::GXEGLView::sharedOpenGLView()->setViewPortInPoints(0, 0, 16, 12);
    s_clock.tick();
    gx::GXDirector::sharedDirector()->mainLoop();
}

void startHost()
{
    gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    gx::EAGLView* view = gx::EAGLView::viewWithFrame(gx::GXRect(0, 0, 960, 640), gx::GXSurfaceKind::kHeadless,
                                                     gx::kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES);
    if (!view) {
        std::abort();
    }
    view->retain();
    gx::GXEGLView* glView = gx::GXEGLView::sharedOpenGLView();
    glView->setFrameSize(960, 640);
    gx::GXDirector* director = gx::GXDirector::sharedDirector();
    director->setClock(&s_clock);
    director->setOpenGLView(glView);
    glView->setDesignResolutionSize(960, 640, gx::kResolutionShowAll);
    auto* files = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    files->setResourceRootPath(GX_RESOURCES_DIR);
    const auto data = std::filesystem::temp_directory_path() / ("brimvale-packets-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    files->setWritablePath(data.string());
    director->runWithScene(gx::GXScene::create());
    frame();
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (!user) {
        std::abort();
    }
    user->m_nRecording = 0;
    user->m_nCoin = 5000;
}

// A network match on the left-hand side, under way.
void startMatch()
{
    gx::gxRandomSeed(63);
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    gameInfo->m_obWinSize = gx::GXSize(960, 640);
    gameInfo->m_obWinCenter = gx::GXPoint(480, 320);
    gameInfo->m_nGameMode = 2;
    gameInfo->m_nSubMode = -1;
    gameInfo->m_nNetworkGame = 1;
    gameInfo->m_nPosition = 1;
    gameInfo->m_nBackground = 1;
    gameInfo->ResetScore();
    gameInfo->m_fRemainTime = 90;
    gameInfo->m_aMonsterInfo[0].ResetMonsterInfo(0);
    gameInfo->m_aMonsterInfo[1].GenerateAIMonsterInfo(15, 0, 78);
    gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
    gx::GXScene* scene = KZPlayLayer::scene();
    if (!scene) {
        std::abort();
    }
    gx::GXDirector::sharedDirector()->replaceScene(scene);
    for (int i = 0; i < 90; ++i) {
        gameInfo->m_bReady[1] = true;
        frame();
    }
}

bool matchUsable()
{
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const KZPlayLayer* match = g_currentPlayLayer;
    return match && gameInfo->m_pPlayLayer == match && gameInfo->m_nNetworkGame != 0 && !match->finished &&
           !match->isConnectionPaused();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        startHost();
        return true;
    }();
    (void)ready;
    if (!matchUsable()) {
        startMatch();
    }
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++];
        const size_t available = length < size - at ? length : size - at;
        ReceivePacket(data + at, static_cast<int>(available));
        at += available;
        frame();
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
