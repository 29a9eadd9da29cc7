#pragma once

namespace gx {
class GXObject;
}

// Runs a target's update every frame, also while the director is paused: a
// network link must go on being served, or the peer gives it up. The target
// is not retained; the poll stops when its owner goes.
class FramePoll {
public:
    explicit FramePoll(gx::GXObject* target) : m_pTarget(target) {}
    ~FramePoll() { Stop(); }
    FramePoll(const FramePoll&) = delete;
    FramePoll& operator=(const FramePoll&) = delete;

    void Start();
    void Stop();
    bool isRunning() const { return m_bRunning; }

private:
    gx::GXObject* m_pTarget;
    bool m_bRunning = false;
};
