#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

// The negotiation of a special that takes the ball: the asking side sends its
// request and waits; this side grants it once its own side is free, or
// refuses it.

namespace {

// Character 15's bump is pending: its ground explosion has not gone off yet.
constexpr int kBumpCharacter = 15;
constexpr float kRetryInterval = 0.1f;

}  // namespace

bool KZPlayLayer::IsOwnSideBusy()
{
    const KZMonster* own = GetMonster(0);
    return !own || own->specialState >= 2 || specialRequestState != 0 || gameInfo->m_bRallyOver || finished ||
           (own->character == kBumpCharacter && own->bumpArmed);
}

void KZPlayLayer::ProcessSpecialRequest(const void* packet)
{
    ProcessBallAndMove(packet);
    KZMonster* remote = GetMonster(1);
    if (IsOwnSideBusy()) {
        if (remote->specialStyle != 0) {
            SendNetworkData(PacketType::SpecialRefused);
            remote->MakeJumpBack();
        } else {
            ballServeState = 0;
            SpecialCheckReturn();
        }
        return;
    }
    if (remote->specialStyle == 1 || remote->specialStyle == 2) {
        ballInPlay = 0;
        remote->stopAllActions();
        MakeSpecialDark(true);
    }
    SendNetworkData(PacketType::SpecialAccepted);
}

void KZPlayLayer::SpecialCheckReturn(float)
{
    const auto retry = static_cast<gx::GXScheduleSelector>(&KZPlayLayer::SpecialCheckReturn);
    if (!IsOwnSideBusy()) {
        unschedule(retry);
        ballServeState = 0;
        SendNetworkData(PacketType::SpecialAccepted);
        return;
    }
    if (ballServeState > gx::gxRandomInt() % 7 + 10) {
        unschedule(retry);
        SendNetworkData(PacketType::SpecialRefused);
    } else {
        // A timer that repeats: one set again from its own call would end with that call.
        ScheduleMatchTimer(retry, kRetryInterval, gx::kGXRepeatForever, 0.0f);
    }
    ++ballServeState;
}

void KZPlayLayer::ProcessSpecialAnswer(short type)
{
    KZMonster* own = GetMonster(0);
    MakeSpecialDark(false);
    if (IsPacket(type, PacketType::SpecialAccepted)) {
        if (own->specialStyle == 0) {
            specialRequestState = 2;
            return;
        }
        ballInPlay = 1;
        StopBall();
        specialRequestState = 0;
        own->specialState = 2;
        MakeSpecialFlash(own);
        SendNetworkData(PacketType::SpecialStart);
        return;
    }
    specialRequestState = 0;
    ballInPlay = 1;
    if (own->specialStyle == 0) {
        StopBall();
        BounceBallOffMonster(own);
        own->MakeJumpBack();
    }
}
