#pragma once

#include "game/match/MatchScreens.h"

// The game's screens around a match: the pause and finish layers, the
// tutorial's guide, the magic gauges, and the banner and stone counter the
// session keeps between screens. Every screen that starts a match plugs it
// in first.
class ScreensAroundMatch : public MatchScreens {
public:
    // Plugs the one implementation of the process in; again is harmless.
    static void PlugIn();

    void ShowPause(KZPlayLayer* match) override;
    void ShowFinish(KZPlayLayer* match) override;
    void ShowTutorial(KZPlayLayer* match) override;
    void ShowMagicStats(KZPlayLayer* match) override;
    void TakeTopMessage(KZPlayLayer* match) override;
    void ShowTopMessage(int number) override;
    bool AddStones(int amount) override;
    bool RunsWhilePaused(KZPlayLayer* match, gx::GXNode* child) override;
};
