// The start of a special that needs no touch of the ball: the fighter
// starts it where it stands, once the opponent's own special is over.
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

void SpecialForce::StartSpecialWithoutBall(bool ready)
{
    KZMonster* opponent = fighter->opponent;
    if (!ready || !opponent || fighter->specialState != 1 || gameInfo->m_bRallyOver ||
        (fighter->bodyState != 0 && fighter->bodyState != 1)) {
        return;
    }
    if (gameInfo->m_nNetworkGame == 0) {
        if (opponent->specialState < 2) {
            fighter->specialState = 2;
        }
        return;
    }
    // Over the network the peer must allow the start first.
    const bool mayAsk = fighter->side == 0 && fighter->stunTimer == 0.0f && opponent->specialState < 2 &&
                        !(fighter->lockBits & kSpecialRequestLock) && fighter->skillState == 0;
    if (!mayAsk) {
        return;
    }
    if (playLayer->specialRequestState == 0) {
        // While this side still answers the peer's own request, two crossing
        // requests are settled by chance.
        if (playLayer->ballServeState == 0 || gx::gxRandomInt() % 37 == 0) {
            playLayer->SendNetworkData(PacketType::SpecialRequest);
        }
    } else if (playLayer->specialRequestState == 2) {
        playLayer->specialRequestState = 0;
        fighter->specialState = 2;
        playLayer->SendNetworkData(PacketType::SpecialStart);
    }
}
