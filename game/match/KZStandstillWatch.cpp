/*
 * Between Start and Stop the watch is an unpausable director target that compares the match's move
 * count on every frame. A change clears the still time, a held or paused match neither adds to nor
 * clears it, and any other frame adds its time.
 */
#include "game/match/KZStandstillWatch.h"

#include "engine/GXDirector.h"
#include "game/match/KZPeerPauseWatch.h"
#include "game/match/KZPlayLayer.h"

// The limit is read once here and holds for the watch's whole life.
KZStandstillWatch::KZStandstillWatch(KZPlayLayer* match) : m_pMatch(match), m_fLimit(Limit()) {}

KZStandstillWatch::~KZStandstillWatch()
{
    // Without this, the director would keep calling update on a destroyed watch.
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
    gx::GXDirector::sharedDirector()->addUnpausableTarget(this);
}

void KZStandstillWatch::Stop()
{
    if (!m_bRunning) {
        return;
    }
    m_bRunning = false;
    gx::GXDirector::sharedDirector()->removeUnpausableTarget(this);
}

void KZStandstillWatch::update(float dt)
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
    m_fStill += dt;
    if (m_fStill >= m_fLimit) {
        // Stopping first means the expiry is reported only once.
        Stop();
        m_pMatch->StandstillExpired();
    }
}
