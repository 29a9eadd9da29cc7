// Feeds arbitrary bytes to the packet router while a network match runs: an
// input is a run of steps. A step whose first byte is below 128 is a raw
// packet of that many bytes, followed by one frame of the match. A step whose
// first byte is 128 or more is a line of a script: that byte picks a packet
// type (or something this side does: pause, resume, the pause overlay), the
// next one its status or scores, the one after how long the match then runs.
// An input plays at most kFramesPerInput frames; what follows is not read.
// Raw bytes find the malformed packets; scripts find the well-formed ones in
// an order the match does not expect. Whatever the peer sends, the game
// neither crashes, nor stops, nor reads out of range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/KeptNodeMaker.h"
#include "game/screens/NetworkScreenChanges.h"
#include "game/screens/ScreensAroundMatch.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "tests/harness/GXChildOf.h"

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
    // The peer's packets change the screens as in the game.
    NetworkScreenChanges::PlugIn();
    // The session keeps the stone counter and the top banner the screens make.
    KeptNodeMaker::PlugIn();
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (!user) {
        std::abort();
    }
    user->m_nRecording = 0;
    user->m_nCoin = 5000;
    // Packets reach the pause and finish panels as in the game.
    ScreensAroundMatch::PlugIn();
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
    // Its start is the same every time: played undrawn, it leaves the
    // fuzzer's time to the packets.
    gx::GXDirector::sharedDirector()->setSkipDraw(true);
    for (int i = 0; i < 90; ++i) {
        gameInfo->m_bReady[1] = true;
        frame();
    }
    gx::GXDirector::sharedDirector()->setSkipDraw(false);
}

bool matchUsable()
{
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const KZPlayLayer* match = g_currentPlayLayer;
    return match && gameInfo->m_nNetworkGame != 0 && !match->finished && !match->isConnectionPaused();
}

// What a script line can do: the packet types the router or the match act
// on, then this side's own pause and resume and its pause overlay.
constexpr short kScriptTypes[] = {6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,  21, 22,
                                  23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,  37, 38,
                                  39, 40, 44, 45, 47, 51, 51, 51, 51, 51, 51, 51, 51, 123, 223};
constexpr int kOwnPause = 0;
constexpr int kOwnResume = 1;
constexpr int kOverlayOpen = 2;
constexpr int kOverlayClose = 3;
constexpr int kOwnActions = 4;
constexpr size_t kScriptTypeCount = sizeof(kScriptTypes) / sizeof(kScriptTypes[0]);

void ownAction(int action)
{
    KZPlayLayer* match = g_currentPlayLayer;
    switch (action) {
    case kOwnPause:
        SendGameStatus(1, 0);
        break;
    case kOwnResume:
        SendGameStatus(3, 0);
        break;
    case kOverlayOpen:
        if (match) {
            match->PauseButtonPressed(nullptr);
        }
        break;
    case kOverlayClose:
        if (KZPauseLayer* pause = match ? gx::test::childOf<KZPauseLayer>(match) : nullptr) {
            pause->MenuCallback(pause->resumeItem);
        }
        break;
    default:
        break;
    }
}

// A well-formed packet of the type: zero but for what the argument byte gives
// (a status, two scores) and what must name something of this match (the
// peer's fighter where it stands, the ball where it is).
void sendScripted(short type, uint8_t argument)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(PacketRecordSize(type)), 0);
    auto* header = reinterpret_cast<PT_Header*>(bytes.data());
    header->type = type;
    KZPlayLayer* match = g_currentPlayLayer;
    KZMonster* remote = match ? match->GetMonster(1) : nullptr;
    switch (type) {
    case 51: {
        auto* status = reinterpret_cast<PT_GameStatus*>(bytes.data());
        status->status = static_cast<short>(argument & 0x1f);
        status->value = static_cast<short>(14 + (argument >> 5));
        break;
    }
    case 32:
    case 44:
    case 45: {
        auto* score = reinterpret_cast<PT_ScoreInfo*>(bytes.data());
        score->ownScore = argument & 0x0f;
        score->otherScore = argument >> 4;
        score->gravityScale = 1;
        if (match) {
            score->position = match->ballBody->GetPosition();
        }
        break;
    }
    case 20:
    case 23:
        if (remote) {
            auto* record = reinterpret_cast<PT_BallAndMoveInfo*>(bytes.data());
            record->move.position = remote->getPosition();
            record->move.walkType = KZE_MWALK_STOP;
            record->ball.position = match->ballBody->GetPosition();
            remote->specialStyle = static_cast<short>(argument % 3);
        }
        break;
    case 22:
        if (remote) {
            auto* record = reinterpret_cast<PT_SpecialInfo*>(bytes.data());
            record->position = remote->getPosition();
            record->walkType = KZE_MWALK_STOP;
            record->bodyState = argument & 1 ? 2 : 0;
        }
        break;
    default:
        break;
    }
    ReceivePacket(bytes.data(), static_cast<int>(bytes.size()));
}

// The frames an input plays at most, drawn or not: each input then costs
// milliseconds rather than seconds of match.
constexpr int kFramesPerInput = 48;
constexpr double kFrameInterval = 1.0 / 60.0;

// Up to 199 frames, or whole seconds beyond, played as frames of a second
// each: a pause can be held past its limit within an input's frames.
void playFor(uint8_t length, int* budget)
{
    const bool seconds = length >= 200;
    const int frames = std::min(seconds ? length - 199 : static_cast<int>(length), *budget);
    *budget -= std::max(frames, 1);
    if (seconds) {
        s_clock.setFrameInterval(1.0);
    }
    // The match plays on undrawn, as a run would that nobody watches, but
    // for the last frame: drawing is slow, and one frame a line draws
    // whatever the line changed.
    gx::GXDirector::sharedDirector()->setSkipDraw(true);
    for (int i = 1; i < frames; ++i) {
        frame();
    }
    gx::GXDirector::sharedDirector()->setSkipDraw(false);
    frame();
    s_clock.setFrameInterval(kFrameInterval);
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
    int budget = kFramesPerInput;
    while (at < size && budget > 0) {
        const uint8_t lead = data[at++];
        if (lead >= 0x80) {
            const size_t pick = lead & 0x7f;
            const uint8_t argument = at < size ? data[at++] : 0;
            const uint8_t length = at < size ? data[at++] : 1;
            if (pick < kScriptTypeCount) {
                sendScripted(kScriptTypes[pick], argument);
            } else {
                ownAction(static_cast<int>((pick - kScriptTypeCount) % kOwnActions));
            }
            playFor(length, &budget);
            continue;
        }
        const size_t length = lead;
        const size_t available = length < size - at ? length : size - at;
        ReceivePacket(data + at, static_cast<int>(available));
        at += available;
        frame();
        --budget;
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
