// The checks on what a peer may send for a special.
#include "engine/platform/GXCommon.h"
#include "game/fighters/KZMonster.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

int SpecialForce::SpecialSeedWithin(int low, int high, int fallback)
{
    // Returns the seed when it lies within low..high, both ends included. Otherwise it logs and
    // returns fallback: with 0..2 and fallback 0, seed 3 gives 0.
    const int seed = fighter->specialAttackSeed;
    if (seed >= low && seed <= high) {
        return seed;
    }
    gx::gxLog("Special seed %d of character %d is outside %d..%d: %d used", seed, character, low, high, fallback);
    return fallback;
}

bool SpecialForce::OpponentControlledHere() const
{
    // False when there is no opponent.
    return fighter->opponent && gameInfo->isSingleOrMultiUser(fighter->opponent->side);
}
