/*
 * Gives fighters a single static link, plugged in through PlugIn, that connects them to the
 * running match and to the packet sender. Moves, effects, the tap prompt, the court, the ball and
 * the skill check go through g_currentPlayLayer, and each does nothing, or returns null or false,
 * when no match is current. Health, stun-end and boost reports build their packets here and send
 * them whether or not a match is current.
 */
#include "game/match/KZFighterMatchLink.h"

#include <cstring>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRecords.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"

namespace {

KZPlayLayer* playing()
{
    return g_currentPlayLayer;
}

// The packets the fighters' reports become, in the order of their enumerations.
constexpr PacketType kMovePackets[] = {PacketType::Walk, PacketType::Jump, PacketType::Slide, PacketType::JumpBack};
// Each table is indexed by an enumerator's value, so reordering KZFighterMove or KZHealthChange
// needs the same reordering here.
constexpr PacketType kHealthPackets[] = {PacketType::HealthCapped, PacketType::Stun,      PacketType::StunToUser,
                                         PacketType::Damage,       PacketType::KnockDown, PacketType::SpecialDamage};

PacketType packetOf(KZFighterMove move)
{
    // For example, a move whose enumerator has value 1 becomes PacketType::Jump.
    return kMovePackets[static_cast<int>(move)];
}

PacketType packetOf(KZHealthChange change)
{
    return kHealthPackets[static_cast<int>(change)];
}

KZFighterMatchLink s_link;

}  // namespace

void KZFighterMatchLink::PlugIn()
{
    KZFighterMatch::Plug(&s_link);
}

void KZFighterMatchLink::ReportMove(KZFighterMove move)
{
    // A move goes out only from a match being played: between matches the
    // fighters still walk on the menus.
    if (KZPlayLayer* play = playing()) {
        play->SendNetworkData(packetOf(move));
    }
}

void KZFighterMatchLink::ReportHealth(KZHealthChange change, const KZHealthState& state)
{
    // The packet is value-initialised, so any field not set below goes out as zero.
    PT_HealthSet packet{};
    packet.header.type = PacketNumber(packetOf(change));
    // Each packet takes the next send sequence number, so the peer can order them.
    packet.header.sequence = NextSendSequence();
    packet.health = state.health;
    packet.bodyState = state.bodyState;
    packet.position = state.position;
    packet.ballX = state.ballX;
    SendPacket(&packet, sizeof(packet));
}

void KZFighterMatchLink::ReportStunEnded()
{
    SendHeaderPacket(PacketType::StunEnded);
}

void KZFighterMatchLink::ReportBoost(float boost)
{
    PT_Boost packet;
    // Zeroing the whole record also clears padding bytes before the raw bytes are sent.
    std::memset(&packet, 0, sizeof(packet));
    packet.header.type = PacketNumber(PacketType::Boost);
    packet.header.sequence = NextSendSequence();
    packet.boost = boost;
    SendPacket(&packet, sizeof(packet));
}

void KZFighterMatchLink::ShowFighterEffect(KZMonster* fighter, int effect)
{
    if (KZPlayLayer* play = playing()) {
        play->ShowMonsterEffect(fighter, effect);
    }
}

void KZFighterMatchLink::ShowTapPrompt(bool show)
{
    if (KZPlayLayer* play = playing()) {
        play->PushAction(show);
    }
}

gx::GXNode* KZFighterMatchLink::Court()
{
    return playing();
}

gx::GXNode* KZFighterMatchLink::Ball()
{
    KZPlayLayer* play = playing();
    // The ball is null when no match is current.
    return play ? play->ballSprite : nullptr;
}

bool KZFighterMatchLink::HasSkillController(const KZMonster* fighter)
{
    const KZPlayLayer* play = playing();
    if (!play) {
        return false;
    }
    // Both slots are checked; a fighter found in neither slot has no controller here.
    for (int slot = 0; slot < 2; ++slot) {
        if (play->monsters[slot] == fighter) {
            return play->specialForces[slot] != nullptr;
        }
    }
    return false;
}
