/*
 * Builds the decorations of the five stages behind the court and keeps the changing ones moving.
 * initStage settles on a stage number, loads that stage's animation set for stages 1 to 4, and
 * calls one builder from a table; the builder fills the shared slot arrays stageNodesA,
 * stageNodesB and stageNodesC. UpdateStage later picks the per-stage updater by the same number
 * and works only on those slots, restarting pieces whose actions have run out. The stage 1 flyer
 * crosses once and is then freed by FreeSprite, which also empties the slots that held it or its
 * gem. Sounds go through PlaySound, which wraps the file name in a GXString so an action callback
 * can carry it.
 */
#include <algorithm>
#include <string>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXBezierActions.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBounce.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"

// The five stages behind the court: their decorations, built once, and the
// ambient life of stages 1, 3 and 4, run first in every frame.

using gx::GXPoint;

namespace {

const GXPoint kCentre(0.5f, 0.5f);
const GXPoint kTop(0.5f, 1.0f);
const GXPoint kBottom(0.5f, 0.0f);
// Adds source and destination colours at full weight, so the lights, glints and flares brighten
// what lies under them instead of covering it.
const gx::_gxBlendFunc kAdditive{GL_ONE, GL_ONE};

// Screen points where a stage 3 sparkle may appear; UpdateStage3 picks one of the twenty at random
// each time a sparkle restarts.
const GXPoint kSparklePoints[20] = {{226, 325}, {50, 456},  {186, 599}, {313, 408}, {314, 288}, {158, 223}, {19, 624},
                                    {344, 188}, {580, 593}, {645, 626}, {789, 628}, {815, 566}, {890, 589}, {774, 409},
                                    {947, 417}, {613, 243}, {763, 278}, {845, 264}, {886, 301}, {108, 319}};
// Paired by index with kDropEnds: drop k starts here and falls to kDropEnds[k], at the same x for
// every path but index 4 (645 to 646).
const GXPoint kDropStarts[8] = {{105, 621}, {186, 600}, {140, 614}, {543, 620},
                                {645, 630}, {718, 634}, {828, 573}, {928, 619}};
const GXPoint kDropEnds[8] = {{105, 357}, {186, 343}, {140, 191}, {543, 161},
                              {646, 332}, {718, 393}, {828, 158}, {928, 289}};
// Points where a stage 4 flare may light up; UpdateStage4 picks one at random on each restart.
const GXPoint kFlarePoints[10] = {{170, 264}, {109, 286}, {270, 561}, {287, 459}, {283, 370},
                                  {609, 377}, {453, 620}, {872, 547}, {758, 617}, {927, 241}};

// Plays first, then second, and starts over without end; the GXSequence argument list ends at
// nullptr.
gx::GXActionInterval* forever(gx::GXFiniteTimeAction* first, gx::GXFiniteTimeAction* second)
{
    return gx::GXRepeatForever::create(gx::GXSequence::create(first, second, nullptr));
}

// Runs a fade to opacity and a scale to (scaleX, scaleY) side by side; both last seconds, so the
// spawn lasts seconds too.
gx::GXFiniteTimeAction* fadeAndScale(float seconds, GLubyte opacity, float scaleX, float scaleY)
{
    return gx::GXSpawn::create(gx::GXFadeTo::create(seconds, opacity), gx::GXScaleTo::create(seconds, scaleX, scaleY),
                               nullptr);
}

// i / 5 plus a random fraction 0 to 0.95: the stage 3 pieces start apart.
float stagger(int i)
{
    // For example, i = 9 gives 1.8 plus one of twenty steps of 0.05, so a value from 1.8 to 2.75.
    return static_cast<float>(i) / 5.0f + static_cast<float>(gx::gxRandomInt() % 20) / 20.0f;
}

// True only for a node that exists and has no running action; an empty slot reads as not idle, so
// the updaters skip it instead of dereferencing it.
bool idle(gx::GXNode* node)
{
    return node && node->numberOfRunningActions() == 0;
}

}  // namespace

void KZPlayLayer::initStage()
{
    // Cleared first: stage 0 loads no animation set, and StageFrameSprite treats a null set as a
    // missing frame.
    stageAnimation = nullptr;
    if (stageIndex < 0 || stageIndex > 4) {
        // A peer's stage packet may name anything.
        gx::gxLog("There is no stage %d: the match plays on stage 0", stageIndex);
        stageIndex = 0;
    }
    if (stageIndex != 0) {
        // The animation set is named by the stage's digit, '1' to '4', which the check above keeps
        // in range.
        stageAnimation = KZSpecificAnimation::create(static_cast<char>('0' + stageIndex), true);
        if (!stageAnimation) {
            gx::gxLog("The match cannot load the animations of stage %d", stageIndex);
            m_bImageMissing = true;
            // No builder runs when the set fails to load; the flag tells the rest of the match
            // that an image is missing.
            return;
        }
        // Retained because the builders, RunStageAnimation and the stage 3 and 4 updaters read it
        // after this call returns.
        stageAnimation->retain();
        if (stageAnimation->m_pBatchNode) {
            // The set's batch node sits at z 10, between the back layers (z 0 to 3) and the front
            // overlays at z 13.
            addChild(stageAnimation->m_pBatchNode, 10);
        }
    }
    // Indexed by stageIndex, which the clamp above holds in 0 to 4, so the call stays inside the
    // table.
    void (KZPlayLayer::*const builders[5])() = {&KZPlayLayer::initStage0, &KZPlayLayer::initStage1,
                                                &KZPlayLayer::initStage2, &KZPlayLayer::initStage3,
                                                &KZPlayLayer::initStage4};
    (this->*builders[stageIndex])();
}

// Loads a whole image file and places it. On a load failure it returns null and adds nothing; this
// method sets no missing-image flag itself, so callers check the result.
gx::GXSprite* KZPlayLayer::StageFileSprite(const char* file, GXPoint anchor, GXPoint position, int z)
{
    gx::GXSprite* sprite = LoadSprite(file);
    if (sprite) {
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        addChild(sprite, z);
    }
    return sprite;
}

// Cuts a sprite from the stage animation set by frame name. Unlike StageFileSprite, a missing
// frame or a null set (the case on stage 0) sets m_bImageMissing.
gx::GXSprite* KZPlayLayer::StageFrameSprite(const char* frame, GXPoint anchor, GXPoint position, int z)
{
    gx::GXSprite* sprite = stageAnimation ? stageAnimation->CreateSprite(frame) : nullptr;
    if (!sprite) {
        gx::gxLog("The match cannot load the stage frame %s", frame);
        m_bImageMissing = true;
        return nullptr;
    }
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    addChild(sprite, z);
    return sprite;
}

// Loops the named animation on node without end, and leaves the node still when the set has no
// such animation; stageAnimation must be non-null.
void KZPlayLayer::RunStageAnimation(gx::GXNode* node, const char* name)
{
    if (gx::GXAnimate* animate = stageAnimation->GetAnimate(name, 1.0f)) {
        node->runAction(gx::GXRepeatForever::create(animate));
    }
}

void KZPlayLayer::initStage0()
{
    // Stage 0 is a single centred backdrop with no animation and an empty update.
    stageNodesA[0] = StageFileSprite("bg_0.png", kCentre, GXPoint(480, 320), 0);
}

void KZPlayLayer::initStage1()
{
    // Layering: backdrop at z 0, clouds at 1, flyer and first layer at 2, next layer at 3, overlay
    // at 13 above the batch node.
    stageNodesA[0] = StageFileSprite("bg_1_0.png", kTop, GXPoint(480, 640), 0);
    gx::GXSprite* flyer = StageFrameSprite("bg_1_b_0.png", kCentre, GXPoint(0, 0), 2);
    stageNodesC[0] = flyer;
    stageNodesA[1] = StageFileSprite("bg_1_1.png", kBottom, GXPoint(480, 0), 2);
    stageNodesA[2] = StageFileSprite("bg_1_2.png", kBottom, GXPoint(480, 0), 3);
    stageNodesA[3] = StageFileSprite("bg_1_c.png", kBottom, GXPoint(480, 0), 13);
    gx::GXSprite* lowCloud = StageFileSprite("bg_1_a_0.png", kBottom, GXPoint(480, 190), 1);
    // The flyer carries the gem and the first low cloud's width places the other clouds, so
    // without either of them the rest stays unbuilt. UpdateStage1 then finds stageNodesB[0] empty
    // and does nothing.
    if (!flyer || !lowCloud) {
        return;
    }
    const float w = lowCloud->getContentSize().width;
    stageNodesB[0] = lowCloud;
    // Copies two and three sit left of the first by w / 1.5 and w * 1.5; with w = 600 they start
    // at x 80 and x -420 and drift in behind it.
    stageNodesB[1] = StageFileSprite("bg_1_a_0.png", kBottom, GXPoint(480 - w / 1.5f, 190), 1);
    stageNodesB[2] = StageFileSprite("bg_1_a_0.png", kBottom, GXPoint(480 - w * 1.5f, 190), 1);
    // The two high clouds hang from the top edge one screen width (960) apart.
    stageNodesB[3] = StageFileSprite("bg_1_a_1.png", kTop, GXPoint(480, 640), 1);
    stageNodesB[4] = StageFileSprite("bg_1_a_1.png", kTop, GXPoint(-480, 640), 1);
    // Copies 1, 2 and 4 are mirrored; the null check skips a copy that failed to load.
    for (int flipped : {1, 2, 4}) {
        if (stageNodesB[flipped]) {
            stageNodesB[flipped]->setScaleX(-1.0f);
        }
    }
    // A gem rides the flyer one time in seven on average, and only while gameInfo's stage bonus
    // flag is clear. It comes from the layer's animation member, not the stage set.
    if (!gameInfo->m_bStageBonus && gx::gxRandomInt() % 7 == 0) {
        if (gx::GXSprite* gem = animation->CreateSprite("ce_ms_0.png")) {
            // Stays false until the flyer's flight ends and FiniteBonusAction sets it.
            bonusActionDone = false;
            gem->setScale(0.7f);
            // As the flyer's child at z -1, the gem moves with it, is drawn behind it, and goes
            // with it when FreeSprite removes the flyer's children.
            flyer->addChild(gem, -1);
            stageNodesC[1] = gem;
        }
    }
    gx::gxLogDetail("Stage 1 flyer %s a gem", stageNodesC[1] ? "carries" : "has no");
    StartStageFlyer();
}

void KZPlayLayer::StartStageFlyer()
{
    gx::GXNode* flyer = stageNodesC[0];
    gx::GXNode* gem = stageNodesC[1];
    if (!flyer) {
        return;
    }
    // 3 plus a value from 0 to 19: the flight starts 3 to 22 seconds after this call.
    const float delay = static_cast<float>(3 + gx::gxRandomInt() % 20);
    flyer->setPosition(GXPoint(0, 320));
    RunStageAnimation(flyer, "BGE1-Fly");
    if (gem) {
        gem->setPosition(GXPoint(10, 35));
        gem->setRotation(45.0f);
        if (gx::GXAnimate* bling = animation->GetAnimate("CEMS-Bling", 1.0f)) {
            gem->runAction(forever(gx::GXDelayTime::create(0.5f), bling));
        }
        gx::gxLogDetail("Bling on the stage gem");
    }
    gx::_gxBezierConfig flight;
    // Control points at x 320 and 720 with random heights (200 to 399, then 70 to 719). The end is
    // 100 past the right edge at height 160 to 559, so each crossing takes a different curve off
    // screen.
    flight.controlPoint_1 = GXPoint(480 / 1.5f, static_cast<float>(200 + gx::gxRandomInt() % 200));
    flight.controlPoint_2 = GXPoint(480 * 1.5f, static_cast<float>(320 - 250 + gx::gxRandomInt() % 650));
    flight.endPosition = GXPoint(960 + 100, static_cast<float>(320 / 2 + gx::gxRandomInt() % 400));
    // After the 7.7 s curve, the sequence sets bonusActionDone and then frees the flyer, gem
    // included, so each call makes one crossing.
    flyer->runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(delay), gx::GXBezierTo::create(7.7f, flight),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZPlayLayer::FiniteBonusAction)),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::FreeSprite), flyer), nullptr));
}

void KZPlayLayer::initStage2()
{
    // Backdrop at z 0, then two layers at 2 and 3; the four animated pieces sit between them at z
    // 1.
    stageNodesA[0] = StageFileSprite("bg_2_0.png", kCentre, GXPoint(480, 320), 0);
    stageNodesA[1] = StageFileSprite("bg_2_1.png", kBottom, GXPoint(480, 0), 2);
    stageNodesA[2] = StageFileSprite("bg_2_2.png", kBottom, GXPoint(480, 0), 3);
    struct Decoration {
        const char* frame;
        GXPoint position;
        const char* animation;
    };
    // The two fires sit either side of the middle, at x 223 (480 / 2.15) and x 735 (480 * 1.532);
    // the second is mirrored below. The flags are placed directly.
    const Decoration decorations[4] = {
        {"bg_2_a0_0.png", GXPoint(static_cast<float>(480 / 2.15), 220), "BGE2-Fire1"},
        {"bg_2_a0_0.png", GXPoint(static_cast<float>(480 * 1.532), 220), "BGE2-Fire2"},
        {"bg_2_a1_0.png", GXPoint(802, 355), "BGE2-Flag1"},
        {"bg_2_a2_0.png", GXPoint(915, 405), "BGE2-Flag2"},
    };
    for (int i = 0; i < 4; ++i) {
        gx::GXSprite* sprite = StageFrameSprite(decorations[i].frame, kBottom, decorations[i].position, 1);
        // The first missing frame ends the build; pieces already made stay in stageNodesB.
        if (!sprite) {
            return;
        }
        if (i == 1) {
            sprite->setScaleX(-1.0f);
        }
        RunStageAnimation(sprite, decorations[i].animation);
        // stageNodesB[2] and [3], the flags, are the slots MakeStageTint tints on stage 2.
        stageNodesB[i] = sprite;
    }
}

void KZPlayLayer::initStage3()
{
    // Slots: backdrop A[0], light shafts A[1] to A[3], then A[4] to A[7] for the layers, pond and
    // overlay. Sparkles take B[0] to B[9] and drops take C[0] to C[7].
    stageNodesA[0] = StageFileSprite("bg_3_0.png", kTop, GXPoint(480, 640), 0);
    struct Shaft {
        GXPoint position;
        GLubyte opacity;
        float scaleX;
        float seconds;
        GLubyte brightest;
        GXPoint stretched;
        GXPoint rest;
    };
    // Each shaft pulses between two states. For example, shaft 0 goes from opacity 120 and scale 1
    // to opacity 200 and scale 1.6 over 5 s, then back over 5 s, a 10 s cycle. The thin shafts
    // stretch mostly in height.
    const Shaft shafts[3] = {{GXPoint(480, 690), 120, 1.0f, 5.0f, 200, GXPoint(1.6f, 1.6f), GXPoint(1.0f, 1.0f)},
                             {GXPoint(180, 640), 60, 0.5f, 7.0f, 100, GXPoint(0.7f, 1.3f), GXPoint(0.5f, 1.0f)},
                             {GXPoint(110, 640), 60, 0.2f, 6.0f, 100, GXPoint(0.35f, 1.3f), GXPoint(0.3f, 1.0f)}};
    for (int i = 0; i < 3; ++i) {
        const Shaft& shaft = shafts[i];
        gx::GXSprite* light = StageFileSprite("bg_3_light.png", kTop, shaft.position, 1);
        if (!light) {
            return;
        }
        light->setBlendFunc(kAdditive);
        light->setRotation(-25.0f);
        light->setOpacity(shaft.opacity);
        light->setScaleX(shaft.scaleX);
        light->runAction(forever(fadeAndScale(shaft.seconds, shaft.brightest, shaft.stretched.x, shaft.stretched.y),
                                 fadeAndScale(shaft.seconds, shaft.opacity, shaft.rest.x, shaft.rest.y)));
        stageNodesA[1 + i] = light;
    }
    stageNodesA[4] = StageFileSprite("bg_3_1.png", kTop, GXPoint(480, 640), 2);
    gx::GXSprite* pond = StageFrameSprite("bg_3_a0_0.png", kBottom, GXPoint(530, 120), 2);
    if (!pond) {
        return;
    }
    RunStageAnimation(pond, "BGE3-Ponds");
    stageNodesA[5] = pond;
    stageNodesA[6] = StageFileSprite("bg_3_2.png", kBottom, GXPoint(480, 0), 3);
    stageNodesA[7] = StageFileSprite("bg_3_c.png", kCentre, GXPoint(480, 320), 13);
    // Eighteen hidden glints: the first ten serve as sparkles and the last eight as water drops,
    // all driven by UpdateStage3.
    for (int i = 0; i < 18; ++i) {
        gx::GXSprite* glint = StageFrameSprite("bg_3_a2_0.png", kCentre, GXPoint(0, 0), 2);
        if (!glint) {
            return;
        }
        glint->setBlendFunc(kAdditive);
        // Opacity 0 keeps each glint unseen at (0, 0) until UpdateStage3 moves it and fades it in.
        glint->setOpacity(0);
        (i < 10 ? stageNodesB[i] : stageNodesC[i - 10]) = glint;
    }
    // Called at once, so the first sparkles and drops are queued without waiting for the first
    // update.
    UpdateStage3();
}

void KZPlayLayer::initStage4()
{
    // Every file sprite is created before any action runs on it; the weld comes from the stage
    // set, like the flares below.
    stageNodesA[0] = StageFileSprite("bg_4_0.png", kTop, GXPoint(480, 640), 0);
    gx::GXSprite* cogs[2] = {StageFileSprite("bg_4_a_0.png", kCentre, GXPoint(278, 370), 1),
                             StageFileSprite("bg_4_a_0.png", kCentre, GXPoint(668, 370), 1)};
    gx::GXSprite* lamps[2] = {StageFileSprite("bg_4_a_1.png", kCentre, GXPoint(474, 473), 1),
                              StageFileSprite("bg_4_a_5.png", kCentre, GXPoint(160, 332), 1)};
    gx::GXSprite* arm = StageFileSprite("bg_4_a_2.png", GXPoint(0.79f, 0.88f), GXPoint(884, 399), 2);
    gx::GXSprite* weld = StageFrameSprite("bg_4_a_4_0.png", kCentre, GXPoint(499, 285), 1);
    gx::GXSprite* machine = StageFileSprite("bg_4_a_3.png", GXPoint(0.9f, 0.6f), GXPoint(960, 170), 2);
    stageNodesA[7] = StageFileSprite("bg_4_1.png", kBottom, GXPoint(480, 0), 3);
    stageNodesA[8] = StageFileSprite("bg_4_c.png", kCentre, GXPoint(480, 320), 13);
    // Ends the build before any action is run once an image of the match has been flagged missing.
    if (m_bImageMissing) {
        return;
    }
    // Degrees per second: each cog turns by its speed every second, without end.
    const float cogSpeeds[2] = {85.0f, 105.0f};
    for (int i = 0; i < 2; ++i) {
        cogs[i]->runAction(gx::GXRepeatForever::create(gx::GXRotateBy::create(1.0f, cogSpeeds[i])));
        stageNodesA[1 + i] = cogs[i];
    }
    // Lamp 0 takes 3 s up to 255, holds 1 s, takes 3 s down to 100 and rests 3 s, a 10 s cycle.
    // Lamp 1 does 0.5, 3, 0.5 and 3 s, a 7 s cycle.
    const float lampFades[2] = {3.0f, 0.5f};
    const float lampHolds[2] = {1.0f, 3.0f};
    for (int i = 0; i < 2; ++i) {
        lamps[i]->setBlendFunc(kAdditive);
        lamps[i]->setOpacity(100);
        lamps[i]->runAction(gx::GXRepeatForever::create(
            gx::GXSequence::create(gx::GXFadeTo::create(lampFades[i], 255), gx::GXDelayTime::create(lampHolds[i]),
                                   gx::GXFadeTo::create(lampFades[i], 100), gx::GXDelayTime::create(3.0f), nullptr)));
        stageNodesA[3 + i] = lamps[i];
    }
    // The swing adds 17 plus 2 degrees and takes back 17 plus 2, so each 8.6 s cycle ends at the
    // starting angle.
    arm->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXEaseSineInOut::create(gx::GXRotateBy::create(3.0f, 17.0f)),
        gx::GXEaseBounceOut::create(gx::GXRotateBy::create(0.3f, 2.0f)), gx::GXDelayTime::create(1.0f),
        gx::GXEaseSineInOut::create(gx::GXRotateBy::create(3.0f, -17.0f)),
        gx::GXEaseBounceOut::create(gx::GXRotateBy::create(0.3f, -2.0f)), gx::GXDelayTime::create(4.0f), nullptr)));
    stageNodesA[5] = arm;

    weld->setOpacity(0);
    weld->setScale(2.0f);
    weld->setBlendFunc(kAdditive);
    // A zero delay is used when the flare animation is missing, so the spawn below still gets a
    // finite member.
    gx::GXFiniteTimeAction* sparks = gx::GXDelayTime::create(0.0f);
    if (gx::GXAnimate* flare = stageAnimation->GetAnimate("BGE4-Flare", 1.0f)) {
        sparks = gx::GXRepeat::create(flare, 2);
    }
    // One cycle: 3.3 s dark, the welding sound, at least 1 s lit while the flare plays twice, a
    // 0.1 s fade out inside a 3.3 s hold, then 4 s more.
    weld->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXDelayTime::create(3.3f),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::PlayEfSound),
                                gx::GXString::create("CB_4Weld.mp3")),
        gx::GXSpawn::create(gx::GXDelayTime::create(1.0f), gx::GXFadeIn::create(0.1f), sparks, nullptr),
        gx::GXSpawn::create(gx::GXDelayTime::create(3.3f), gx::GXFadeOut::create(0.1f), nullptr),
        gx::GXDelayTime::create(4.0f), nullptr)));
    stageNodesA[9] = weld;

    // Jolts 1 pixel right and 2 up, then back, every 0.1 s, so the machine shakes in place.
    machine->runAction(forever(gx::GXEaseBounceIn::create(gx::GXMoveTo::create(0.1f, GXPoint(961, 172))),
                               gx::GXEaseBounceIn::create(gx::GXMoveTo::create(0.1f, GXPoint(960, 170)))));
    stageNodesA[6] = machine;

    // Five hidden flares for UpdateStage4 in B[0] to B[4]; their positions are set there.
    for (int i = 0; i < 5; ++i) {
        gx::GXSprite* flare = StageFrameSprite("bg_4_a_4_0.png", kCentre, GXPoint(0, 0), 1);
        if (!flare) {
            return;
        }
        flare->setOpacity(0);
        flare->setBlendFunc(kAdditive);
        stageNodesB[i] = flare;
    }
}

// Stage 0 and any number outside 1 to 4 do nothing here, and stage 2's updater is empty.
void KZPlayLayer::UpdateStage()
{
    switch (stageIndex) {
    case 1:
        UpdateStage1();
        break;
    case 2:
        UpdateStage2();
        break;
    case 3:
        UpdateStage3();
        break;
    case 4:
        UpdateStage4();
        break;
    default:
        break;
    }
}

void KZPlayLayer::UpdateStage1()
{
    // Empty when stage 1 was not built past its first low cloud, so nothing below reads a missing
    // width.
    if (!stageNodesB[0]) {
        return;
    }
    // A fixed step a frame, whatever the frame time: the clouds drift.
    for (int i = 0; i < 5; ++i) {
        // Low clouds 0 to 2 move 0.36 pixels a call; the high ones move 0.06, six times slower.
        if (gx::GXNode* cloud = stageNodesB[i]) {
            cloud->setPositionX(cloud->getPositionX() + (i < 3 ? 0.36f : 0.06f));
        }
    }
    // The low cloud's width sets both reset points. With width 600, a low cloud returns to x -300
    // and a high one to 480 - 600 / 1.3, about 18.
    const float lowWidth = stageNodesB[0]->getContentSize().width;
    const float resets[2] = {-lowWidth / 2.0f, 480.0f - lowWidth / 1.3f};
    const float skews[5] = {-20.0f, -30.0f, 0.0f, 20.0f, 30.0f};
    for (int i = 0; i < 5; ++i) {
        gx::GXNode* cloud = stageNodesB[i];
        // Both anchors are centred in x, so a cloud wraps only once it is wholly past the right
        // edge; a random skew from the five then varies its look.
        if (cloud && cloud->getPositionX() > 960.0f + cloud->getContentSize().width / 2.0f) {
            cloud->setPositionX(resets[i < 3 ? 0 : 1]);
            cloud->setSkewX(skews[gx::gxRandomInt() % 5]);
        }
    }
    // About one call in 1800 tries a bird. Of those tries, 1/7 plays the first call, 6/35 play the
    // second and 24/35 stay silent.
    if (gx::gxRandomInt() % 1800 == 0) {
        if (gx::gxRandomInt() % 7 == 0) {
            PlaySound("CB_1Bird0.mp3");
        } else if (gx::gxRandomInt() % 5 == 0) {
            PlaySound("CB_1Bird1.mp3");
        }
    }
}

void KZPlayLayer::UpdateStage2() {}

void KZPlayLayer::UpdateStage3()
{
    // Empty until initStage3 has made the first sparkle.
    if (!stageNodesB[0]) {
        return;
    }
    // Falls back to a zero delay when a name is missing, so the sequences below never get a null
    // member.
    auto animate = [this](const std::string& name) -> gx::GXFiniteTimeAction* {
        gx::GXAnimate* found = stageAnimation->GetAnimate(name, 1.0f);
        return found ? static_cast<gx::GXFiniteTimeAction*>(found) : gx::GXDelayTime::create(0.0f);
    };
    for (int i = 0; i < 10; ++i) {
        gx::GXNode* sparkle = stageNodesB[i];
        // Only sparkles whose last sequence has ended get a new one, so repeated calls do not
        // stack actions.
        if (!idle(sparkle)) {
            continue;
        }
        sparkle->setPosition(kSparklePoints[gx::gxRandomInt() % 20]);
        sparkle->setScale(1.0f);
        const float f = stagger(i);
        // Example with f = 0.5: wait 0.5 s, fade in 0.2 s, bling while growing to 1.5, fade 0.2 s,
        // then rest 5.25 s before counting as idle again. The scale is reset above because the
        // last run ended at 1.5.
        sparkle->runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(f), gx::GXFadeIn::create(0.2f),
            gx::GXSpawn::create(animate("BGE3-Bling"), gx::GXScaleTo::create(0.2f, 1.5f), nullptr),
            gx::GXFadeOut::create(0.2f), gx::GXDelayTime::create(10.0f * f + 0.25f), nullptr));
    }
    for (int i = 0; i < 8; ++i) {
        gx::GXNode* drop = stageNodesC[i];
        if (!idle(drop)) {
            continue;
        }
        // The low three bits choose one of the eight drop paths.
        const unsigned k = gx::gxRandomInt() & 7;
        drop->setPosition(kDropStarts[k]);
        drop->setScale(1.0f);
        const float f = stagger(i);
        // Half the drop's height, over the screen height of 640. Path 2 falls 614 - 191 = 423
        // pixels in 423 * 0.5 / 640, about 0.33 s.
        const float fall = (kDropStarts[k].y - kDropEnds[k].y) * 0.5f / 640.0f;
        // One progress loop per 0.2 s of fall, at least one: 0.33 s gives 1.
        const int repeats = std::max(1, static_cast<int>(fall / 0.2f));
        // Fades to a random opacity of 150 to 199, then plays one of the three ready animations,
        // numbered 0 to 2.
        gx::GXFiniteTimeAction* ready =
            gx::GXSequence::create(gx::GXFadeTo::create(0.2f, static_cast<GLubyte>(150 + gx::gxRandomInt() % 50)),
                                   animate("BGE3-DropReady" + std::to_string(gx::gxRandomInt() % 3)), nullptr);
        gx::GXFiniteTimeAction* falling =
            gx::GXSpawn::create(gx::GXRepeat::create(animate("BGE3-DropProgress"), repeats),
                                gx::GXEaseIn::create(gx::GXMoveTo::create(fall, kDropEnds[k]), 1.0f), nullptr);
        // The end animation plays at the bottom, then the drop fades out over 0.2 s.
        gx::GXFiniteTimeAction* splash =
            gx::GXSequence::create(animate("BGE3-DropEnd"), gx::GXFadeTo::create(0.2f, 0), nullptr);
        // One drop in three makes a sound, and each of the three files is chosen one time in
        // three.
        if (gx::gxRandomInt() % 3 == 0) {
            const char* sound = gx::gxRandomInt() % 3 == 0   ? "CB_3WaterDrop0.mp3"
                                : gx::gxRandomInt() % 2 == 0 ? "CB_3WaterDrop1.mp3"
                                                             : "CB_3WaterDrop2.mp3";
            splash = gx::GXSequence::create(
                gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::PlayEfSound),
                                        gx::GXString::create(sound)),
                splash, nullptr);
        }
        // The waits grow with f: f = 1 waits 10 s before and 20.5 s after. The sound call, when
        // present, runs just before the splash.
        drop->runAction(gx::GXSequence::create(gx::GXDelayTime::create(10.0f * f * f), ready, falling, splash,
                                               gx::GXDelayTime::create(20.0f * f + 0.5f), nullptr));
    }
}

void KZPlayLayer::UpdateStage4()
{
    // Empty until initStage4 has made its first flare.
    if (!stageNodesB[0]) {
        return;
    }
    for (int p = 0; p < 5; ++p) {
        gx::GXNode* flare = stageNodesB[p];
        if (!idle(flare)) {
            continue;
        }
        // (p + 1) / 3 is integer division: 0 for flares 0 and 1 and 1 for the rest. The random
        // part adds 0 to 4 steps of 2.45 s, so flare 4 waits 2.45 to 12.25 s.
        const float wait = 2.45f * static_cast<float>((p + 1) / 3 + static_cast<int>(gx::gxRandomInt() % 5));
        gx::GXFiniteTimeAction* glow = gx::GXFadeIn::create(0.1f);
        if (gx::GXAnimate* animate = stageAnimation->GetAnimate("BGE4-Flare", 1.0f)) {
            glow = gx::GXSpawn::create(glow, animate, nullptr);
        }
        flare->setPosition(kFlarePoints[gx::gxRandomInt() % 10]);
        // The closing rest is (p + 1) / 2 whole seconds: 0, 1, 1, 2 and 2 for flares 0 to 4.
        flare->runAction(gx::GXSequence::create(gx::GXDelayTime::create(wait), glow, gx::GXFadeOut::create(0.1f),
                                                gx::GXDelayTime::create(static_cast<float>((p + 1) / 2)), nullptr));
    }
}

// Queues a call of PlayEfSound on the layer after delay seconds, with the name wrapped in a
// GXString. Since it is a layer action, stopAllActions on the layer drops a pending sound.
void KZPlayLayer::PlaySound(const char* name, float delay)
{
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(delay),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::PlayEfSound),
                                gx::GXString::create(name)),
        nullptr));
}

void KZPlayLayer::PlayEfSound(gx::GXObject* name)
{
    // An object that is not a GXString plays nothing; a string name goes on to the one-argument
    // PlaySound.
    if (auto* file = dynamic_cast<gx::GXString*>(name)) {
        PlaySound(file->getCString());
    }
}

void KZPlayLayer::FiniteBonusAction()
{
    bonusActionDone = true;
}

// Takes a GXObject so a GXCallFuncO can call it; anything that is not a node is ignored.
void KZPlayLayer::FreeSprite(gx::GXObject* object)
{
    auto* node = dynamic_cast<gx::GXNode*>(object);
    if (!node) {
        return;
    }
    // Whatever goes with the node leaves no slot pointing at it: an untaken
    // gem is still the flyer's child.
    for (gx::GXNode** slots : {stageNodesA, stageNodesB, stageNodesC}) {
        for (int i = 0; i < 10; ++i) {
            // Checks the first ten slots of each array; a slot is emptied if it holds the node
            // itself or one of its direct children.
            if (slots[i] && (slots[i] == node || slots[i]->getParent() == node)) {
                slots[i] = nullptr;
            }
        }
    }
    // The children go first with cleanup, then the node's own actions, then the node leaves its
    // parent.
    node->removeAllChildrenWithCleanup(true);
    if (node->numberOfRunningActions() > 0) {
        node->stopAllActions();
    }
    node->removeFromParentAndCleanup(true);
}
