#pragma once

#include "engine/platform/linux/GXApplication.h"

// The game's application object: it sets the director up and runs the main
// menu; in the background drawing and the music stop.
class AppDelegate : public gx::GXApplication {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
