/*
 * Holds the process-wide session, made lazily by sharedInstance and never released here, and
 * resets its match, score and run state between screens. init scales the real window against the
 * 960×640 design size and makes the two kept nodes through the plugged maker. The Get methods hand
 * those retained nodes from screen to screen by detaching them from their current parent. The
 * match clock, the test match length read from the environment and the tutorial test read the mode
 * and network fields the resets set.
 */
#include "game/shell/KZGameInfo.h"

#include <cmath>
#include <cstdlib>

#include "engine/GXDirector.h"
#include "engine/platform/GXApplicationProtocol.h"
#include "engine/platform/GXCommon.h"
#include "game/shell/KZMatchStats.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"
#include "game/shell/TutorialStep.h"

namespace {

KZGameInfo* s_pSharedGameInfo = nullptr;

// A 1920×1280 window gives scale 2 on both axes, while m_obWinSize and m_obWinCenter stay in
// design units.
const float kDesignWidth = 960.0f;
const float kDesignHeight = 640.0f;
const int kModePractice = 3;

// Takes a kept node out of the screen that showed it, so that the next
// screen can add it. The session's own reference keeps it alive; its actions
// and timers stop with the old screen, and the next screen starts them again.
void detach(gx::GXNode* node)
{
    if (node && node->getParent()) {
        node->removeFromParentAndCleanup(true);
    }
}

}  // namespace

KZGameInfo* KZGameInfo::sharedInstance()
{
    if (!s_pSharedGameInfo) {
        s_pSharedGameInfo = create();
    }
    return s_pSharedGameInfo;
}

KZGameInfo* KZGameInfo::create()
{
    auto* info = new KZGameInfo();
    if (!info->init()) {
        info->release();
        return nullptr;
    }
    info->m_aMonsterInfo[0].ResetMonsterInfo(0);
    info->m_aMonsterInfo[1].ResetMonsterInfo(0);
    return info;
}

KZGameInfo::KZGameInfo() = default;

KZGameInfo::~KZGameInfo()
{
    gx::gxLogDetail("Terminate");
    // Releases what the session retained; a node is still null when no maker was plugged.
    GX_SAFE_RELEASE(m_pMatchShot);
    GX_SAFE_RELEASE(m_pRecordingThumbnail);
    GX_SAFE_RELEASE(m_pMagicStone);
    GX_SAFE_RELEASE(m_pTopMessage);
}

bool KZGameInfo::init()
{
    const gx::GXSize window = gx::GXDirector::sharedDirector()->getWinSize();
    m_fScaleX = window.width / kDesignWidth;
    m_fScaleY = window.height / kDesignHeight;
    m_obWinSize = gx::GXSize(kDesignWidth, kDesignHeight);
    m_obWinCenter = gx::GXPoint(kDesignWidth / 2, kDesignHeight / 2);
    m_nMatchCount = 0;
    m_pMatchShot = nullptr;
    m_bRandomCharacter = false;
    m_nMission = 0;
    m_fPeerVersion = 0.0f;
    m_bTryOut = false;
    m_nTryOutChar = 0;
    m_nHandshakeNumber = kNoHandshakeNumber;
    gx::gxLogDetail("WinSize : %f:%f WinCenter : %f:%f", m_obWinSize.width, m_obWinSize.height, m_obWinCenter.x,
                    m_obWinCenter.y);
    // Makes the counter and banner now if a maker is already plugged; otherwise MakeKeptNodes can
    // fill them in later.
    makeKeptNodes();
    m_nBackground = 0;
    m_nBallIndex = 0;
    if (gx::GXApplicationProtocol* application = gx::gxSharedApplication()) {
        g_language = application->getCurrentLanguage();
    }
    m_bInfoExchanged[0] = m_bInfoExchanged[1] = false;
    m_bReady[0] = m_bReady[1] = false;
    return true;
}

// Every reset restarts the clock, score and shot; a partial one keeps the run between matches, so
// match count, mode, network game, try-out and handshake number survive until a full reset.
void KZGameInfo::ResetGameInformation(bool full)
{
    m_fRemainTime = kMatchSeconds;
    m_bPlaying = false;
    m_bRallyOver = true;
    m_bGoShown = false;
    m_bSkillTime = false;
    m_nVersionError = 0;
    GX_SAFE_RELEASE_NULL(m_pMatchShot);
    ResetScore();
    if (full) {
        m_bRandomCharacter = false;
        m_nMatchCount = 0;
        m_bStageBonus = false;
        m_nGameMode = -1;
        m_nSubMode = -1;
        m_nNetworkGame = 0;
        m_bTryOut = false;
        m_nTryOutChar = 0;
        m_bNetJoined = false;
        m_bNetworkGameLeft = false;
        // A new network game elects its sides afresh from a new number. Between
        // its matches the number stays: a peer may still elect against the
        // copy it already has.
        m_nHandshakeNumber = kNoHandshakeNumber;
        m_bSidesElected = false;
        m_bAutoplay = false;
        initArcadeInformation();
        m_nTourState = -1;
    }
    // The match statistics are zeroed on both kinds of reset.
    for (int& counter : g_matchStats) {
        counter = 0;
    }
}

void KZGameInfo::ResetScore()
{
    m_nScore[0] = m_nScore[1] = 0;
}

void KZGameInfo::ResetSetScore()
{
    m_nSetScore[0] = m_nSetScore[1] = 0;
}

void KZGameInfo::ResetMatchState()
{
    for (bool& used : m_bCharUsed) {
        used = false;
    }
}

void KZGameInfo::initArcadeInformation()
{
    m_nMatchCount = 0;
    m_bStageBonus = false;
    m_nBestScore = 0;
    m_nContinueCount = 0;
    m_fTotalScore = 0.0f;
    m_fTotalLost = 0.0f;
    m_bInfoExchanged[0] = m_bInfoExchanged[1] = false;
    m_bReady[0] = m_bReady[1] = false;
    ResetSetScore();
}

void KZGameInfo::UpdateRemainTime(float dt)
{
    // The clock stands still outside play, during skill time and in solo practice (mode 3,
    // sub-modes 1 and 2).
    if (!m_bPlaying || m_bSkillTime || IsSoloPractice()) {
        return;
    }
    // With 10 s left and a 0.5 s frame the clock drops by 0.635 to 9.365; with 0.2 s left the same
    // frame leaves 0, never a negative time.
    const double remaining = static_cast<double>(m_fRemainTime) - static_cast<double>(dt) * 1.27;
    m_fRemainTime = remaining < 0.0 ? 0.0f : static_cast<float>(remaining);
}

float KZGameInfo::ReadTestMatchSeconds(const char* text)
{
    if (!text || !*text) {
        return kMatchSeconds;
    }
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // The whole text must be a number from 1 to 90: "30" gives 30, while "30s", "0.5", "inf" or
    // "nan" fall back to 90.
    if (*end != '\0' || !std::isfinite(seconds) || seconds < 1.0 || seconds > kMatchSeconds) {
        gx::gxLog("BRIMVALE_TEST_MATCH_SECONDS=%s is not 1 to 90: network matches last 90 s", text);
        return kMatchSeconds;
    }
    return static_cast<float>(seconds);
}

float KZGameInfo::MatchSeconds() const
{
    // Read once: a match's length does not change while the program runs.
    static const float s_fNetworkSeconds = ReadTestMatchSeconds(std::getenv("BRIMVALE_TEST_MATCH_SECONDS"));
    // Only a network game uses the test length; offline matches always last 90 s.
    return m_nNetworkGame != 0 ? s_fNetworkSeconds : kMatchSeconds;
}

bool KZGameInfo::IsMultiReady() const
{
    return m_bReady[0] && m_bReady[1];
}

bool KZGameInfo::IsSoloPractice() const
{
    return m_nGameMode == kModePractice && (m_nSubMode == 1 || m_nSubMode == 2);
}

bool KZGameInfo::isSingleOrMultiUser(int side) const
{
    // Offline every side is the local user's; in a network game only side 0 is.
    return m_nNetworkGame == 0 || side == 0;
}

bool KZGameInfo::isMultiGuest(int flag) const
{
    return m_nNetworkGame != 0 && flag != 0;
}

bool KZGameInfo::IsTryOutChar(int index) const
{
    return m_bTryOut && index == m_nTryOutChar;
}

gx::GXNode* KZGameInfo::GetMagicStone()
{
    // Detaching first lets the caller add the returned node to its own screen at once.
    FreeMagicStone();
    return m_pMagicStone;
}

void KZGameInfo::FreeMagicStone()
{
    detach(m_pMagicStone);
}

gx::GXNode* KZGameInfo::GetTopMessage()
{
    FreeTopMessage();
    return m_pTopMessage;
}

void KZGameInfo::FreeTopMessage()
{
    detach(m_pTopMessage);
}

void KZGameInfo::MakeKeptNodes()
{
    // Does nothing before sharedInstance has made the session; init then makes the nodes itself.
    if (s_pSharedGameInfo) {
        s_pSharedGameInfo->makeKeptNodes();
    }
}

void KZGameInfo::makeKeptNodes()
{
    KZKeptNodeMaker* maker = KZKeptNodeMaker::Plugged();
    if (!maker) {
        gx::gxLogDetail("No maker of the kept nodes: no stone counter nor top banner");
        return;
    }
    // Only missing nodes are made, so a second call never replaces or retains again a node already
    // kept.
    if (!m_pMagicStone) {
        m_pMagicStone = maker->MakeMagicStone();
        GX_SAFE_RETAIN(m_pMagicStone);
    }
    if (!m_pTopMessage) {
        m_pTopMessage = maker->MakeTopMessage();
        GX_SAFE_RETAIN(m_pTopMessage);
    }
}

bool IsTutorialPlay()
{
    KZUserInfo* user = KZUserInfo::sharedInstance();
    // An autoplayed match is nobody's first: it never teaches.
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    if (!user) {
        return false;
    }
    const int state = user->GetTutorialState();
    // Only a state that names a step of the script is a tutorial to play.
    return state >= 1 && state <= kTutorialSteps && user->m_nCoin == 100 && !(gameInfo && gameInfo->m_bAutoplay);
}
