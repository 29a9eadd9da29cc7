/*
 * Builds a figure from frames of the given animation set. An invisible base the size of the head
 * holds the body, back pieces and arms; the body holds three hanging pieces, each arm a hand, the
 * head an eye and a flash, and the node itself a glow. MakeBreath starts endless idle loops with
 * breath sounds. MakeEyeBurst plays a hit flare, then a timed sequence on the node calls
 * MakeEyeWait to ease every part back to rest and MakeBreath to resume. The rest positions
 * recorded in InitSprites are where MakeEyeWait returns the head and arms, so InitSprites must
 * finish first.
 */
#include "game/fighters/DevilMan.h"

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SkillActions.h"

namespace {

const gx::GXPoint kDefaultAnchor(0.5f, 0.5f);
// Duration of every return-to-rest action in MakeEyeWait, and of the pause before breathing
// resumes.
const float kRest = 0.3f;

}  // namespace

DevilMan* DevilMan::create(KZSpecificAnimation* animationSet, KZPlayLayer* playLayer)
{
    auto* devil = new DevilMan(animationSet, playLayer);
    if (devil->init()) {
        devil->autorelease();
        return devil;
    }
    delete devil;
    return nullptr;
}

// Both pointers are stored as given, with no retain here.
DevilMan::DevilMan(KZSpecificAnimation* animationSet, KZPlayLayer* playLayer)
    : playLayer(playLayer), animationSet(animationSet)
{
}

DevilMan::~DevilMan()
{
    // Each nested parent is cleared before this node's own children; null entries are skipped
    // because InitSprites may stop part way.
    for (gx::GXNode* parent :
         {static_cast<gx::GXNode*>(arms[0]), static_cast<gx::GXNode*>(arms[1]), static_cast<gx::GXNode*>(body),
          static_cast<gx::GXNode*>(base), static_cast<gx::GXNode*>(head)}) {
        if (parent) {
            parent->removeAllChildrenWithCleanup(true);
        }
    }
    removeAllChildrenWithCleanup(true);
}

bool DevilMan::init()
{
    // A null set fails before node init. InitSprites returns false at the first missing frame,
    // leaving any earlier pieces attached.
    return animationSet && gx::GXNode::init() && InitSprites();
}

gx::GXSprite* DevilMan::Piece(const char* frame, gx::GXNode* parent, int z, gx::GXPoint anchor, gx::GXPoint position)
{
    // When the frame is missing, nothing is added and null is returned; callers check the results
    // in groups.
    gx::GXSprite* piece = animationSet->CreateSprite(frame);
    if (piece) {
        parent->addChild(piece, z);
        piece->setAnchorPoint(anchor);
        piece->setPosition(position);
    }
    return piece;
}

bool DevilMan::InitSprites()
{
    base = gx::GXSprite::create("Dot.png");
    head = animationSet->CreateSprite("dark_ef_5.png");
    if (!base || !head) {
        return false;
    }
    addChild(base, 0);
    base->setOpacity(0);
    addChild(head, 1);
    // Recorded before any action runs, so MakeEyeWait can move the head back here.
    headRestPosition = head->getPosition();
    // Giving the base the head's size makes w and h lay the other pieces out around a head-sized
    // box.
    base->setContentSize(head->getContentSize());
    const float w = base->getContentSize().width;
    const float h = base->getContentSize().height;
    glow = Piece("dark_ef_15.png", this, 0, kDefaultAnchor, {0.0f, 30.0f});
    headFlash = Piece("dark_ef_21.png", head, 5, kDefaultAnchor, {w / 2.0f, 0.0f});
    body = Piece("dark_ef_1.png", base, -1, {0.5f, 0.7f}, {w / 2.0f, 10.0f});
    if (!glow || !headFlash || !body) {
        return false;
    }
    glow->setScale(4.0f);
    glow->setOpacity(0);
    // Additive blending, so the glow and flash brighten whatever lies under them.
    glow->setBlendFunc({GL_ONE, GL_ONE});
    headFlash->setBlendFunc({GL_ONE, GL_ONE});
    headFlash->setScaleX(1.5f);
    headFlash->setScaleY(2.5f);
    headFlash->setOpacity(0);
    const float w1 = body->getContentSize().width;
    const float h1 = body->getContentSize().height;
    // An anchor near the top makes each piece swing like a pendant. Example: a body 80x100 puts
    // the three pieces at (-5, 110), (85, 110) and (40, 80).
    hangingPieces[0] = Piece("dark_ef_2.png", body, -1, {0.5f, 0.98f}, {-5.0f, h1 / 2.0f + 60.0f});
    hangingPieces[1] = Piece("dark_ef_2.png", body, -1, {0.5f, 0.98f}, {w1 + 5.0f, h1 / 2.0f + 60.0f});
    hangingPieces[2] = Piece("dark_ef_2.png", body, 0, {0.5f, 0.98f}, {w1 / 2.0f, h1 / 2.0f + 30.0f});
    eye = Piece("dark_ef_10.png", head, 0, kDefaultAnchor, {w / 2.0f, h / 2.65f});
    // Left and right pieces mirror each other through their anchors, offsets of ±90 or ±100 from
    // centre, and a flip on the right one.
    backPieces[0] = Piece("dark_ef_0.png", base, -2, {0.75f, 0.75f}, {w / 2.0f - 90.0f, -10.0f});
    backPieces[1] = Piece("dark_ef_0.png", base, -2, {0.25f, 0.75f}, {w / 2.0f + 90.0f, -10.0f});
    arms[0] = Piece("dark_ef_3.png", base, 2, {0.67f, 0.58f}, {w / 2.0f - 100.0f, -15.0f});
    arms[1] = Piece("dark_ef_3.png", base, 2, {0.33f, 0.58f}, {w / 2.0f + 100.0f, -15.0f});
    if (!hangingPieces[0] || !hangingPieces[1] || !hangingPieces[2] || !eye || !backPieces[0] || !backPieces[1] ||
        !arms[0] || !arms[1]) {
        return false;
    }
    hands[0] = Piece("dark_ef_4.png", arms[0], 0, {0.13f, 0.71f}, {25.0f, 5.0f});
    hands[1] = Piece("dark_ef_4.png", arms[1], 0, {0.87f, 0.71f}, {75.0f, 5.0f});
    if (!hands[0] || !hands[1]) {
        return false;
    }
    hangingPieces[0]->setRotation(17.5f);
    hangingPieces[1]->setRotation(-17.5f);
    eye->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    // The eye starts its wait loop here, before any call to MakeBreath.
    eye->runAction(gx::GXRepeatForever::create(animationSet->GetAnimateOrPause("CE8-EyeWait", 1.0f)));
    backPieces[1]->setFlipX(true);
    arms[1]->setFlipX(true);
    hands[1]->setFlipX(true);
    armRestPositions[0] = arms[0]->getPosition();
    armRestPositions[1] = arms[1]->getPosition();
    return true;
}

void DevilMan::Breathe(gx::GXNode* part, gx::GXActionInterval* in, gx::GXActionInterval* out)
{
    // Each part repeats forever: a 2.0-rate ease-in-out first step, then an ease-out return. Every
    // caller uses 2 s in and 1 s out, which keeps all parts on the same 3 s cycle.
    part->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXEaseInOut::create(in, 2.0f), gx::GXEaseOut::create(out, 1.0f), nullptr)));
}

void DevilMan::MakeBreath()
{
    // Restarts the eye loop so it does not stack with a previous one.
    WaitEye();
    // The breath sounds ride the head's scale cycle: in at its start, out after two seconds.
    head->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(SkillCallO(this, &DevilMan::PlayEfSound, gx::GXString::create("CF_8BreathIn.mp3")),
                               gx::GXEaseInOut::create(gx::GXScaleTo::create(2.0f, 1.035f, 0.97f), 2.0f),
                               SkillCallO(this, &DevilMan::PlayEfSound, gx::GXString::create("CF_8BreathOut.mp3")),
                               gx::GXEaseOut::create(gx::GXScaleTo::create(1.0f, 1.0f), 1.0f), nullptr)));
    // The head runs this bob loop alongside the scale-and-sound loop above.
    Breathe(head, gx::GXMoveBy::create(2.0f, {0.0f, -3.0f}), gx::GXMoveBy::create(1.0f, {0.0f, 3.0f}));
    Breathe(body, gx::GXScaleTo::create(2.0f, 1.045f, 1.01f), gx::GXScaleTo::create(1.0f, 1.0f));
    for (gx::GXSprite* piece : backPieces) {
        Breathe(piece, gx::GXScaleTo::create(2.0f, 1.01f, 1.4f), gx::GXScaleTo::create(1.0f, 1.0f));
    }
    Breathe(hangingPieces[0], gx::GXRotateTo::create(2.0f, 16.0f), gx::GXRotateTo::create(1.0f, 19.0f));
    Breathe(hangingPieces[1], gx::GXRotateTo::create(2.0f, -16.0f), gx::GXRotateTo::create(1.0f, -19.0f));
    for (int side = 0; side < 2; ++side) {
        // The sign mirrors the sides. Example: the left arm moves by (-4, 2) while the right arm
        // moves by (4, -2), then both come back.
        const float sign = side == 0 ? 1.0f : -1.0f;
        Breathe(arms[side], gx::GXMoveBy::create(2.0f, {-4.0f * sign, 2.0f * sign}),
                gx::GXMoveBy::create(1.0f, {4.0f * sign, -2.0f * sign}));
        // A second forever loop on the same arm, so it rotates and drifts at once.
        Breathe(arms[side], gx::GXRotateTo::create(2.0f, 1.5f * sign), gx::GXRotateTo::create(1.0f, 0.0f));
        Breathe(hands[side], gx::GXRotateTo::create(2.0f, -4.5f * sign), gx::GXRotateTo::create(1.0f, 0.0f));
    }
}

void DevilMan::WaitEye()
{
    // Stopping first prevents two eye loops from running together.
    eye->stopAllActions();
    eye->runAction(gx::GXRepeatForever::create(animationSet->GetAnimateOrPause("CE8-EyeWait", 1.0f)));
}

void DevilMan::MakeEyeWait()
{
    WaitEye();
    glow->runAction(gx::GXFadeTo::create(kRest, 0));
    // Each part's loops are stopped before easing back, so breathing and burst actions cannot
    // fight the return.
    body->stopAllActions();
    body->runAction(gx::GXScaleTo::create(kRest, 1.0f));
    head->stopAllActions();
    head->runAction(gx::GXSpawn::create(gx::GXMoveTo::create(kRest, headRestPosition),
                                        gx::GXScaleTo::create(kRest, 1.0f), nullptr));
    for (int side = 0; side < 2; ++side) {
        arms[side]->stopAllActions();
        arms[side]->runAction(
            gx::GXSpawn::create(gx::GXScaleTo::create(kRest, 1.0f), gx::GXRotateTo::create(kRest, 0.0f), nullptr));
        // The move back runs as a separate action next to the scale and rotate spawn, ending at
        // the positions saved in InitSprites.
        arms[side]->runAction(gx::GXMoveTo::create(kRest, armRestPositions[side]));
    }
    for (gx::GXSprite* part : {hands[0], hands[1], backPieces[0], backPieces[1]}) {
        part->stopAllActions();
        part->runAction(
            gx::GXSpawn::create(gx::GXScaleTo::create(kRest, 1.0f), gx::GXRotateTo::create(kRest, 0.0f), nullptr));
    }
    headFlash->stopAllActions();
    headFlash->runAction(gx::GXFadeTo::create(kRest, 0));
    hangingPieces[0]->stopAllActions();
    hangingPieces[0]->runAction(gx::GXRotateTo::create(kRest, 17.5f));
    hangingPieces[1]->stopAllActions();
    hangingPieces[1]->runAction(gx::GXRotateTo::create(kRest, -17.5f));
}

void DevilMan::MakeEyeBurst()
{
    PlaySound("CF_8Hit.mp3");
    eye->stopAllActions();
    // After the burst, the wait animation repeats five times and then stops. The MakeEyeWait call
    // scheduled below starts the endless loop again.
    eye->runAction(gx::GXSequence::create(animationSet->GetAnimateOrPause("CE8-EyeBurst", 1.0f),
                                          gx::GXRepeat::create(animationSet->GetAnimateOrPause("CE8-EyeWait", 1.0f), 5),
                                          nullptr));
    glow->stopAllActions();
    // In parallel, the glow fades in over 0.2 s, plays its own burst animation, and fades out from
    // 0.6 s to 0.7 s.
    glow->runAction(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 255), animationSet->GetAnimateOrPause("CE8-EyeBurst2", 1.0f),
                            gx::GXSequence::create(SkillDelay(0.6f), gx::GXFadeTo::create(0.1f, 0), nullptr), nullptr));
    // The flash flickers through rising opacities and ends at 0 after 0.84 s in total.
    headFlash->runAction(gx::GXSequence::create(
        gx::GXFadeTo::create(0.15f, 40), gx::GXFadeTo::create(0.16f, 60), gx::GXFadeTo::create(0.2f, 135),
        gx::GXFadeTo::create(0.05f, 120), gx::GXFadeTo::create(0.08f, 190), gx::GXFadeTo::create(0.2f, 0), nullptr));
    // This sequence runs on the node itself, so MakeEyeWait stopping the parts' actions does not
    // cancel it. The 0.3 s pause matches kRest, so breathing resumes as the parts reach rest.
    runAction(gx::GXSequence::create(SkillDelay(2.0f), SkillCall(this, &DevilMan::MakeEyeWait), SkillDelay(0.3f),
                                     SkillCall(this, &DevilMan::MakeBreath), nullptr));
}
