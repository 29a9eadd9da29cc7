/*
 * Builds the Box2D bodies of the match from sprites, either in the live world or in the prediction
 * world, and converts between pixels and metres so sprites and bodies stay in step.
 * CreatePolygonBody and CreateVertexBody pick a fixture's material from whether the body is
 * static, round or a moving box, and they give moving pieces the shared collision filter. Only
 * live-world bodies carry their sprite as user data. DropBall keeps the live ball and its
 * prediction twin at the same gravity scale, so IsShotLandingLeft, which replays a shot on that
 * twin, falls the way the real ball would.
 */
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZPlayLayer.h"

namespace {

// Radius in metres of every circle fixture, whatever the size of the sprite's texture.
const float kBallRadius = 1.3125f;

// The moving pieces of the match: they meet the walls, the floor and the net
// (category 1) but never each other, nor the centre divider.
void setPieceFilter(b2FixtureDef& fixture)
{
    fixture.filter.categoryBits = 0x0002;
    fixture.filter.maskBits = 0x0001;
    // Box2D never collides two fixtures that share a negative group index, so pieces skip one
    // another even apart from their masks.
    fixture.filter.groupIndex = -1;
}

// The angle arrives in degrees. Without user data the body keeps Box2D's default pointer.
b2Body* newBody(b2World* world, bool isStatic, b2Vec2 position, float angle, gx::GXSprite* sprite, bool userData)
{
    b2BodyDef bodyDef;
    bodyDef.type = isStatic ? b2_staticBody : b2_dynamicBody;
    bodyDef.position = position;
    bodyDef.angle = angle * KZPlayLayer::kDegreesToRadians;
    if (userData) {
        bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    }
    return world->CreateBody(&bodyDef);
}

}  // namespace

b2Body* KZPlayLayer::CreatePolygonBody(gx::GXSprite* sprite, float angle, bool circle, bool isStatic,
                                       bool inPredictionWorld, bool sensor)
{
    const gx::GXSize size = sprite->getTextureRect().size;
    const gx::GXPoint at = sprite->getPosition();
    // Circles sit at the sprite's centre. Boxes sit at their lower-left corner, because their
    // vertices run from (0, 0) to (w, h): a 40 by 20 sprite at (100, 50) puts the box origin at
    // pixel (80, 40).
    const b2Vec2 position =
        circle ? b2Vec2(at.x / kPixelsPerMetre, at.y / kPixelsPerMetre)
               : b2Vec2((at.x - size.width / 2.0f) / kPixelsPerMetre, (at.y - size.height / 2.0f) / kPixelsPerMetre);
    b2World* target = inPredictionWorld ? predictionWorld : world;
    // Only bodies in the live world get the sprite pointer as user data.
    b2Body* body = newBody(target, isStatic, position, angle, sprite, !inPredictionWorld);
    // Both shapes are built and only one is used. Each must outlive CreateFixture, which copies
    // the chosen shape into the body.
    b2CircleShape round;
    round.m_radius = kBallRadius;
    b2PolygonShape box;
    const float w = size.width / kPixelsPerMetre;
    const float h = size.height / kPixelsPerMetre;
    const b2Vec2 corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    box.Set(corners, 4);
    b2FixtureDef fixture;
    fixture.shape = circle ? static_cast<b2Shape*>(&round) : static_cast<b2Shape*>(&box);
    fixture.isSensor = sensor;
    // Static bodies take a bit of bounce, the ball bounces hard, and moving boxes are heavy and
    // grippy with no bounce.
    if (isStatic) {
        fixture.density = 0.0f;
        fixture.friction = 0.2f;
        fixture.restitution = 0.35f;
    } else if (circle) {
        fixture.density = 1.2f;
        fixture.friction = 0.3f;
        fixture.restitution = 0.82f;
        setPieceFilter(fixture);
    } else {
        fixture.density = 3.0f;
        fixture.friction = 0.95f;
        fixture.restitution = 0.0f;
        setPieceFilter(fixture);
    }
    body->CreateFixture(&fixture);
    return body;
}

// The body's origin is the sprite position, and the vertices are offsets from it in metres. Their
// count has to be one that b2PolygonShape::Set accepts. A true defaultFilter leaves a moving body
// colliding by Box2D's defaults.
b2Body* KZPlayLayer::CreateVertexBody(gx::GXSprite* sprite, const b2Vec2* vertices, int vertexCount, bool isStatic,
                                      bool defaultFilter, bool inPredictionWorld, float angle)
{
    const gx::GXPoint at = sprite->getPosition();
    b2World* target = inPredictionWorld ? predictionWorld : world;
    b2Body* body = newBody(target, isStatic, b2Vec2(at.x / kPixelsPerMetre, at.y / kPixelsPerMetre), angle, sprite,
                           !inPredictionWorld);
    b2PolygonShape polygon;
    polygon.Set(vertices, vertexCount);
    b2FixtureDef fixture;
    fixture.shape = &polygon;
    if (isStatic) {
        fixture.density = 10.0f;
        fixture.friction = 0.1f;
        fixture.restitution = 1.0f;
    } else {
        fixture.density = 3.0f;
        fixture.friction = 0.95f;
        fixture.restitution = 0.0f;
        if (!defaultFilter) {
            setPieceFilter(fixture);
        }
    }
    body->CreateFixture(&fixture);
    return body;
}

// The anchor is a fraction of the content size: anchor (0.5, 0.5) on a 40 by 20 node at (100, 50)
// puts the body at pixel (80, 40), the lower-left origin that CreatePolygonBody boxes use. The
// rotation's sign is flipped between node and body.
void KZPlayLayer::B2BodyFollowSprite(gx::GXNode* node, b2Body* body, gx::GXPoint anchor)
{
    const gx::GXSize size = node->getContentSize();
    const gx::GXPoint at = node->getPosition();
    body->SetTransform(
        b2Vec2((at.x - size.width * anchor.x) / kPixelsPerMetre, (at.y - size.height * anchor.y) / kPixelsPerMetre),
        -node->getRotation() * kDegreesToRadians);
}

// Reverses B2BodyFollowSprite with the same anchor arithmetic, so one anchor must be used both
// ways.
void KZPlayLayer::B2BodyMovesSprite(gx::GXNode* node, b2Body* body, gx::GXPoint anchor)
{
    const gx::GXSize size = node->getContentSize();
    const b2Vec2 at = body->GetPosition();
    node->setPosition(
        gx::GXPoint(at.x * kPixelsPerMetre + size.width * anchor.x, at.y * kPixelsPerMetre + size.height * anchor.y));
    node->setRotation(-body->GetAngle() * kRadiansToDegrees);
}

// Only the live ball is stopped; the prediction ball is reset on each prediction instead.
void KZPlayLayer::StopBall()
{
    ballBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    ballBody->SetAngularVelocity(0.0f);
}

// Gravity changes only when the scale actually differs, so the side indicator shows once, on the
// change into a drop.
void KZPlayLayer::DropBall(bool drop, KZMonster* fighter)
{
    if (drop) {
        if (ballBody->GetGravityScale() != kDropGravityScale) {
            ballBody->SetGravityScale(kDropGravityScale);
            predictionBallBody->SetGravityScale(kDropGravityScale);
            if (fighter) {
                ShowSideIndicator(fighter, 2);
            }
        }
    } else if (ballBody->GetGravityScale() != 1.0f) {
        ballBody->SetGravityScale(1.0f);
        predictionBallBody->SetGravityScale(1.0f);
    }
}

// Stops at the first empty slot, so no fighter after it is armed.
void KZPlayLayer::ActiveMonsterBodies()
{
    for (KZMonster* fighter : monsters) {
        if (!fighter) {
            break;
        }
        fighter->ballTouchArmed = true;
    }
}

// Gravity is -33 only while predicting and is set back to 5 on every return path.
bool KZPlayLayer::IsShotLandingLeft(b2Vec2 impulse)
{
    predictionWorld->SetGravity(b2Vec2(0.0f, -33.0f));
    predictionBallBody->SetTransform(ballBody->GetPosition(), ballBody->GetAngle());
    predictionBallBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    predictionBallBody->SetAngularVelocity(0.0f);
    predictionBallBody->ApplyLinearImpulse(impulse, predictionBallBody->GetWorldCenter(), true);
    // A 34-pixel-high ball gives 65 + 20 = 85 pixels.
    const float landingHeight = 65.0f + ballSprite->getContentSize().height / 1.7f;
    bool risen = false;
    // At most 90 steps of 1/60 s, which is 1.5 simulated seconds.
    for (int step = 0; step < 90; ++step) {
        predictionWorld->Step(1.0f / 60.0f, 4, 4);
        const b2Vec2 at = predictionBallBody->GetPosition();
        const float x = at.x * kPixelsPerMetre;
        const float y = at.y * kPixelsPerMetre;
        if (y > 320.0f) {
            risen = true;
        }
        if (y <= landingHeight) {
            // A left landing counts only after the ball has risen above y 320. A right landing
            // counts at once, and x exactly 480 counts for neither side.
            if (x < 480.0f && risen) {
                predictionWorld->SetGravity(b2Vec2(0.0f, 5.0f));
                return true;
            }
            if (x > 480.0f) {
                predictionWorld->SetGravity(b2Vec2(0.0f, 5.0f));
                return false;
            }
        }
    }
    // No landing within the steps is read as not landing left.
    predictionWorld->SetGravity(b2Vec2(0.0f, 5.0f));
    return false;
}
