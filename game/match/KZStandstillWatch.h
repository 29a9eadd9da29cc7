#pragma once

#include "engine/foundation/GXObject.h"

class KZPlayLayer;

// Ends a network match in which nothing happens. The two sides wait on each
// other at many places (the serve's ready, the point the peer must give, the
// next rally the left-hand side must start, the answer to a special, the
// end); a wait that was never answered, on this side or the peer's, held
// both games for ever while the link stayed up. This counts the real seconds
// in which the match does not move: its clock does not run, no rally starts
// or is served, no point is counted and the ball goes to neither fighter
// from the other (a ball that bounces on one still fighter's head for ever
// is no move). It runs
// every frame of the director, paused or not, so that a match whose own
// timers, or whose whole scheduler, stand still is seen too. A pause of
// either side is not counted: the pauses have their own bound. At the limit
// the match is told.
class KZStandstillWatch : public gx::GXObject {
public:
    // What a match may stand still beyond the longest a pause or a serve's
    // ready may hold it: the start's banners, a serve and a slow frame or two.
    static constexpr float kMargin = 15.0f;

    explicit KZStandstillWatch(KZPlayLayer* match);
    ~KZStandstillWatch() override;

    // How long a network match may stand still before it ends.
    static float Limit();

    void Start();
    void Stop();
    void update(float dt) override;

private:
    KZPlayLayer* m_pMatch;
    float m_fLimit;
    float m_fStill = 0.0f;
    unsigned int m_uSeenMoves = 0;
    bool m_bRunning = false;
};
