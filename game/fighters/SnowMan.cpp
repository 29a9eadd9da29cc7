/*
 * A snowman drawn from separate sprites: bodyGroup holds the body with its decoration and the head
 * with three faces and its decoration, and topGroup holds the cloud above. update runs each frame,
 * compares the node's world x with the previous frame and, when it starts or stops moving, runs
 * StuneDone, waits 0.1 s and starts ShowSnowMan or WalkSnowMan; motionState records which, 2
 * standing and 1 moving. Snow pieces are made on another layer by MakeSnowPieces and restarted by
 * LetSnowFall whenever one falls idle.
 */
#include "game/fighters/SnowMan.h"

#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"

namespace {

// Short helper; callers check the result for null.
gx::GXSprite* Image(const char* file)
{
    return gx::GXSprite::create(file);
}

}  // namespace

SnowMan* SnowMan::create(int32_t variant)
{
    auto* snowman = new SnowMan(variant);
    if (snowman->init()) {
        snowman->autorelease();
        return snowman;
    }
    delete snowman;
    return nullptr;
}

SnowMan::SnowMan(int32_t variant) : variant(variant) {}

SnowMan::~SnowMan()
{
    // Stops update first so no frame runs on a snowman being torn down.
    unscheduleUpdate();
    for (gx::GXNode* parent : {static_cast<gx::GXNode*>(body), static_cast<gx::GXNode*>(head), bodyGroup, topGroup}) {
        if (parent) {
            parent->removeAllChildrenWithCleanup(true);
        }
    }
    removeAllChildrenWithCleanup(true);
}

bool SnowMan::init()
{
    if (!gx::GXNodeRGBA::init()) {
        return false;
    }
    // Matches what a standing snowman reports, so the first frame it stands still starts no
    // switch.
    motionState = 2;
    return InitSprites();
}

bool SnowMan::InitSprites()
{
    bodyGroup = gx::GXNode::create();
    body = Image("snowm_0.png");
    head = Image("snowm_1.png");
    // variant picks the decoration images, e.g. 2 loads snowm_5_2.png and snowm_4_2.png.
    headDecoration = Image(gx::GXString::createWithFormat("snowm_5_%d.png", variant)->getCString());
    bodyDecoration = Image(gx::GXString::createWithFormat("snowm_4_%d.png", variant)->getCString());
    topGroup = gx::GXNode::create();
    topSprite = Image("snowm_3_0.png");
    for (int i = 0; i < 3; ++i) {
        faces[i] = Image(gx::GXString::createWithFormat("snowm_2_%d.png", i)->getCString());
        // A missing face fails at once; the other sprites are checked together below.
        if (!faces[i]) {
            return false;
        }
    }
    if (!bodyGroup || !body || !head || !headDecoration || !bodyDecoration || !topGroup || !topSprite) {
        return false;
    }
    addChild(bodyGroup, -2);
    bodyGroup->addChild(body, 0);
    bodyGroup->addChild(head, 1);
    body->addChild(bodyDecoration);
    bodyDecoration->setAnchorPoint(gx::GXPoint(0.5f, 0.9f));
    // Only face 0 shows at rest; the others are faded in by the blink and the walk.
    faces[1]->setOpacity(0);
    faces[2]->setOpacity(0);
    for (gx::GXSprite* face : faces) {
        head->addChild(face);
    }
    head->addChild(headDecoration, 2);
    addChild(topGroup, 1);
    topGroup->addChild(topSprite);
    SetInitPosition();
    // From here update drives the motion switching and the snow.
    scheduleUpdate();
    return true;
}

void SnowMan::MakeSnowPieces(gx::GXNode* layer)
{
    if (!layer) {
        return;
    }
    for (gx::GXSprite*& piece : snowPieces) {
        piece = Image("snowm_3_1.png");
        // Pieces after a failed image stay null; LetSnowFall stops at the first null one.
        if (!piece) {
            return;
        }
        layer->addChild(piece, 7);
        // Additive and transparent until LetSnowFall fades each one in.
        piece->setBlendFunc({GL_ONE, GL_ONE});
        piece->setOpacity(0);
    }
}

void SnowMan::SetInitPosition()
{
    // Everything is placed from the image sizes: a body 100 tall with a head 60 tall puts the body
    // at (0, 50), the head at (2.5, about 96.2) and the cloud at (0, 250).
    const gx::GXSize bodySize = body->getContentSize();
    const gx::GXSize headSize = head->getContentSize();
    for (gx::GXNode* part :
         {static_cast<gx::GXNode*>(body), static_cast<gx::GXNode*>(head), static_cast<gx::GXNode*>(bodyDecoration),
          static_cast<gx::GXNode*>(headDecoration), topGroup}) {
        // Stops and unrotates these parts so a pose starts from rest; bodyGroup and the faces are
        // not included and are handled by the callers.
        part->stopAllActions();
        part->setRotation(0.0f);
    }
    body->setPosition(gx::GXPoint(0.0f, bodySize.height / 2.0f));
    head->setPosition(gx::GXPoint(2.5f, bodySize.height / 2.0f + headSize.height / 1.3f));
    bodyDecoration->setPosition(gx::GXPoint(bodySize.width / 2.3f, bodySize.height / 1.35f));
    for (gx::GXSprite* face : faces) {
        face->setPosition(gx::GXPoint(headSize.width / 2.8f, headSize.height / 2.7f));
    }
    headDecoration->setPosition(gx::GXPoint(headSize.width / 2.1f, headSize.height / 1.45f));
    topGroup->setPosition(gx::GXPoint(0.0f, bodySize.height * 2.5f));
}

void SnowMan::StuneDone()
{
    for (gx::GXSprite* part : {body, head}) {
        // The same rest points as SetInitPosition, reached over 0.1 s instead of at once, which
        // the 0.1 s delay in update waits for.
        const gx::GXPoint rest =
            part == body
                ? gx::GXPoint(0.0f, body->getContentSize().height / 2.0f)
                : gx::GXPoint(2.5f, body->getContentSize().height / 2.0f + head->getContentSize().height / 1.3f);
        part->stopAllActions();
        part->runAction(
            gx::GXSpawn::create(gx::GXMoveTo::create(0.1f, rest), gx::GXRotateTo::create(0.1f, 0.0f), nullptr));
    }
    bodyDecoration->stopAllActions();
    bodyDecoration->runAction(gx::GXRotateTo::create(0.1f, 0.0f));
    for (int i = 0; i < 3; ++i) {
        faces[i]->stopAllActions();
        // Face 0 comes back and the other two go out.
        faces[i]->runAction(gx::GXFadeTo::create(0.03f, i == 0 ? 255 : 0));
    }
}

float SnowMan::WobbleAngle() const
{
    // Variant 14 gets no decoration sway.
    return variant == 14 ? 0.0f : 5.0f;
}

void SnowMan::ShowSnowMan()
{
    PlaySound(gx::gxRandomInt() % 2 == 0 ? "CF_3SnowManIdle1.mp3" : "CF_3SnowManIdle2.mp3");
    SetInitPosition();
    const float angle = WobbleAngle();
    bodyGroup->stopAllActions();
    bodyGroup->setScale(1.0f);
    // A 1.4 s squash cycle: 1.02 wide and 0.98 tall, then the reverse.
    bodyGroup->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXScaleTo::create(0.7f, 1.02f, 0.98f), gx::GXScaleTo::create(0.7f, 0.98f, 1.02f), nullptr)));
    bodyDecoration->setRotation(0.0f);
    // +angle, -angle, -angle, +angle swings to one side and the other and ends where it began, so
    // the sway never drifts.
    bodyDecoration->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXRotateBy::create(0.35f, angle), gx::GXRotateBy::create(0.35f, -angle),
                               gx::GXRotateBy::create(0.35f, -angle), gx::GXRotateBy::create(0.35f, angle), nullptr)));
    // 0.7 / 1.5 is about 0.47 s a step, so the cloud pulses 1.5 times as fast as the body.
    const float topStep = 0.7f / 1.5f;
    topGroup->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXScaleTo::create(topStep, 1.1f, 0.9f), gx::GXScaleTo::create(topStep, 0.9f, 1.1f), nullptr)));
    // The two face loops have the same 1.09 s length, so face 0 dips out exactly while face 1
    // flashes in: a blink.
    faces[0]->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(SkillDelay(1.0f), gx::GXFadeTo::create(0.03f, 0), SkillDelay(0.03f),
                               gx::GXFadeTo::create(0.03f, 255), nullptr)));
    faces[1]->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(SkillDelay(1.0f), gx::GXFadeTo::create(0.03f, 255), SkillDelay(0.03f),
                               gx::GXFadeTo::create(0.03f, 0), nullptr)));
}

void SnowMan::WalkSnowMan()
{
    const float angle = WobbleAngle();
    bodyGroup->stopAllActions();
    bodyGroup->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXScaleTo::create(0.2f, 1.05f, 0.95f), gx::GXScaleTo::create(0.2f, 0.95f, 1.05f), nullptr)));
    // Each 0.4 s swing cycle also calls the step sound, so it plays once per cycle.
    bodyDecoration->runAction(gx::GXRepeatForever::create(gx::GXSpawn::create(
        gx::GXSequence::create(gx::GXRotateBy::create(0.1f, angle), gx::GXRotateBy::create(0.1f, -angle),
                               gx::GXRotateBy::create(0.1f, -angle), gx::GXRotateBy::create(0.1f, angle), nullptr),
        SkillCallO(this, &SnowMan::PlayEfSound, gx::GXString::create("CF_3SnowManWalk.mp3")), nullptr)));
    // Faces 0 and 1 have their blink stopped and go out; face 2 is the one shown while walking.
    for (int i = 0; i < 2; ++i) {
        faces[i]->stopAllActions();
        faces[i]->runAction(gx::GXFadeTo::create(0.015f, 0));
    }
    faces[2]->runAction(gx::GXFadeTo::create(0.02f, 255));
}

void SnowMan::FlipSnowMan()
{
    // A negative x scale mirrors the balls and their children; the cloud sprite is flipped in its
    // texture instead.
    body->setScaleX(-1.0f);
    head->setScaleX(-1.0f);
    topSprite->setFlipX(true);
}

void SnowMan::update(float)
{
    if (!isVisible()) {
        // Dropping tracking makes the next visible frame take its position as the start, so a move
        // while hidden is not read as walking.
        m_bTracking = false;
        return;
    }
    LetSnowFall();
    const float worldX = convertToWorldSpace(gx::GXPoint(0.0f, 0.0f)).x;
    if (!m_bTracking) {
        m_bTracking = true;
        lastWorldX = worldX;
    }
    // Only x is compared, and exactly: any horizontal change, even a fraction of a point, counts
    // as walking, while a purely vertical move counts as standing.
    const bool stands = worldX == lastWorldX;
    const int32_t wanted = stands ? 2 : 1;
    // motionState changes at once, so the sequence is queued only on the frame the state flips.
    if (motionState != wanted) {
        motionState = wanted;
        runAction(gx::GXSequence::create(
            SkillCall(this, &SnowMan::StuneDone), SkillDelay(0.1f),
            stands ? SkillCall(this, &SnowMan::ShowSnowMan) : SkillCall(this, &SnowMan::WalkSnowMan), nullptr));
    }
    lastWorldX = worldX;
}

void SnowMan::LetSnowFall()
{
    KZPlayLayer* layer = g_currentPlayLayer;
    if (!layer) {
        return;
    }
    // The cloud sits 2.5 body heights up, so falling 2.5 body heights brings a piece down to about
    // the snowman's feet.
    const float fall = -2.5f * body->getContentSize().height;
    int started = 0;
    for (gx::GXSprite* piece : snowPieces) {
        if (!piece) {
            break;
        }
        // A piece with any action still running is mid-fall or waiting out its delay.
        if (piece->numberOfRunningActions() > 0) {
            continue;
        }
        ++started;
        // The draws give a delay of 0.1 to 2.0 s, an end scale of 0.8 to 1.5, an offset of -50 to
        // 49 points, a peak opacity of 100 to 199 and a drift of -39 to 19 points.
        const float delay = 0.1f + static_cast<float>(gx::gxRandomInt() % 20) / 10.0f;
        const float endScale = 0.8f + static_cast<float>(gx::gxRandomInt() & 7) / 10.0f;
        const float offset = -50.0f + static_cast<float>(gx::gxRandomInt() % 100);
        const auto peak = static_cast<std::uint8_t>(100 + gx::gxRandomInt() % 100);
        const int driftRight = static_cast<int>(gx::gxRandomInt() % 20);
        const float drift = static_cast<float>(driftRight - static_cast<int>(gx::gxRandomInt() % 40));
        // Starts under the cloud in the layer's coordinates, since the pieces are children of that
        // layer.
        gx::GXPoint at = layer->convertToNodeSpace(topGroup->convertToWorldSpace(gx::GXPoint(0.0f, 0.0f)));
        at.x += offset;
        piece->setPosition(at);
        piece->setVisible(true);
        piece->setOpacity(0);
        // The fall, the 0.3 + 2.0 + 0.2 s fade and the scale run together for 2.5 s; the trailing
        // delay keeps the piece busy so its restart is put off by a random time.
        piece->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXMoveBy::create(2.5f, {0.0f, fall}),
                                gx::GXSequence::create(gx::GXFadeTo::create(0.3f, peak), SkillDelay(2.0f),
                                                       gx::GXFadeTo::create(0.2f, 0), nullptr),
                                gx::GXScaleTo::create(1.0f, endScale), nullptr),
            SkillDelay(delay), nullptr));
        // Sideways drift runs as a separate action over the same 2.5 s.
        piece->runAction(gx::GXMoveBy::create(2.5f, {drift, 0.0f}));
    }
    // The first visible step starts every piece at once: hiding them lets
    // them come back one by one as each is restarted, so the snow staggers.
    if (started > 10) {
        for (gx::GXSprite* piece : snowPieces) {
            if (piece) {
                piece->setVisible(false);
            }
        }
    }
}
