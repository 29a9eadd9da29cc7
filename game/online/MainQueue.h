#pragma once

#include <functional>
#include <vector>

#include "engine/foundation/GXObject.h"

// Work handed to the next frame of the main loop, in the order it was handed
// in: a completion never runs inside the call that asked for it, as the
// platform's main queue would have it.
class MainQueue : public gx::GXObject {
public:
    static void Post(std::function<void()> work);

    void update(float dt) override;

private:
    static MainQueue* shared();

    std::vector<std::function<void()>> m_pending;
    bool m_bScheduled = false;
};
