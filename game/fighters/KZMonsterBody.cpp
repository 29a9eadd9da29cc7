/*
 * Sets up a fighter's effect sprites, Box2D body, own-side marker and dot sensor once its armature
 * exists. InitEffects places the effect sprites, hidden, at the body skin's centre and mirrors
 * them by positionFlag; SetEffectVisible shows them later. InitBody creates the dynamic body and,
 * while setBody leaves it with no fixtures, rebuilds the armature and tries again. InitDot and
 * MakeSensorBody build static sensor bodies through staticSensor, with sizes and positions
 * converted from points to metres.
 */
#include <algorithm>

#include "engine/actions/GXRepeat.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"

namespace {

// Box2D works in metres of 32 points.
const float kPointsPerMetre = 32.0f;

// The dot's place inside the fighter, as divisors of the armature's bounding
// box, and the divisor of its sensor circle's radius.
struct DotShape {
    // x = width / a, mirrored when positionFlag is false.
    float a;
    // y = height / b.
    float b;
    // Radius = height / c / 1.2, in points before the metre conversion.
    float c;
};

// Indexed by character, so characters run 0 to 15; entry 6 is never read because InitDot skips
// character 6.
const DotShape kDotShapes[16] = {
    {1.37f, 1.37f, 2.0f},  {1.37f, 1.37f, 1.8f},  {1.27f, 1.37f, 1.8f}, {1.57f, 1.47f, 1.67f},
    {1.27f, 1.47f, 1.57f}, {1.27f, 1.27f, 1.47f}, {0.0f, 0.0f, 0.0f},   {1.37f, 1.27f, 1.57f},
    {1.37f, 1.37f, 1.8f},  {1.57f, 1.17f, 1.47f}, {2.0f, 2.0f, 2.3f},   {2.0f, 2.0f, 2.3f},
    {2.0f, 2.0f, 2.3f},    {2.0f, 2.0f, 2.3f},    {2.0f, 2.0f, 2.3f},   {1.37f, 1.27f, 1.47f}};

// A static sensor of one fixture: the dot and the snowman are felt, never pushed.
b2Body* staticSensor(b2World* world, const b2Vec2& position, const b2Shape& shape, float density, float friction,
                     float restitution)
{
    b2BodyDef definition;
    definition.type = b2_staticBody;
    definition.position = position;
    b2Body* sensor = world->CreateBody(&definition);
    b2FixtureDef fixture;
    // Box2D copies the shape into the fixture, so a caller's local shape may go out of scope
    // afterwards.
    fixture.shape = &shape;
    fixture.density = density;
    fixture.friction = friction;
    fixture.restitution = restitution;
    fixture.isSensor = true;
    sensor->CreateFixture(&fixture);
    return sensor;
}

const gx::gxBlendFunc kDarkBlend = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA};

}  // namespace

// Centre of the skin in this node's space, taken through world space so bone transforms count;
// with no skin, the centre of the fighter's content size.
gx::GXPoint KZMonster::SkinCentreInside(gx::extension::GXSkin* skin)
{
    if (!skin) {
        const gx::GXSize size = getContentSize();
        return gx::GXPoint(size.width / 2.0f, size.height / 2.0f);
    }
    const gx::GXSize size = skin->getContentSize();
    return convertToNodeSpace(skin->convertToWorldSpace(gx::GXPoint(size.width / 2.0f, size.height / 2.0f)));
}

void KZMonster::InitEffects()
{
    const gx::GXPoint bodyCentre = SkinCentreInside(bodySkin);
    const gx::GXPoint headCentre = SkinCentreInside(headSkin);
    const gx::GXRect box = armature->getBoundingBox();
    const bool dark = character == 8 || character == 15;
    auto make = [&](const char* name, float scaleX, float scaleY) -> gx::GXSprite* {
        gx::GXSprite* sprite = animationTable ? animationTable->CreateFirstFrameSprite(name) : nullptr;
        if (!sprite) {
            return nullptr;
        }
        addChild(sprite, 8);
        sprite->setPosition(bodyCentre);
        // A negative x scale mirrors the effect when positionFlag is false.
        sprite->setScaleX(positionFlag ? scaleX : -scaleX);
        sprite->setScaleY(scaleY);
        sprite->setVisible(false);
        sprite->setOpacity(0);
        return sprite;
    };
    powerGatherEffect = make("CE-PowerGather", 2.5f, 2.5f);
    if (powerGatherEffect) {
        powerGatherEffect->setBlendFunc({GL_ONE_MINUS_DST_COLOR, GL_ONE});
    }
    powerFullEffect = make("CE-PowerFull", 2.5f, 2.5f);
    if (powerFullEffect) {
        powerFullEffect->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    }
    powerBurstEffect = make("CE-PowerBurst", 1.0f, 1.0f);
    if (powerBurstEffect) {
        powerBurstEffect->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    }
    guardBurstEffect = make("CE-PowerBurst", 2.0f, 2.0f);
    specialBurstEffect = make("CE-SpecialBurst", 1.0f, 1.0f);
    if (specialBurstEffect) {
        // Wraps the whole fighter, however big.
        const gx::GXSize size = specialBurstEffect->getContentSize();
        // E.g. a box 100 wide and a sprite 50 wide give 100 * 1.3 / 50 = 2.6; the width never
        // drops below 0.7, the height has no floor.
        const float scaleX = std::max(box.size.width * 1.3f / size.width, 0.7f);
        specialBurstEffect->setScaleX(positionFlag ? scaleX : -scaleX);
        specialBurstEffect->setScaleY(box.size.height * 1.3f / size.height);
        specialBurstEffect->setBlendFunc({GL_ONE, GL_ONE});
    }
    // Runs after the blends above, so characters 8 and 15 get black bursts with kDarkBlend
    // instead.
    for (gx::GXSprite* sprite : {powerBurstEffect, guardBurstEffect, specialBurstEffect}) {
        if (sprite && dark) {
            sprite->setColor(gx::_gxColor3B{0, 0, 0});
            sprite->setBlendFunc(kDarkBlend);
        }
    }
    stunEffect = make("CE-Stun", 1.0f, 1.0f);
    if (stunEffect) {
        // The stun effect sits over the head's x, at the top of the box.
        stunEffect->setPosition(headCentre.x, box.size.height);
    }
}

bool KZMonster::InitBody()
{
    // The rig always carries colliders; a body without fixtures is retried
    // with a fresh armature a few times, then the fighter is given up rather
    // than tried for ever.
    for (int attempt = 0; attempt <= kBodyRetries; ++attempt) {
        // A retry discards the armature and builds a new one, which replays action 10 and rewires
        // the callbacks.
        if (attempt > 0) {
            armature->removeFromParentAndCleanup(true);
            armature = nullptr;
            if (!InitArmature()) {
                return false;
            }
        }
        if (!world) {
            gx::gxLog("BODY CREATE FAILURE");
            return false;
        }
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position.Set(0.0f, 0.0f);
        // Rotation in degrees converted to radians.
        definition.angle = armature->getRotation() * 0.017453292f;
        definition.userData.pointer = reinterpret_cast<uintptr_t>(armature);
        body = world->CreateBody(&definition);
        armature->setBody(body);
        // Fixtures come only from setBody, so the body is checked after it; a bare body is
        // destroyed before the next try.
        if (body->GetFixtureList()) {
            return true;
        }
        gx::gxLog("BODY CREATE FAILURE");
        world->DestroyBody(body);
        body = nullptr;
    }
    return false;
}

void KZMonster::InitMyMark()
{
    // Only side 0 gets a marker, and only if both arrow sprites can be made; otherwise marker is
    // left null.
    if (side != 0 || !animationTable) {
        return;
    }
    gx::GXSprite* inner = animationTable->CreateFirstFrameSprite("CE-Arrow");
    marker = animationTable->CreateFirstFrameSprite("CE-Arrow");
    if (!inner || !marker) {
        marker = nullptr;
        return;
    }
    inner->setTag(kInnerMarkTag);
    inner->setColor(gx::_gxColor3B{166, 166, 166});
    inner->setOpacity(0);
    inner->setBlendFunc({GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA});
    marker->setScale(3.0f);
    // The anchor lies outside the arrow, at -0.2 or 1.2 of its width, so the arrow sits beside the
    // fighter's centre on the side positionFlag picks.
    marker->setAnchorPoint(gx::GXPoint(positionFlag ? -0.2f : 1.2f, 0.5f));
    marker->setBlendFunc({GL_ONE, GL_ONE});
    const gx::GXSize markerSize = marker->getContentSize();
    inner->setPosition(markerSize.width / 2.0f, markerSize.height / 2.0f);
    // The grey inner arrow sits behind the marker, at its centre.
    marker->addChild(inner, -1);
    inner->setFlipX(!positionFlag);
    marker->setFlipX(!positionFlag);
    const gx::GXRect box = armature->getBoundingBox();
    marker->setPosition(box.size.width / 2.0f, box.size.height / 2.0f);
    marker->setOpacity(0);
    addChild(marker);
    for (gx::GXSprite* sprite : {marker, inner}) {
        if (gx::GXAnimate* animate = animationTable->GetAnimate("CE-Arrow", 1.0f)) {
            sprite->runAction(gx::GXRepeatForever::create(animate));
        }
    }
}

// E.g. a 96 by 96 box with entry 0 {1.37, 1.37, 2.0} gives x = 96 / 1.37 ≈ 70.1 (≈ 25.9 mirrored),
// y ≈ 70.1 and radius = 96 / 2 / 1.2 / 32 = 1.25 metres.
void KZMonster::InitDot()
{
    if (character == 6) {
        return;
    }
    const DotShape& shape = kDotShapes[character];
    const gx::GXRect box = armature->getBoundingBox();
    const float w = box.size.width;
    const float h = box.size.height;
    float x = w / shape.a;
    if (!positionFlag) {
        x = w - x;
    }
    dotOffset = gx::GXPoint(x, h / shape.b);
    // If Dot.png fails, dotOffset is still set but no dotBody is made.
    dotSprite = gx::GXSprite::create("Dot.png");
    if (!dotSprite) {
        gx::gxLog("Dot.png could not be loaded");
        return;
    }
    addChild(dotSprite, 14);
    dotSprite->setPosition(dotOffset);
    dotSprite->setTag(kDotTag);
    dotSprite->setVisible(false);
    dotBody = initDummyPhysics(dotSprite, h / shape.c / 1.2f / kPointsPerMetre);
}

// Returns null without a world; the sensor sits at the sprite's position in its parent, converted
// to metres.
b2Body* KZMonster::initDummyPhysics(gx::GXSprite* sprite, float radius)
{
    if (!world) {
        return nullptr;
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Vec2 position(sprite->getPositionX() / kPointsPerMetre, sprite->getPositionY() / kPointsPerMetre);
    return staticSensor(world, position, circle, 1.2f, 0.3f, 0.82f);
}

b2Body* KZMonster::MakeSensorBody(const b2Vec2* vertices, int count)
{
    // Box2D polygons take 3 to b2_maxPolygonVertices vertices; any other count is logged and gives
    // null.
    if (!world || !vertices || count < 3 || count > b2_maxPolygonVertices) {
        gx::gxLog("KZMonster: no sensor body of %d vertices", count);
        return nullptr;
    }
    b2PolygonShape polygon;
    polygon.Set(vertices, count);
    // Placed at the origin with density 3, friction 0.95 and no restitution.
    return staticSensor(world, b2Vec2(0.0f, 0.0f), polygon, 3.0f, 0.95f, 0.0f);
}
