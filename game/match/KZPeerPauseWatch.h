#pragma once

#include "engine/foundation/GXObject.h"

class KZPlayLayer;

// Times the peer's pause of a network match. The match's own timers stand
// still while it is paused, so this runs on the director's scheduler beside
// it, in real seconds whatever the time scale: once the peer has held its
// pause for the limit, the match is told.
class KZPeerPauseWatch : public gx::GXObject {
public:
    static constexpr float kLimit = 60.0f;

    explicit KZPeerPauseWatch(KZPlayLayer* match);
    ~KZPeerPauseWatch() override;

    // Starts from zero; a watch already running goes on.
    void Start();
    void Stop();
    bool isRunning() const { return m_bRunning; }
    float getElapsed() const { return m_fElapsed; }

private:
    void Tick(float dt);

    KZPlayLayer* m_pMatch;
    float m_fElapsed = 0.0f;
    bool m_bRunning = false;
};
