/*
 * Supplies the small actions that skill and special sequences call back into. It creates sensor
 * bodies and light sprites, and it parks finished sprites far away with their physics bodies moved
 * along. It also plays sounds and vibration pulses, and passes quake, tint, damage, stun and
 * knock-down requests on to the play layer or the opponent. Many methods take a gx::GXObject* so
 * they can be scheduled as callbacks inside action sequences; they read that object back with
 * dynamic_cast or SkillInteger. The arrays skillObjects, skillObjectBodies, skillObjectState and
 * skillObjectReflected share one slot index, as do skillSprites and skillBodies. A missing
 * animation logs and becomes a zero-length delay, and a missing sprite frame sets m_bFrameMissing.
 */
#include <algorithm>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// Converts between sprite pixels and Box2D metres in CreateSkillBody.
const float kPixelsPerMetre = 32.0f;
// Parking point for hidden sprites, left of and below the origin; HideSkillObject shifts it
// further per slot.
const gx::GXPoint kParking(-1000.0f, -1000.0f);
// Anchor handed to B2BodyFollowSprite whenever a parked sprite's body is moved with it.
const gx::GXPoint kCentreAnchor(0.5f, 0.5f);

}  // namespace

b2Body* SpecialForce::CreateSkillBody(gx::GXSprite* sprite)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Box2D works in metres, so the pixel position is divided by kPixelsPerMetre: a sprite at
    // (320, 64) starts its body at (10, 2).
    def.position.Set(sprite->getPositionX() / kPixelsPerMetre, sprite->getPositionY() / kPixelsPerMetre);
    def.angle = 0.0f;
    // The sprite pointer is kept in the body's user data so that a contact on the body can lead
    // back to its sprite.
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&def);
    b2CircleShape circle;
    // Character 15's circle has twice the radius used for every other character.
    circle.m_radius = character == 15 ? 1.78125f : 0.890625f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.2f;
    fixture.friction = 0.3f;
    fixture.restitution = 0.82f;
    // A sensor fixture reports overlaps but gets no collision response, so this body never pushes
    // other bodies.
    fixture.isSensor = true;
    body->CreateFixture(&fixture);
    return body;
}

void SpecialForce::HideSkillObject(gx::GXObject* object)
{
    auto* node = dynamic_cast<gx::GXNode*>(object);
    const int index = SkillObjectIndex(node);
    // Nodes that are not skill objects, including a failed cast that gives null, and slots with no
    // body are left untouched.
    if (index < 0 || !skillObjectBodies[index]) {
        return;
    }
    // Each object has its own parking point, so two parked objects never
    // touch each other.
    gx::GXPoint parked = kParking;
    if (!fighter->positionFlag) {
        parked.y -= 200.0f;
    }
    // Worked example: slot 0 with positionFlag set parks at (-1100, -1000), and slot 1 without it
    // parks at (-1200, -1200).
    parked.x -= 100.0f * static_cast<float>(index + 1);
    node->setPosition(parked);
    if (node->numberOfRunningActions() > 0) {
        node->stopAllActions();
    }
    node->setVisible(false);
    // The sprite is parked before the body is handed to B2BodyFollowSprite, so the body is matched
    // to the parked point and not the old one.
    playLayer->B2BodyFollowSprite(node, skillObjectBodies[index], kCentreAnchor);
    // State 0 marks the slot idle, which is what ThrowSkillObject looks for. Clearing the
    // reflected flag makes the next throw target the opponent again.
    skillObjectState[index] = 0;
    skillObjectReflected[index] = 0;
}

void SpecialForce::HideSkillSprite(gx::GXObject* object)
{
    auto* node = dynamic_cast<gx::GXNode*>(object);
    if (!node) {
        return;
    }
    // Only a sprite found in skillSprites has a body at the same index of skillBodies; any other
    // node is just stopped and hidden where it stands.
    const auto found = std::find(std::begin(skillSprites), std::end(skillSprites), node);
    if (found != std::end(skillSprites)) {
        b2Body* body = skillBodies[found - std::begin(skillSprites)];
        if (body) {
            node->setPosition(kParking);
            node->setVisible(false);
            playLayer->B2BodyFollowSprite(node, body, kCentreAnchor);
        }
    }
    // Actions are stopped whether or not the sprite was parked, so a pending fade or callback
    // cannot show it again.
    if (node->numberOfRunningActions() > 0) {
        node->stopAllActions();
    }
    node->setVisible(false);
}

// For a node with no slot or body: it is stopped, hidden and parked at kParking, and no state is
// reset.
void SpecialForce::HideNode(gx::GXObject* object)
{
    auto* node = dynamic_cast<gx::GXNode*>(object);
    if (!node) {
        return;
    }
    if (node->numberOfRunningActions() > 0) {
        node->stopAllActions();
    }
    node->setVisible(false);
    node->setPosition(kParking);
}

void SpecialForce::CreateLightSprites()
{
    // Character 7 gets its light frame with additive blending, and every other character gets the
    // dark frame with its default blend.
    const char* frame = character == 7 ? "ef_light_20.png" : "ef_dark_10.png";
    // Slots are filled by reference. A frame that fails to load leaves a null slot, which
    // UpdateSlideEffect skips.
    for (gx::GXSprite*& light : lightSprites) {
        light = specificAnimation->CreateSprite(frame);
        if (!light) {
            continue;
        }
        if (character == 7) {
            light->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        }
        light->setVisible(false);
        light->setOpacity(0);
        addChild(light);
        // Flipped in x whenever positionFlag is false.
        light->setFlipX(!fighter->positionFlag);
        // Ends stopped and hidden, and parked with its body if the light is also one of
        // skillSprites.
        HideSkillSprite(light);
    }
}

void SpecialForce::UpdateSlideEffect()
{
    if (character != 7 && character != 8) {
        return;
    }
    // Comparing with lastBodyState fires the effect once, on the frame the fighter enters body
    // state 3, and not on every frame it stays there.
    if (fighter->bodyState == 3 && lastBodyState != 3) {
        // A light counts as free when it runs no actions. The sequence below ends by hiding the
        // light, which makes it free again. If every light is busy, no effect is shown.
        const auto free = std::find_if(std::begin(lightSprites), std::end(lightSprites), [](gx::GXSprite* light) {
            return light && light->numberOfRunningActions() == 0;
        });
        if (free != std::end(lightSprites)) {
            gx::GXSprite* light = *free;
            light->setVisible(true);
            light->setOpacity(0);
            light->setScale(3.0f);
            // backwards holds when the walk goes against the side that positionFlag gives (left
            // with the flag set, or right without it); the light is then mirrored to x scale -3.
            const bool backwards = (fighter->walkType == KZE_MWALK_LEFT && fighter->positionFlag) ||
                                   (fighter->walkType == KZE_MWALK_RIGHT && !fighter->positionFlag);
            if (backwards) {
                light->setScaleX(-3.0f);
            }
            gx::GXPoint at = fighter->getPosition();
            if (character == 7) {
                // Only character 7's light is moved, 57 pixels scaled by direction: a fighter at x
                // 200 with direction -1, not backwards, puts it at 143.
                at.x += (backwards ? -57.0f : 57.0f) * direction;
            }
            light->setPosition(at);
            // The animation name is built from the character number, for example "CE8-Slide" for
            // character 8.
            const std::string slide = "CE" + std::to_string(character) + "-Slide";
            // Fades up to opacity 200 in 0.05 s while the slide animation plays, then fades out
            // over 0.1 s and hides itself through HideSkillSprite.
            light->runAction(gx::GXSequence::create(
                gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 200), SkillAnimate(slide.c_str()), nullptr),
                gx::GXFadeTo::create(0.1f, 0), SkillCallO(this, &SpecialForce::HideSkillSprite, light), nullptr));
        }
    }
    // Recorded on every call for characters 7 and 8 only, because every other character returns
    // before this line.
    lastBodyState = fighter->bodyState;
}

void SpecialForce::MakeDoneProgress(gx::GXObject* step)
{
    const int index = SkillInteger(step, -1);
    // Values outside 0..3 leave progress as it is, so a stray step object cannot index past those
    // four entries.
    if (index >= 0 && index < 4) {
        progress[index] = 0;
    }
}

// Sets every progress entry back to 1, undoing all earlier MakeDoneProgress calls.
void SpecialForce::ResetProcess()
{
    std::fill(std::begin(progress), std::end(progress), 1);
}

void SpecialForce::MakeSkillState(gx::GXObject* state)
{
    fighter->skillState = static_cast<short>(SkillInteger(state, 0));
}

void SpecialForce::SpikeCharacter()
{
    // Raises specialState to 3 but never lowers it, so a fighter already at 5 stays at 5.
    if (fighter->specialState < 3) {
        fighter->specialState = 3;
    }
    fighter->PlayAnimation(8, 0);
}

void SpecialForce::PowerSpikeCharacter()
{
    if (fighter->specialState < 3) {
        fighter->specialState = 3;
    }
    // Differs from SpikeCharacter only in playing animation 9 instead of 8.
    fighter->PlayAnimation(9, 0);
}

void SpecialForce::StopAllAction(gx::GXObject* node)
{
    // Objects that are not nodes are ignored, so any scheduled object may be passed.
    if (auto* target = dynamic_cast<gx::GXNode*>(node)) {
        target->stopAllActions();
    }
}

void SpecialForce::AnimateOnceCharacter(gx::GXObject* action)
{
    fighter->PlayAnimation(SkillInteger(action, 0), 0);
}

void SpecialForce::FinishSpecial()
{
    // The jump back happens only in jumpPhase 1, and it comes before the locks are cleared and the
    // local fighter is stood.
    if (fighter->jumpPhase == 1) {
        fighter->MakeJumpBack();
    }
    fighter->ClearAllLock();
    StandLocalFighter();
}

void SpecialForce::StandLocalFighter()
{
    // Stops walking only for the side-0 fighter while padPhase is 2; in every other case walkType
    // is left as it is.
    if (playLayer->padPhase == 2 && fighter->side == 0) {
        fighter->setWalkType(KZE_MWALK_STOP);
    }
}

void SpecialForce::ReleaseSpikeForceState()
{
    // The state and ballInPlay are set before the force is applied. ApplySpikeForce below applies
    // the force alone and changes neither.
    fighter->specialState = 5;
    playLayer->ballInPlay = 1;
    playLayer->ApplySpikeForce(fighter);
}

void SpecialForce::ApplySpikeForce()
{
    playLayer->ApplySpikeForce(fighter);
}

void SpecialForce::PlaySound(const char* file)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

void SpecialForce::PlayEfSound(gx::GXObject* file)
{
    // The file name travels through a scheduled callback as a GXString; any other object is
    // ignored.
    if (auto* name = dynamic_cast<gx::GXString*>(file)) {
        PlaySound(name->getCString());
    }
}

void SpecialForce::PlaySound(const char* file, float delay)
{
    // Queues the sound on this node's own actions, so PlayEfSound plays it once the given number
    // of seconds has passed.
    runAction(gx::GXSequence::create(
        SkillDelay(delay), SkillCallO(this, &SpecialForce::PlayEfSound, gx::GXString::create(file)), nullptr));
}

// Characters 9, 10 and any number outside 0..15 fall to the default case and play nothing.
void SpecialForce::PlaySkillSound()
{
    switch (character) {
    case 0:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
        // The name comes from the character number; for example, character 3 plays
        // "CF_3Skill.mp3".
        PlaySound(gx::GXString::createWithFormat("CF_%dSkill.mp3", character)->getCString());
        break;
    case 1:
    case 11:
        PlaySound("CF_1SpikeSkill.mp3");
        break;
    case 4:
        PlaySound("CF_4SpikeSkill.mp3");
        break;
    case 12:
        PlaySound("CF_6PowerSpikeHit.mp3");
        break;
    case 13:
        PlaySound("CF_5PowerSpike.mp3");
        break;
    case 14:
        PlaySound("CF_3PowerSpike.mp3");
        break;
    case 15:
        // Character 15 layers three sounds: the voice at once, then two more at 0.1 s and 0.2 s
        // through the delayed PlaySound.
        PlaySound("CF_15SkillVoice.mp3");
        PlaySound("CS_BoomGround.mp3", 0.1f);
        PlaySound("C15_Skill.mp3", 0.2f);
        break;
    default:
        break;
    }
}

void SpecialForce::vibration()
{
    // Linux has no vibration motor: the pulse is logged as the intent.
    if (g_vibrationOn) {
        gx::gxLogDetail("Vibration pulse");
    }
}

void SpecialForce::vibrate(int64_t seconds)
{
    // With vibration off, nothing is scheduled at all.
    if (!g_vibrationOn) {
        return;
    }
    // One pulse per 0.3 s of the requested time, at least 1 and at most 5, each 0.3 s after the
    // last. For example, 1 second gives 3 pulses at 0, 0.3 and 0.6 s; 0 or a negative value gives
    // 1; 2 seconds gives 6, which is clipped to 5.
    const int quotient = static_cast<int>(static_cast<double>(seconds) / 0.3);
    const int pulses = std::min(quotient > 1 ? quotient : 1, 5);
    for (int pulse = 0; pulse < pulses; ++pulse) {
        runAction(gx::GXSequence::create(SkillDelay(static_cast<float>(pulse) * 0.3f),
                                         SkillCall(this, &SpecialForce::vibration), nullptr));
    }
}

void SpecialForce::MakeEarthQuake(gx::GXObject* tenths)
{
    // The integer is read as tenths, so 15 becomes 1.5. MakeBigEarthQuake differs only in passing
    // 30 instead of 10 as the second argument.
    playLayer->MakeEarthQuake(static_cast<float>(SkillInteger(tenths, 0)) / 10.0f, 10.0f);
}

void SpecialForce::MakeBigEarthQuake(gx::GXObject* tenths)
{
    playLayer->MakeEarthQuake(static_cast<float>(SkillInteger(tenths, 0)) / 10.0f, 30.0f);
}

void SpecialForce::MakeQuakeEffect()
{
    playLayer->MakeQuakeEffect(0.0f, 2);
}

void SpecialForce::MakeStageTint(gx::GXObject* value)
{
    playLayer->MakeStageTint(SkillInteger(value, 255));
}

void SpecialForce::ShowOpponentEffect(gx::GXObject* index)
{
    const int effect = SkillInteger(index, -1);
    // Character 6's effect 10 is placed 77 pixels along direction at height 0, with or without an
    // opponent: a fighter at x 200 with direction 1 shows it at 277. Any other effect needs an
    // opponent and appears where the opponent stands.
    if (character == 6 && effect == 10) {
        playLayer->ShowCustomEffect(gx::GXPoint(fighter->getPositionX() + 77.0f * direction, 0.0f), effect, false,
                                    nullptr);
    } else if (fighter->opponent) {
        playLayer->ShowCustomEffect(fighter->opponent->getPosition(), effect, false, nullptr);
    }
}

void SpecialForce::DamageOpponent()
{
    if (KZMonster* opponent = fighter->opponent) {
        // Damage and stun both pass the opponent's own bodyState, so the result follows the state
        // the opponent is in.
        opponent->HealthDamage(static_cast<short>(opponent->bodyState), false);
    }
}

void SpecialForce::StunOpponent()
{
    if (KZMonster* opponent = fighter->opponent) {
        opponent->HealthStun(static_cast<short>(opponent->bodyState), false);
    }
}

void SpecialForce::KnockDownOpponent()
{
    if (KZMonster* opponent = fighter->opponent) {
        // bodyState is set to 3 before HealthDown runs, so the knock-down works from that state.
        opponent->bodyState = 3;
        opponent->HealthDown(2, false, true, true);
    }
}

void SpecialForce::BoomGround()
{
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    // A knock-down pushes the fighter away from this reference: from the
    // caster's edge of the court while the blast lands.
    float& reference = playLayer->ballForecast.ballMotion[2];
    // The old value is saved and put back right after HealthDown, so the ball forecast is
    // unchanged once the blast is over. A positionFlag fighter uses x 0, and the other uses the
    // window width.
    const float kept = reference;
    reference = fighter->positionFlag ? 0.0f : gameInfo->m_obWinSize.width;
    opponent->jumpPhase = 3;
    opponent->HealthDown(2, false, true, false);
    reference = kept;
    // Characters 9, 10 and 15 show effect 9 on the opponent; only 15 also plays the ground sound.
    if (character == 9 || character == 10 || character == 15) {
        playLayer->ShowCustomEffect(opponent->getPosition(), 9, false, nullptr);
    }
    if (character == 15) {
        PlaySound("CS_BoomGround.mp3");
    }
}

void SpecialForce::ShowPowerBurst()
{
    // Three effects are turned off before the burst effect is turned on.
    fighter->SetEffectVisible(fighter->specialBurstEffect, false);
    fighter->SetEffectVisible(fighter->powerGatherEffect, false);
    fighter->SetEffectVisible(fighter->powerFullEffect, false);
    fighter->SetEffectVisible(fighter->powerBurstEffect, true);
}

gx::GXSprite* SpecialForce::SkillSprite(const char* frame, gx::GXNode* parent, int z)
{
    gx::GXSprite* sprite = specificAnimation->CreateSprite(frame);
    if (!sprite) {
        // A missing frame sets m_bFrameMissing and returns null, so callers must check. This
        // method only ever sets the flag.
        m_bFrameMissing = true;
        return nullptr;
    }
    parent->addChild(sprite, z);
    return sprite;
}

gx::GXSprite* SpecialForce::SharedSkillSprite(const char* frame, int z)
{
    // Same as SkillSprite, but reads the shared animation and always adds the sprite to this node.
    gx::GXSprite* sprite = animation->CreateSprite(frame);
    if (!sprite) {
        m_bFrameMissing = true;
        return nullptr;
    }
    addChild(sprite, z);
    return sprite;
}

gx::GXFiniteTimeAction* SpecialForce::SkillAnimate(const char* name)
{
    if (gx::GXAnimate* animate = specificAnimation->GetAnimate(name, 1.0f)) {
        return animate;
    }
    gx::gxLog("No animation %s for character %d", name, character);
    // A missing animation becomes a zero-length delay, so the sequences that hold it still run on
    // to their callbacks.
    return SkillDelay(0.0f);
}

gx::GXFiniteTimeAction* SpecialForce::SharedAnimate(const char* name)
{
    if (gx::GXAnimate* animate = animation->GetAnimate(name, 1.0f)) {
        return animate;
    }
    gx::gxLog("No shared animation %s", name);
    return SkillDelay(0.0f);
}

float SpecialForce::OwnerWidth() const
{
    // Uses the armature's bounding width when the fighter has an armature; otherwise it uses the
    // fighter node's own box.
    return fighter->armature ? fighter->armature->getBoundingBox().size.width : fighter->getBoundingBox().size.width;
}
