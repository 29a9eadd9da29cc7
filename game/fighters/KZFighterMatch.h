#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXGeometry.h"
#include "game/shell/KZPlugged.h"

class KZMonster;

// A move the own fighter reports to the peer of a network match.
enum class KZFighterMove { Walk, Jump, Slide, JumpBack };

// A change of health a fighter reports to the peer of a network match.
enum class KZHealthChange { Capped, Stun, StunToUser, Damage, KnockDown, SpecialDamage };

// The fighter's state that goes with a change of its health, as it was
// before the hit's action changes it.
struct KZHealthState {
    float health = 0.0f;
    short bodyState = 0;
    gx::GXPoint position;
    // Where the fighter expects the ball to land (0 with no forecast).
    float ballX = 0.0f;
};

// What a fighter asks of the match it plays in: its reports to the peer, the
// effects it shows on the court, and what it reads of the court. How a report
// reaches the peer is the match's business. The match plugs in the one
// implementation; with none plugged a fighter plays alone: it reports
// nothing, shows no effect and finds no court.
class KZFighterMatch : public KZPlugged<KZFighterMatch> {
public:
    virtual ~KZFighterMatch() = default;

    virtual void ReportMove(KZFighterMove move) = 0;
    virtual void ReportHealth(KZHealthChange change, const KZHealthState& state) = 0;
    // The own fighter's stun has run out.
    virtual void ReportStunEnded() = 0;
    virtual void ReportBoost(float boost) = 0;

    // Shows the court's effect of that number at the fighter.
    virtual void ShowFighterEffect(KZMonster* fighter, int effect) = 0;
    // Shows or hides the prompts to tap fast (the own fighter is stunned).
    virtual void ShowTapPrompt(bool show) = 0;

    // The court of the match being played, null between matches.
    virtual gx::GXNode* Court() = 0;
    // The ball on that court, null without one.
    virtual gx::GXNode* Ball() = 0;
    // The fighter has a skill controller in the match being played.
    virtual bool HasSkillController(const KZMonster* fighter) = 0;
};
