#pragma once

#include "engine/platform/linux/GXApplication.h"

namespace tour {

// The tour's application: a 960 by 640 design area shown whole on the
// surface, sixty frames a second, starting at the first scene.
class TourApplication : public gx::GXApplication {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace tour
