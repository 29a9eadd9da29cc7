/*
 * Adds up the real seconds during which this watch is scheduled and calls the match's
 * PeerPauseExpired once the total reaches the limit. The limit is fixed when the watch is built.
 * Start and Stop only add or remove Tick, so the elapsed time carries over from one pause to the
 * next. The destructor stops it, so the scheduler holds no Tick for a freed watch.
 */
#include "game/match/KZPeerPauseWatch.h"

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"

namespace {

gx::GXScheduler* scheduler()
{
    return gx::GXDirector::sharedDirector()->getScheduler();
}

}  // namespace

KZPeerPauseWatch::KZPeerPauseWatch(KZPlayLayer* match) : m_pMatch(match), m_fLimit(Limit()) {}

float KZPeerPauseWatch::Limit()
{
    // For example, a match half the full length gets 60 × 0.5 = 30 seconds.
    return kLimit * KZGameInfo::sharedInstance()->MatchSeconds() / KZGameInfo::kMatchSeconds;
}

KZPeerPauseWatch::~KZPeerPauseWatch()
{
    Stop();
}

void KZPeerPauseWatch::Start()
{
    if (m_bRunning) {
        return;
    }
    m_bRunning = true;
    scheduler()->scheduleSelector(static_cast<gx::GXScheduleSelector>(&KZPeerPauseWatch::Tick), this, 0.0f,
                                  gx::kGXRepeatForever, 0.0f, false);
}

void KZPeerPauseWatch::Stop()
{
    if (!m_bRunning) {
        return;
    }
    m_bRunning = false;
    scheduler()->unscheduleSelector(static_cast<gx::GXScheduleSelector>(&KZPeerPauseWatch::Tick), this);
}

void KZPeerPauseWatch::Tick(float dt)
{
    // A pause that began in a rally's slow motion keeps that time scale; the
    // peer's limit is in the seconds the player waits.
    const float scale = scheduler()->getTimeScale();
    // The scheduler's dt is already scaled, so dividing by the scale gives real time; at scale
    // 0.5, a dt of 0.008 counts as 0.016. A scale of 0 or less counts dt as it is.
    m_fElapsed += scale > 0.0f ? dt / scale : dt;
    if (m_fElapsed >= m_fLimit) {
        // The watch stops before it tells the match, so the match may release or restart it in its
        // handler.
        Stop();
        m_pMatch->PeerPauseExpired();
    }
}
