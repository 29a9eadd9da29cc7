#pragma once

#include "engine/platform/linux/GXApplication.h"

#include <cstddef>

namespace tour {

// The tour's application: a 960 by 640 design area shown whole on the
// surface, sixty frames a second, starting at the scene it is given.
class TourApplication : public gx::GXApplication {
public:
    explicit TourApplication(std::size_t firstScene = 0) : m_firstScene(firstScene) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::size_t m_firstScene;
};

}  // namespace tour
