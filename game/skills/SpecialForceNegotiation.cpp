// The start of a special that no touch of the ball starts, and the checks on
// what a peer may send for one.
#include "engine/platform/GXCommon.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// The lock a running skill holds.
const uint32_t kSkillLock = 0x40;

}  // namespace

void SpecialForce::NegotiateSpecialStart()
{
    const bool ready =
        fighter->specialState == 1 && !gameInfo->m_bRallyOver && (fighter->bodyState == 0 || fighter->bodyState == 1);
    if (!ready) {
        return;
    }
    KZMonster* opponent = fighter->opponent;
    const bool opponentFree = !opponent || opponent->specialState <= 1;
    if (!gameInfo->m_nNetworkGame) {
        if (opponentFree) {
            fighter->specialState = 2;
        }
        return;
    }
    // Over the network the peer must allow the start first.
    const bool mayAsk = fighter->side == 0 && fighter->stunTimer == 0.0f && opponentFree &&
                        !(fighter->lockBits & kSkillLock) && fighter->skillState == 0;
    if (!mayAsk) {
        return;
    }
    if (playLayer->specialRequestState == 0) {
        // Once a serve is under way the request is retried now and then.
        if (playLayer->ballServeState == 0 || gx::gxRandomInt() % 37 == 0) {
            playLayer->SendNetworkData(23);
        }
    } else if (playLayer->specialRequestState == 2) {
        playLayer->specialRequestState = 0;
        fighter->specialState = 2;
        playLayer->SendNetworkData(22);
    }
}

int SpecialForce::SpecialSeedWithin(int low, int high, int fallback)
{
    const int seed = fighter->specialAttackSeed;
    if (seed >= low && seed <= high) {
        return seed;
    }
    gx::gxLog("Special seed %d of character %d is outside %d..%d: %d used", seed, character, low, high, fallback);
    return fallback;
}

bool SpecialForce::OpponentControlledHere() const
{
    return fighter->opponent && gameInfo->isSingleOrMultiUser(fighter->opponent->side);
}
