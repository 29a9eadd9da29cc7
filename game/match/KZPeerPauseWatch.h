#pragma once

#include "engine/foundation/GXObject.h"

class KZPlayLayer;

// Times the peer's pauses of a network match. The match's own timers stand
// still while it is paused, so this runs on the director's scheduler beside
// it, in real seconds whatever the time scale. The pauses of one match add
// up: a peer that resumes just before the limit and pauses again has used
// its time all the same. The time the right-hand side waits for the peer's
// end, its own clock run out, counts the same way. Once they reach the
// limit, the match is told.
class KZPeerPauseWatch : public gx::GXObject {
public:
    // What the peer may hold a match of the full length.
    static constexpr float kLimit = 60.0f;

    explicit KZPeerPauseWatch(KZPlayLayer* match);
    ~KZPeerPauseWatch() override;

    // The peer's time for one match: kLimit for a match of the full length,
    // the same share of a shorter one (a test's).
    static float Limit();

    // Counts on from the pauses before; a watch already running goes on.
    void Start();
    void Stop();
    bool isRunning() const { return m_bRunning; }
    // The time the peer's pauses of this match have held it so far.
    float getElapsed() const { return m_fElapsed; }

private:
    void Tick(float dt);

    KZPlayLayer* m_pMatch;
    float m_fLimit;
    float m_fElapsed = 0.0f;
    bool m_bRunning = false;
};
