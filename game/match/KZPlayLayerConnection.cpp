#include "engine/GXScheduler.h"
#include "engine/platform/GXCommon.h"
#include "game/match/KZPeerPauseWatch.h"
#include "game/match/KZPlayLayer.h"
#include "game/match/KZStandstillWatch.h"
#include "game/match/MatchScreens.h"
#include "game/online/DropLog.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

// The pauses that hold a network match: this side's (the application left
// active, the pause overlay) and the peer's. The match runs only while none
// holds it, and the peer may hold it only so long.

void KZPlayLayer::ConnectionPaused(bool byMe)
{
    if (byMe) {
        ++m_nConnectionPauseCount;
    } else {
        ++m_nPeerPauseCount;
        UpdatePeerWatch();
    }
    if (!m_bConnectionPaused) {
        m_bConnectionPaused = true;
        PauseResumeChildren(this, false, true);
    }
}

void KZPlayLayer::ConnectionResumed(bool byMe)
{
    int& held = byMe ? m_nConnectionPauseCount : m_nPeerPauseCount;
    if (held <= 0) {
        // Taken as it came, it would undo a pause someone else holds.
        if (byMe) {
            gx::gxLog("A resume of this side with no pause of its own held is ignored");
        } else {
            DropLog::FromPeer().Line("Packet %d dropped: the peer resumes a pause it does not hold",
                                     PacketNumber(PacketType::GameStatus));
        }
        return;
    }
    --held;
    UpdatePeerWatch();
    if (m_nConnectionPauseCount > 0 || m_nPeerPauseCount > 0) {
        return;
    }
    m_bConnectionPaused = false;
    // The player's open pause overlay still holds the match: closing it resumes.
    if (pauseCount > 0) {
        return;
    }
    PauseResumeChildren(this, true, true);
}

void KZPlayLayer::ConnectionClosed(bool byMe)
{
    m_bConnectionClosed = true;
    UpdatePeerWatch();
    stopAllActions();
    unscheduleUpdate();
    if (byMe) {
        if (MatchScreens* screens = MatchScreens::For("the message of the closed connection")) {
            screens->ShowTopMessage(7);
        }
    }
    PauseResumeChildren(this, false, true);
}

void KZPlayLayer::AwaitPeerEnd(bool awaiting)
{
    if (awaiting == m_bAwaitingPeerEnd) {
        return;
    }
    m_bAwaitingPeerEnd = awaiting;
    UpdatePeerWatch();
}

void KZPlayLayer::UpdatePeerWatch()
{
    const bool held = (m_nPeerPauseCount > 0 || m_bAwaitingPeerEnd) && !m_bConnectionClosed;
    if (held && !m_pPeerPauseWatch) {
        m_pPeerPauseWatch = new KZPeerPauseWatch(this);
    }
    if (!m_pPeerPauseWatch) {
        return;
    }
    if (held) {
        m_pPeerPauseWatch->Start();
    } else {
        m_pPeerPauseWatch->Stop();
    }
}

void KZPlayLayer::PeerPauseExpired()
{
    gx::gxLog("The peer's pauses, or an end it kept back, held the match %.0f s: the match ends as if it had left",
              static_cast<double>(m_pPeerPauseWatch ? m_pPeerPauseWatch->getElapsed() : KZPeerPauseWatch::Limit()));
    ProcessPeerLeft();
}

void KZPlayLayer::StandstillExpired()
{
    gx::gxLog("Nothing has happened in the match for %.0f s, both games waiting: it ends as if the peer had left",
              static_cast<double>(KZStandstillWatch::Limit()));
    ProcessPeerLeft();
}

bool KZPlayLayer::IsHeldByConnection() const
{
    return m_bConnectionClosed || m_nConnectionPauseCount > 0 || m_nPeerPauseCount > 0;
}

void KZPlayLayer::ScheduleMatchTimer(gx::GXScheduleSelector selector, float interval, unsigned int repeat, float delay)
{
    // The scheduler keeps one pause state for all of a target's timers and
    // refuses a timer in the other one.
    getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, !isRunning() || m_bTreePaused);
}

void KZPlayLayer::ScheduleMatchOnce(gx::GXScheduleSelector selector, float delay)
{
    ScheduleMatchTimer(selector, 0.0f, 0, delay);
}
