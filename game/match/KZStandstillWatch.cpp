#include "game/match/KZStandstillWatch.h"

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "game/match/KZPeerPauseWatch.h"
#include "game/match/KZPlayLayer.h"

namespace {

gx::GXScheduler* scheduler()
{
    return gx::GXDirector::sharedDirector()->getScheduler();
}

}  // namespace

KZStandstillWatch::KZStandstillWatch(KZPlayLayer* match) : m_pMatch(match), m_fLimit(Limit()) {}

KZStandstillWatch::~KZStandstillWatch()
{
    Stop();
}

float KZStandstillWatch::Limit()
{
    return KZPeerPauseWatch::Limit() + kMargin;
}

void KZStandstillWatch::Start()
{
    if (m_bRunning) {
        return;
    }
    m_bRunning = true;
    m_uSeenMoves = m_pMatch->getMoves();
    scheduler()->scheduleSelector(static_cast<gx::GXScheduleSelector>(&KZStandstillWatch::Tick), this, 0.0f,
                                  gx::kGXRepeatForever, 0.0f, false);
}

void KZStandstillWatch::Stop()
{
    if (!m_bRunning) {
        return;
    }
    m_bRunning = false;
    scheduler()->unscheduleSelector(static_cast<gx::GXScheduleSelector>(&KZStandstillWatch::Tick), this);
}

void KZStandstillWatch::Tick(float dt)
{
    if (m_pMatch->isFinishStarted() || m_pMatch->IsConnectionClosed()) {
        Stop();
        return;
    }
    if (m_pMatch->getMoves() != m_uSeenMoves) {
        m_uSeenMoves = m_pMatch->getMoves();
        m_fStill = 0.0f;
        return;
    }
    // The player's own pause overlay, or a pause of the connection, holds
    // the match: those are bounded where they are held.
    if (m_pMatch->IsHeldByConnection() || m_pMatch->pauseCount > 0) {
        return;
    }
    // The slow motion after a point keeps its time scale; the limit is in
    // the seconds the players wait.
    const float scale = scheduler()->getTimeScale();
    m_fStill += scale > 0.0f ? dt / scale : dt;
    if (m_fStill >= m_fLimit) {
        Stop();
        m_pMatch->StandstillExpired();
    }
}
