#pragma once

#include "game/shell/KZPlugged.h"

namespace gx {
class GXNode;
}  // namespace gx

class KZPlayLayer;

// What a match asks of the screens around it: the panels it puts up over its
// court (the pause panel, the finish, the guide of a practice lesson, the
// magic gauges) and the banner and stone counter it shares with the menus.
// The screens implement it and plug it in before they start a match. A match
// started with nothing plugged in plays on without them, and each request it
// drops says so in one detail line.
class MatchScreens : public KZPlugged<MatchScreens> {
public:
    virtual ~MatchScreens() = default;

    // The pause panel over the match that has just paused.
    virtual void ShowPause(KZPlayLayer* match) = 0;
    // The finish panel over the match that has ended.
    virtual void ShowFinish(KZPlayLayer* match) = 0;
    // The guide of a practice lesson, kept in the match's `tutorial`.
    virtual void ShowTutorial(KZPlayLayer* match) = 0;
    // The magic gauges of the fighters, kept in the match's `magicStats`.
    virtual void ShowMagicStats(KZPlayLayer* match) = 0;
    // The banner of short messages comes over to the match.
    virtual void TakeTopMessage(KZPlayLayer* match) = 0;
    // Queues the banner's message of that number.
    virtual void ShowTopMessage(int number) = 0;
    // Adds stones to the balance through the counter, which then counts up
    // to it; false when no counter is there and the balance is the caller's.
    virtual bool AddStones(int amount) = 0;
    // Whether a child of the match goes on while the match stands paused:
    // the panels and banners over the court are no part of the play.
    virtual bool RunsWhilePaused(KZPlayLayer* match, gx::GXNode* child) = 0;

    // The plugged implementation, or null after one detail line saying what
    // the match goes without.
    static MatchScreens* For(const char* what);
};
