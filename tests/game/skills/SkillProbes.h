#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/harness/KZTestTransport.h"

// Small looks into a running match for the skill tests.
namespace skillprobe {

inline bool anyVisible(gx::GXArray* pool)
{
    for (unsigned int i = 0; pool && i < pool->count(); ++i) {
        if (static_cast<gx::GXNode*>(pool->objectAtIndex(i))->isVisible()) {
            return true;
        }
    }
    return false;
}

inline gx::GXSprite* at(gx::GXArray* list, unsigned int index)
{
    return static_cast<gx::GXSprite*>(list->objectAtIndex(index));
}

// Keeps a fighter out of every flight path: high above its own half.
inline void holdAway(KZMonster* fighter)
{
    fighter->stopAllActions();
    fighter->setPosition(gx::GXPoint(fighter->startPosition.x, 2000.0f));
}

// Keeps a fighter standing still at a point of the ground line.
inline void holdOnGround(KZMonster* fighter, float x)
{
    fighter->setPosition(gx::GXPoint(x, fighter->startPosition.y));
    fighter->bodyState = 0;
    fighter->walkSpeed = 0.0f;
}

// Runs a step as a network match would, with the opponent played on this
// device or on the peer's, and gives back the packets sent meanwhile.
template <class Step>
std::vector<gx::test::KZTestTransport::Packet> asNetworkMatch(KZGameInfo* info, KZMonster* opponent, bool opponentHere,
                                                              Step step)
{
    gx::test::KZTestTransport sent;
    const short side = opponent->side;
    info->m_nNetworkGame = 1;
    opponent->side = opponentHere ? 0 : 1;
    step();
    opponent->side = side;
    info->m_nNetworkGame = 0;
    return sent.packets;
}

inline std::vector<int16_t> typesOf(const std::vector<gx::test::KZTestTransport::Packet>& packets)
{
    std::vector<int16_t> types;
    for (const auto& packet : packets) {
        types.push_back(packet.type());
    }
    return types;
}

}  // namespace skillprobe

// A match of one character's fighter in a slot against the computer, both
// standing still.
class SkillDuel : public SkillTest {
protected:
    bool open(short character, int slot = 0, short opponentCharacter = -1)
    {
        match = playAgainstComputer(character, opponentCharacter < 0 ? character : opponentCharacter);
        if (!match) {
            return false;
        }
        own = match->monsters[slot];
        opponent = match->monsters[1 - slot];
        force = match->specialForces[slot];
        standStill(own);
        standStill(opponent);
        return force != nullptr;
    }

    // What a piece adds under a night sky: pieces that add light vanish on a
    // white court, as they would on the phone.
    static int pixelsAtNight(gx::GXDirector* director, gx::GXNode* piece, gx::GXPoint at, const char* file)
    {
        gx::GXLayerColor* night = gx::GXLayerColor::create(gx::_gxColor4B{24, 28, 64, 255});
        director->getRunningScene()->addChild(night, -1000);
        const int changed = pixelsOf(director, piece, at, file);
        night->removeFromParentAndCleanup(true);
        return changed;
    }

    KZPlayLayer* match = nullptr;
    KZMonster* own = nullptr;
    KZMonster* opponent = nullptr;
    SpecialForce* force = nullptr;
    int startFrame = 0;
};
