/*
 * Runs one match with the computer on both sides and reports its result line to a callback. Enable
 * stores the choice and callback in one process-wide state, and Disable clears it. StartMatch
 * resets the session, fills any open choice from the random generator and returns the match scene.
 * The match layer calls FinishLayerShown, which schedules a single Report on the long-lived
 * reporter object; Report hands ResultLine to the callback. MatchNotMade gives the callback an
 * empty line instead. StartMatch cancels any report still scheduled from an earlier match.
 */
#include "game/match/KZAutoplay.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/platform/GXCommon.h"
#include "engine/support/GXRandom.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonStd.h"
#include "game/shell/KZUserInfo.h"

namespace {

// StartMatch writes these values into the session as the game mode, the control type and the slide
// type.
const int kModeArcade = 0;
const int kControlType = 1;
const int kSlideType = 0;

struct AutoplayState {
    bool enabled = false;
    KZAutoplayChoice choice;
    KZAutoplay::Finished finished;
};

// Because the state is a function-local static, it is built on first use, whatever order the
// statics of other files are initialised in.
AutoplayState& state()
{
    static AutoplayState s_state;
    return s_state;
}

// The one object the report is scheduled on; it lives as long as the process.
KZAutoplay* reporter()
{
    static KZAutoplay* s_reporter = new KZAutoplay();
    return s_reporter;
}

// A whole number from first to last written in digits only, or -1.
int parseIndex(const std::string& text, int last)
{
    // Only one or two digits are accepted, so atoi cannot overflow, and signs, spaces and empty
    // text give -1. For example, "07" gives 7, and "16" with last 15 gives -1.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    const int value = std::atoi(text.c_str());
    return value <= last ? value : -1;
}

int drawCharacter()
{
    // The result lies in 0 to kCharacterCount - 1.
    return gx::gxRandomInt() % KZMonStd::kCharacterCount;
}

}  // namespace

int KZAutoplay::ParseCharacter(const std::string& text)
{
    // Digits are tried first, so "9" is index 9 and "12" is index 12; only single characters that
    // are not digits reach the letter checks.
    const int index = parseIndex(text, KZMonStd::kCharacterCount - 1);
    if (index >= 0) {
        return index;
    }
    if (text.size() != 1) {
        return -1;
    }
    // The record's own letters: character 9 is 'v', 10 to 15 are A to F.
    const char letter = text[0];
    if (letter == 'v') {
        return 9;
    }
    if (letter >= 'A' && letter <= 'F') {
        // For example, 'C' gives 10 + 2 = 12.
        return 10 + (letter - 'A');
    }
    return -1;
}

int KZAutoplay::ParseStage(const std::string& text)
{
    return parseIndex(text, kStageCount - 1);
}

void KZAutoplay::Enable(const KZAutoplayChoice& choice, Finished finished)
{
    // The whole state is replaced at once, so nothing from an earlier choice or callback survives.
    state() = AutoplayState{true, choice, std::move(finished)};
}

void KZAutoplay::Disable()
{
    // A report still pending finds no one to tell. The session keeps its
    // flag until the next full reset: the director may be gone by now.
    state() = AutoplayState{};
}

bool KZAutoplay::IsEnabled()
{
    return state().enabled;
}

gx::GXScene* KZAutoplay::StartMatch()
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    if (!gameInfo || !KZUserInfo::sharedInstance()) {
        gx::gxLog("[[[ERROR]]]An autoplayed match needs the session and the user data");
        return nullptr;
    }
    // A report still scheduled from an earlier match is cancelled, so it cannot fire into this
    // one. The time scale is reset so that slow motion left from before does not carry over.
    gx::GXDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(reporter());
    gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
    // The draws come in a fixed order, so that one seed always picks alike.
    const KZAutoplayChoice& choice = state().choice;
    const int own = choice.character >= 0 ? choice.character : drawCharacter();
    int opponent = choice.opponent;
    // The draw adds an offset of 1 to kCharacterCount - 1, so the opponent is never the own
    // fighter. With 16 characters, own 15 and a draw remainder of 0 give (15 + 1 + 0) % 16 = 0. An
    // opponent given in the choice is kept even when it equals own.
    if (opponent < 0) {
        opponent = (own + 1 + gx::gxRandomInt() % (KZMonStd::kCharacterCount - 1)) % KZMonStd::kCharacterCount;
    }
    // The stage draw comes after the two character draws; the order must stay fixed for a seed to
    // pick the same match.
    const int stage = choice.stage >= 0 ? choice.stage : gx::gxRandomInt() % kStageCount;

    // The session is reset before any field below is written, so these values are not overwritten
    // by the reset.
    gameInfo->ResetGameInformation(true);
    // The match the session ran, if one is still going away, is no longer current.
    g_currentPlayLayer = nullptr;
    gameInfo->ResetMatchState();
    gameInfo->m_bAutoplay = true;
    gameInfo->m_nGameMode = kModeArcade;
    gameInfo->m_nSubMode = -1;
    gameInfo->m_nNetworkGame = 0;
    gameInfo->m_nPosition = 1;
    gameInfo->m_nControlType = kControlType;
    gameInfo->m_nSlideType = kSlideType;
    gameInfo->m_nBackground = stage;
    gameInfo->m_nBallIndex = 0;
    // Slot 0 holds the own fighter and slot 1 the opponent; only the opponent also gets the
    // generated computer-player info.
    gameInfo->m_aMonsterInfo[0].ResetMonsterInfo(static_cast<short>(own));
    gameInfo->m_aMonsterInfo[1].ResetMonsterInfo(static_cast<short>(opponent));
    gameInfo->m_aMonsterInfo[1].GenerateAIMonsterInfo(static_cast<short>(opponent), 0, KZMonStd::kNoPart);
    gx::gxLogDetail("AUTOPLAY : %d against %d on stage %d", own, opponent, stage);
    // This is null when the layer cannot be created; the caller is then expected to call
    // MatchNotMade.
    return KZPlayLayer::scene();
}

void KZAutoplay::FinishLayerShown()
{
    // Matches played without autoplay schedule no report.
    if (!IsEnabled()) {
        return;
    }
    // The timer has interval 0, no repeats and a delay of kFinishShownSeconds, so Report runs
    // once. It targets the reporter because that object is never freed.
    gx::GXDirector::sharedDirector()->getScheduler()->scheduleSelector(
        static_cast<gx::GXScheduleSelector>(&KZAutoplay::Report), reporter(), 0.0f, 0, kFinishShownSeconds, false);
}

std::string KZAutoplay::ResultLine()
{
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const KZMonsterInfo& own = gameInfo->m_aMonsterInfo[0];
    const KZMonsterInfo& other = gameInfo->m_aMonsterInfo[1];
    const int ownScore = gameInfo->m_nScore[0];
    const int otherScore = gameInfo->m_nScore[1];
    // The match time is 0 when no play layer is current.
    const float seconds = g_currentPlayLayer ? g_currentPlayLayer->playTime : 0.0f;
    std::string winner = "a draw";
    if (ownScore != otherScore) {
        // Equal scores keep "a draw"; otherwise the name of the side with more points wins. For
        // example, 3 : 1 gives the own fighter's name plus " wins".
        winner = std::string(ownScore > otherScore ? own.m_szName : other.m_szName) + " wins";
    }
    // snprintf cuts any line longer than 159 characters to fit the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%s (%d) %d : %d %s (%d), match time %.1f s, %s", own.m_szName, own.m_nCharIndex,
                  ownScore, otherScore, other.m_szName, other.m_nCharIndex, seconds, winner.c_str());
    return line;
}

void KZAutoplay::MatchNotMade()
{
    // The callback is copied before it is called, so a callback that calls Disable or Enable does
    // not destroy the function that is running. An empty callback is skipped.
    if (const Finished finished = state().finished) {
        finished("");
    }
}

void KZAutoplay::Report(float)
{
    if (const Finished finished = state().finished) {
        finished(ResultLine());
    }
}
