/*
 * Turns the contact listener's records from each step into match rules. ProcessContacts clears the
 * per-frame flags and keeps at most 20 distinct body pairs that matter. It adds a floor touch it
 * remembered, then sends ball pairs to WallRule, FighterRule or practice scoring and skill pairs
 * to ProcessSkillContact. Last it advances each fighter's count of frames since it touched the
 * ball. WallRule drops repeat wall touches through wallTouched before BallHitWall handles floor
 * landings, specials and network messages. IsWallBody and IsCharBody name the body a contact
 * involves.
 */
#include <algorithm>

#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZContactListner.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// ProcessContacts writes contactPairs up to this many entries.
const int kPairCapacity = 20;

// A body that matches neither member gets the first one back.
b2Body* otherBody(const std::pair<b2Body*, b2Body*>& pair, const b2Body* body)
{
    return pair.first == body ? pair.second : pair.first;
}

// Order does not matter: (a, b) and (b, a) are one pair.
bool samePair(const std::pair<b2Body*, b2Body*>& pair, const b2Body* a, const b2Body* b)
{
    return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
}

}  // namespace

void KZPlayLayer::ProcessContacts()
{
    for (KZMonster* fighter : monsters) {
        if (fighter) {
            fighter->touchedBallThisFrame = false;
        }
    }
    // Cleared so the dispatch loop stops at the first empty entry.
    std::fill(std::begin(contactPairs), std::end(contactPairs), std::pair<b2Body*, b2Body*>(nullptr, nullptr));
    fightersTouching = false;
    bool ballInTerritory = false;
    int count = 0;
    for (const KZContact& record : contactListener->contacts) {
        if (!record.fixtureA || !record.fixtureB) {
            gx::gxLogDetail("FIXTURE IS NIL");
            continue;
        }
        b2Body* a = record.fixtureA->GetBody();
        b2Body* b = record.fixtureB->GetBody();
        if (!a || !b) {
            continue;
        }
        // Passing one body twice asks about that body alone.
        KZMonster* fighterA = IsCharBody(a, a);
        KZMonster* fighterB = IsCharBody(b, b);
        // One fighter's own bodies overlapping are not the two fighters touching.
        if (fighterA && fighterB && fighterA != fighterB) {
            fightersTouching = true;
        }
        const bool skillPair = IsSkillBody(a, b);
        // Once the rally is over, only skill pairs get through.
        if (gameInfo->m_bRallyOver && !skillPair) {
            continue;
        }
        const bool ballPair = a == ballBody || b == ballBody;
        b2Body* other = a == ballBody ? b : a;
        KZMonster* fighter = ballPair ? IsCharBody(other, other) : nullptr;
        if (fighter && IsCharacterTerritory(fighter)) {
            ballInTerritory = true;
        }
        const bool ballMeetsCourt = ballPair && (IsWallBody(other, other) || fighter);
        // With a practice body present, skill pairs are dropped and only the ball meeting the
        // court or the practice body is kept.
        const bool kept =
            practiceBody ? ballMeetsCourt || (ballPair && other == practiceBody) : skillPair || ballMeetsCourt;
        // The listener can report one body pair several times in a step, and each pair is handled
        // once per pass.
        if (!kept || std::any_of(contactPairs, contactPairs + count,
                                 [&](const std::pair<b2Body*, b2Body*>& pair) { return samePair(pair, a, b); })) {
            continue;
        }
        contactPairs[count++] = {a, b};
        // The floor is already in the list, so the remembered touch is not added below.
        if (ballPair && other == wallBodies[3]) {
            floorTouched = false;
        }
        if (count == kPairCapacity) {
            gx::gxLogDetail("CONTACK CAPACITY OVER");
            break;
        }
    }
    if (count > 10) {
        gx::gxLogDetail("ALL CONTACT COUNT = %d", count);
    }
    // If the list is full, this overwrites its last entry: with count 20 it writes slot 19 and
    // count stays 20.
    if (floorTouched) {
        // The ball met the floor and left it inside one step: the pass still
        // sees that touch, once.
        contactPairs[std::min(count, kPairCapacity - 1)] = {wallBodies[3], ballBody};
        count = std::min(count + 1, kPairCapacity);
        floorTouched = false;
    }
    if (fightersTouching) {
        CheckMonsterBump();
    }
    // Indexed by fighter slot and filled by FighterRule.
    bool hitThisFrame[2] = {};
    // Ends at count or at the first empty entry.
    for (int i = 0; i < count && contactPairs[i].first; ++i) {
        const std::pair<b2Body*, b2Body*> pair = contactPairs[i];
        if (pair.first != ballBody && pair.second != ballBody) {
            if (IsSkillBody(pair.first, pair.second)) {
                ProcessSkillContact(pair.first, pair.second);
            }
            continue;
        }
        const bool specialUnderWay = std::any_of(std::begin(monsters), std::end(monsters), [](const KZMonster* f) {
            return f && f->specialState >= 2 && f->specialState <= 5;
        });
        // Any ball pair ends skill time unless a special is in states 2 to 5, in solo practice, or
        // in sub-mode 0.
        if (!specialUnderWay && !soloPractice && gameInfo->m_nSubMode != 0) {
            gameInfo->m_bSkillTime = false;
        }
        // Asked again for each pair: a special ball that has hit the floor
        // carries no special into the fighter it meets in the same pass.
        SpecialForce* ballSpecial = IsSpecialExecuted();
        b2Body* other = otherBody(pair, ballBody);
        KZMonster* fighter = IsCharBody(other, other);
        if (practiceBody && other == practiceBody) {
            std::fill(std::begin(wallTouched), std::end(wallTouched), false);
            ScorePracticePoint(true, nullptr);
        } else if (IsWallBody(other, other) && !ballInTerritory) {
            WallRule(other, ballSpecial);
        } else if (fighter && !fighter->touchedBallThisFrame) {
            FighterRule(fighter, pair.first, pair.second, ballSpecial, hitThisFrame);
        }
    }
    for (int slot = 0; slot < 2; ++slot) {
        KZMonster* fighter = monsters[slot];
        if (!fighter) {
            break;
        }
        if (hitThisFrame[slot]) {
            // A hit adds one up to 50 and then wraps to 0: 49 becomes 50, and 50 becomes 0.
            fighter->framesSinceBallTouch = fighter->framesSinceBallTouch < 50 ? fighter->framesSinceBallTouch + 1 : 0;
            continue;
        }
        ++fighter->framesSinceBallTouch;
        // Without a hit, the fighter's impulse is disarmed at 50 frames and its ball touch is
        // re-armed at 77.
        if (fighter->framesSinceBallTouch >= 50) {
            fighter->ballImpulseArmed = false;
            fighter->ImpulseSet(false);
        }
        if (fighter->framesSinceBallTouch >= 77) {
            fighter->ballTouchArmed = true;
        }
    }
}

// Only the first three wall bodies are deduplicated; the floor and the net always go on. Meeting
// index 2 also zeroes networkStartCounter.
void KZPlayLayer::WallRule(b2Body* wall, SpecialForce* ballSpecial)
{
    // Each side wall and the ceiling count once until the ball meets another
    // wall or a fighter: a ball rolling along a wall is one touch.
    for (int i = 0; i < 3; ++i) {
        if (wall != wallBodies[i]) {
            continue;
        }
        if (wallTouched[i]) {
            return;
        }
        if (i == 2) {
            networkStartCounter = 0;
        }
        std::fill(std::begin(wallTouched), std::end(wallTouched), false);
        wallTouched[i] = true;
    }
    // In solo practice the floor ends the rally, except on the right half in sub-mode 1, where it
    // scores a practice point.
    if (soloPractice && wall == wallBodies[3]) {
        if (ballSprite->getPositionX() > 480.0f && gameInfo->m_nSubMode == 1) {
            ScorePracticePoint(false, nullptr);
        } else {
            EndRally();
        }
        return;
    }
    // The net is ignored while a special that carries the ball through it is under way.
    if (wall == netBody && BallPassesNet()) {
        return;
    }
    BallHitWall(wall, ballBody, ballSpecial);
}

// Every ball-wall hit clears all fighters' damage types and impulses and the ball's drop gravity
// before the branch.
void KZPlayLayer::BallHitWall(b2Body* a, b2Body* b, SpecialForce* ballSpecial)
{
    b2Body* wall = a == ballBody ? b : a;
    for (KZMonster* fighter : monsters) {
        if (fighter) {
            fighter->SetDamageType(0);
        }
    }
    DropBall(false, nullptr);
    for (KZMonster* fighter : monsters) {
        if (fighter) {
            fighter->ImpulseSet(false);
        }
    }
    const bool network = gameInfo->m_nNetworkGame != 0;
    // The side a special ball flies at settles where it lands; its caster's
    // side only waits for that word.
    const KZMonster* victim = ballSpecial ? ballSpecial->fighter->opponent : nullptr;
    const bool victimHere = victim && gameInfo->isSingleOrMultiUser(victim->side);
    const bool ownSpecial = ballSpecial && network && ballSpecial->fighter->side == 0;
    if (wall == wallBodies[3]) {
        if (!gameInfo->m_bRallyOver) {
            LandBallOnFloor(ballSpecial, victimHere, ownSpecial);
            if (FloorGuardSavesBall()) {
                return;
            }
            // Reached only when no floor guard took the landing.
            CheckScore(!network);
        }
    } else if (victimHere) {
        const int character = ballSpecial->fighter->character;
        // The specials of characters 0 and 7 hit on any wall, not only on the floor.
        if (character == 0 || character == 7) {
            ballSpecial->ExecuteSpecialHit(true);
            SendNetworkData(PacketType::SpecialHitReceiver);
        }
    } else if (ownSpecial) {
        ballInPlay = 0;
    } else if (!ballSpecial && gameInfo->m_nPosition == 1) {
        SendNetworkData(PacketType::BallWall);
    }
    PlaySound("CS_BallWallBounce.mp3");
    ActiveMonsterBodies();
    ResetWorldBodies();
}

// In both branches the packet is sent before the hit is executed.
void KZPlayLayer::LandBallOnFloor(SpecialForce* ballSpecial, bool victimHere, bool ownSpecial)
{
    if (victimHere) {
        SendNetworkData(PacketType::SpecialHitReceiver);
        ballSpecial->ExecuteSpecialHit(true);
    } else if (ownSpecial) {
        // Landing on its caster's own half, the caster's side settles it.
        if (ballSpecial->fighter->IsInMyArea(ballSprite->getPositionX())) {
            SendNetworkData(PacketType::SpecialHitSender);
            ballSpecial->ExecuteSpecialHit(true);
        } else {
            ballInPlay = 0;
        }
    }
}

// Returns true whenever a guard of a side played here exists, so CheckScore is skipped even after
// the first save. flags[1] lets the save's effects run only once.
bool KZPlayLayer::FloorGuardSavesBall()
{
    SpecialForce* guard = GetFloorGuardForce();
    if (!guard || !gameInfo->isSingleOrMultiUser(guard->fighter->side)) {
        return false;
    }
    // A raised guard saves the ball once; while it stays up, the floor of its
    // half gives no point.
    if (!guard->flags[1]) {
        SendNetworkData(PacketType::SpecialHitSender);
        guard->ExecuteSpecialHit(true);
        PlaySound("CS_BallWallBounce.mp3");
        ActiveMonsterBodies();
        ResetWorldBodies();
        guard->flags[1] = true;
    }
    return true;
}

bool KZPlayLayer::BallPassesNet() const
{
    // The specials of characters 1, 4 and 10 carry the ball through the net.
    return std::any_of(std::begin(monsters), std::end(monsters), [](const KZMonster* fighter) {
        return fighter && fighter->specialState >= 2 &&
               (fighter->character == 1 || fighter->character == 4 || fighter->character == 10);
    });
}

// m_uMoves counts changes of the fighter at the ball, not touches. Only the side walls' marks are
// cleared; the ceiling's stays.
void KZPlayLayer::FighterRule(KZMonster* fighter, b2Body* a, b2Body* b, SpecialForce* ballSpecial, bool* hitThisFrame)
{
    if (fighter != m_pLastAtBall) {
        m_pLastAtBall = fighter;
        ++m_uMoves;
    }
    networkStartCounter = 0;
    wallTouched[0] = false;
    wallTouched[1] = false;
    const int character = fighter->character;
    const bool slidingReach =
        fighter->bodyState == 3 && (character == 5 || character == 7 || character == 8 || character == 15);
    const bool reachContact =
        fighter->extraBody && (a == fighter->extraBody || b == fighter->extraBody) && !slidingReach;
    fighter->touchedBallThisFrame = BallHitMonster(fighter, ballSpecial, hitThisFrame, reachContact);
    // In mode 3, sub-mode 1, a touch on the left half scores the practice point, with the touch's
    // result passed along.
    if (gameInfo->m_nGameMode == 3 && gameInfo->m_nSubMode == 1 && ballSprite->getPositionX() < 480.0f) {
        ScorePracticePoint(fighter->touchedBallThisFrame, fighter);
    }
}

// True if either body is one of the four walls, or the net when it exists.
bool KZPlayLayer::IsWallBody(b2Body* a, b2Body* b)
{
    for (int i = 0; i < 4; ++i) {
        if (a == wallBodies[i] || b == wallBodies[i]) {
            return true;
        }
    }
    return netBody && (a == netBody || b == netBody);
}

// Returns the first fighter owning either body. extraBody counts only while active, or for
// characters 5, 7 and 8 in bodyState 3. Stops at the first empty slot.
KZMonster* KZPlayLayer::IsCharBody(b2Body* a, b2Body* b)
{
    const auto owns = [a, b](b2Body* body) { return body && (body == a || body == b); };
    for (KZMonster* fighter : monsters) {
        if (!fighter) {
            break;
        }
        const int character = fighter->character;
        const bool extraCounts = fighter->extraBodyActive ||
                                 ((character == 5 || character == 7 || character == 8) && fighter->bodyState == 3);
        if (owns(fighter->body) || owns(fighter->secondBody) || (extraCounts && owns(fighter->extraBody))) {
            return fighter;
        }
    }
    return nullptr;
}

// positionFlag puts the fighter's half left of 480, and the reach widens it past the centre: a
// ball 46 pixels wide gives a reach of 20, so x up to 500 counts.
bool KZPlayLayer::IsCharacterTerritory(KZMonster* fighter)
{
    if (!fighter) {
        return false;
    }
    const float reach = ballSprite->getContentSize().width / 2.3f;
    const float x = ballSprite->getPositionX();
    return fighter->positionFlag ? x <= 480.0f + reach : x >= 480.0f - reach;
}
