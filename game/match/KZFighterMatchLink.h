#pragma once

#include "game/fighters/KZFighterMatch.h"

// The match as its fighters see it: it always speaks for the match the game
// info names as being played, and turns the fighters' reports into the
// packets the peer reads.
class KZFighterMatchLink : public KZFighterMatch {
public:
    // Plugs the one link in for every fighter; the match does it as it is made.
    static void PlugIn();

    void ReportMove(KZFighterMove move) override;
    void ReportHealth(KZHealthChange change, const KZHealthState& state) override;
    void ReportStunEnded() override;
    void ReportBoost(float boost) override;
    void ShowFighterEffect(KZMonster* fighter, int effect) override;
    void ShowTapPrompt(bool show) override;
    gx::GXNode* Court() override;
    gx::GXNode* Ball() override;
    bool HasSkillController(const KZMonster* fighter) override;
};
