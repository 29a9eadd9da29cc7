/*
 * Builds the match layer. init runs the builders in a fixed order: a Box2D world, a second
 * prediction world with the same walls, then the ball, fighters, skill controllers, net, controls,
 * score board and effects. Image loads go through LoadSprite, which records a missing image in
 * m_bImageMissing instead of stopping. Each builder then returns early on a failed load, and init
 * checks the flag after groups of builders and rejects the layer. Later builders read what earlier
 * ones made: initBall needs initWorld's contact listener, the skill controllers need the fighters
 * and the ball sprite, and the controls look at the own fighter's character.
 */
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSheetFormat.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/fighters/SnowMan.h"
#include "game/match/KZContactListner.h"
#include "game/match/KZPlayLayer.h"
#include "game/match/KZStandstillWatch.h"
#include "game/match/MatchScreens.h"
#include "game/match/NWChating.h"
#include "game/match/b2DebugDraw.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/skills/SpecialForce.h"

namespace {

// The stage index fills the net file name: stage 4 gives "bg_4_fence.png".
const char* const kNetFormat = "bg_%d_fence.png";

struct WallShape {
    b2Vec2 centre;
    // Half sizes for SetAsBox. The left wall's inner face is at -0.15625 + 0.15625 = 0 and the
    // right wall's at 30.15625 - 0.15625 = 30, so the court spans 30 metres. The floor's top is at
    // 2.1875 and the ceiling's bottom at 22.03125.
    b2Vec2 halfExtents;
    float friction;
    float restitution;
    // Only the centre divider sets this; it spans y 0 to 20 at x 15, below the ceiling.
    bool divider;
};

// Left wall, right wall, ceiling, floor, centre divider. The side walls reach
// far above the screen: their half height is the design centre's y plus
// 1.5625 metres, not that value in metres.
const WallShape kWalls[5] = {
    {{-0.15625f, 10.0f}, {0.15625f, 321.5625f}, 0.1f, 1.0f, false},
    {{30.15625f, 10.0f}, {0.15625f, 321.5625f}, 0.1f, 1.0f, false},
    {{15.0f, 22.1875f}, {15.0f, 0.15625f}, 0.05f, 0.8f, false},
    {{15.0f, 2.03125f}, {15.0f, 0.15625f}, 0.85f, 0.15f, false},
    {{15.0f, 10.0f}, {0.15625f, 10.0f}, 0.0f, 0.0f, true},
};

// Outline of the net's collision polygon, given with count 6 to CreateVertexBody for both worlds;
// x runs from -0.36875 to 0.278125 and y from about -3.18 to 3.86 around the body.
const b2Vec2 kNetVertices[6] = {
    {0.278125f, -3.178125f}, {0.265625f, 3.340625f}, {0.040625f, 3.85625f},
    {-0.1f, 3.85625f},       {-0.30625f, 3.340625f}, {-0.36875f, -3.146875f},
};

b2World* newWorld()
{
    // Clears the 0.2 slow motion that EndRally sets, so each new world starts at normal speed.
    gx::GXDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
    b2World* world = new b2World(b2Vec2(0.0f, -33.0f));
    // With sleeping off, resting bodies stay simulated; continuous physics keeps fast bodies from
    // passing through thin walls.
    world->SetAllowSleeping(false);
    world->SetContinuousPhysics(true);
    return world;
}

// bodies must hold five entries, filled in kWalls order, so index 3 is the floor.
void createWalls(b2World* world, b2Body** bodies)
{
    for (int i = 0; i < 5; ++i) {
        const WallShape& wall = kWalls[i];
        // The default body type is static, so the walls never move and the density has no effect.
        b2BodyDef bodyDef;
        bodyDef.position = wall.centre;
        b2Body* body = world->CreateBody(&bodyDef);
        b2PolygonShape box;
        box.SetAsBox(wall.halfExtents.x, wall.halfExtents.y);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 10.0f;
        fixture.friction = wall.friction;
        fixture.restitution = wall.restitution;
        if (wall.divider) {
            // Fighters meet the divider; the ball shares its negative group and passes.
            fixture.filter.categoryBits = 0x0002;
            // Box2D's default category 0x0001 is in this mask, so any fixture with default filters
            // and no shared negative group hits the divider.
            fixture.filter.maskBits = 0x0001;
            fixture.filter.groupIndex = -1;
        }
        body->CreateFixture(&fixture);
        bodies[i] = body;
    }
}

}  // namespace

// A failed load is logged and flagged, not fatal; callers test the returned pointer, and init
// tests m_bImageMissing.
gx::GXSprite* KZPlayLayer::LoadSprite(const char* file)
{
    gx::GXSprite* sprite = gx::GXSprite::create(file);
    if (!sprite) {
        gx::gxLog("The match cannot load the image %s", file);
        m_bImageMissing = true;
    }
    return sprite;
}

bool KZPlayLayer::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    // 1. The shared effect node, which several effect pools draw into.
    animation = KZAnimation::sharedInstance();
    if (!animation) {
        gx::gxLog("The match has no effect animations");
        return false;
    }
    if (gx::GXNode* effectNode = animation->DetachEffectNode()) {
        addChild(effectNode, 11);
    }
    bonusActionDone = true;
    // 2. The match information.
    gameInfo = KZGameInfo::sharedInstance();
    if (!gameInfo) {
        return false;
    }
    gameInfo->ResetScore();
    stageIndex = gameInfo->m_nBackground;
    suddenDeath = false;
    finished = false;
    soloPractice = gameInfo->IsSoloPractice();
    gx::gxLogDetail("SOLO : %s", soloPractice ? "YES" : "NO");
    // Solo practice builds no opponent, so monsters[1], its snowman and the skill controllers are
    // skipped.
    hasOpponent = !soloPractice;
    gameInfo->ResetGameInformation(false);
    g_currentPlayLayer = this;
    // 3. The markers of the predicted landing and apex.
    for (gx::GXSprite*& dot : touchDots) {
        dot = LoadSprite("Dot.png");
        if (!dot) {
            return false;
        }
        addChild(dot, 10);
        dot->setVisible(false);
    }
    // The tint tells the first dot apart from the others.
    touchDots[0]->runAction(gx::GXTintTo::create(0.1f, 128, 255, 255));
    // 4. A game on one device always puts the player on the left.
    if (!gameInfo->m_nNetworkGame) {
        gameInfo->m_nPosition = 1;
    }
    userInfo = KZUserInfo::sharedInstance();
    setTouchEnabled(true);
    // initWorld must come before initBall, which stores the ball body on initWorld's contact
    // listener and creates bodies in its world.
    initWorld();
    initFakeWorld();
    initStage();
    initBall();
    // A failed image so far stops init before the fighters are made.
    if (m_bImageMissing) {
        return false;
    }
    initMonsters();
    if (!monsters[0] || (hasOpponent && !monsters[1])) {
        gx::gxLog("The match cannot create its fighters");
        return false;
    }
    initSpecialForces();
    initNet();
    initJoystick();
    initButtons();
    if (m_bImageMissing) {
        return false;
    }
    ResetWorldBodies();
    initScoreBoard();
    initShadows();
    initCustomEffects();
    initStoneEffects();
    initReady();
    if (m_bImageMissing) {
        return false;
    }
    if (soloPractice) {
        initSoloPractice();
    }
    initPauseButton();
    initStartSprites();
    if (m_bImageMissing) {
        return false;
    }
    // 21. The tutorial starts the match itself.
    if (!IsTutorialPlay()) {
        // The first rally starts one second after init; EndRally waits 0.5 s between rallies.
        ScheduleMatchOnce(static_cast<gx::GXScheduleSelector>(&KZPlayLayer::StartMatch), 1.0f);
    }
    // Textures the build left unused are freed now; the start and pause images were marked in
    // their builders to stay.
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
    // Per-frame updates begin only once every part exists.
    scheduleUpdate();
    // A lookup may return null, and that screen is then skipped.
    if (MatchScreens* screens = MatchScreens::For("the banner of messages")) {
        screens->TakeTopMessage(this);
    }
    if (IsTutorialPlay()) {
        // Kept for the whole match: the pause of the match skips it, so the
        // guide goes on over a frozen court.
        if (MatchScreens* screens = MatchScreens::For("the guide of the lesson")) {
            screens->ShowTutorial(this);
        }
    }
    if (gameInfo->m_nNetworkGame) {
        // Network games only: the standstill watch starts at once, and the chat sits at z 45,
        // above every other child this layer adds.
        m_pStandstillWatch = new KZStandstillWatch(this);
        m_pStandstillWatch->Start();
        chat = NWChating::create();
        if (chat) {
            chat->MakeInitialPos();
            chat->UpdateMessageList(21);
            addChild(chat, 45);
        }
    }
    // Runs last, once the fighters and their armatures exist.
    WarmUpArmatures();
    return true;
}

void KZPlayLayer::initWorld()
{
    world = newWorld();
    // The debug drawer converts metres with kPixelsPerMetre; the flags are distinct bits, so their
    // sum equals their OR.
    debugDraw = new b2DebugDraw(kPixelsPerMetre);
    debugDraw->SetFlags(b2Draw::e_shapeBit + b2Draw::e_jointBit + b2Draw::e_centerOfMassBit + b2Draw::e_aabbBit +
                        b2Draw::e_pairBit);
    world->SetDebugDraw(debugDraw);
    createWalls(world, wallBodies);
    contactListener = new KZContactListner();
    contactListener->floorBody = wallBodies[3];
    world->SetContactListener(contactListener);
}

void KZPlayLayer::initFakeWorld()
{
    gx::gxLogDetail("initFakeWorld");
    // Same walls as the match world, but gravity is then replaced by 5 upward.
    predictionWorld = newWorld();
    createWalls(predictionWorld, predictionWallBodies);
    predictionWorld->SetGravity(b2Vec2(0.0f, 5.0f));
}

void KZPlayLayer::initBall()
{
    // Ball index 2 gives "Play_Ball_2.png"; the three trail sprites and the ball share the file.
    const std::string file = "Play_Ball_" + std::to_string(gameInfo->m_nBallIndex) + ".png";
    // Trail sprites are made from slot 2 down to 0 at the ball's z 7; a failed load leaves the
    // remaining slots and the ball unmade.
    for (int i = 2; i >= 0; --i) {
        trailOpacity[i] = 0.0f;
        trailSprites[i] = LoadSprite(file.c_str());
        if (!trailSprites[i]) {
            return;
        }
        addChild(trailSprites[i], 7);
    }
    ballSprite = LoadSprite(file.c_str());
    if (!ballSprite) {
        return;
    }
    // The ball starts at x 480 with its centre one ball height above the top edge at 640, fully
    // transparent.
    ballSprite->setPosition(gx::GXPoint(480.0f, 640.0f + ballSprite->getContentSize().height));
    ballBody = CreatePolygonBody(ballSprite, ballSprite->getRotation(), true, false, false, false);
    // The listener gets the match-world body; the second body, which differs only in the fifth
    // flag, is kept as the prediction body.
    contactListener->ballBody = ballBody;
    ballSprite->setTag(kBallTag);
    gx::gxLogDetail("initFakeWorld");
    predictionBallBody = CreatePolygonBody(ballSprite, ballSprite->getRotation(), true, false, true, false);
    ballSprite->setOpacity(0);
    addChild(ballSprite, 7, kBallTag);
    ballPosition = ballSprite->getPosition();
}

void KZPlayLayer::initMonsters()
{
    // monsters[0] is always the left fighter (last argument true) and monsters[1] the right. The
    // own fighter is created with 0 in either slot, the other with 1 in a network game or 2 in a
    // local one.
    const bool ownLeft = gameInfo->m_nPosition == 1;
    gx::gxLogDetail("MYPOSITION IS %s", ownLeft ? "LEFT" : "RIGHT");
    const short own = gameInfo->m_aMonsterInfo[0].m_nCharIndex;
    const short other = gameInfo->m_aMonsterInfo[1].m_nCharIndex;
    if (ownLeft) {
        monsters[0] = KZMonster::create(world, 0, own, true);
        if (hasOpponent) {
            monsters[1] = KZMonster::create(world, gameInfo->m_nNetworkGame ? 1 : 2, other, false);
        }
    } else {
        monsters[1] = KZMonster::create(world, 0, own, false);
        monsters[0] = KZMonster::create(world, 1, other, true);
    }
    for (KZMonster* fighter : monsters) {
        if (!fighter) {
            continue;
        }
        // A fighter starts a rally where the computer waits: the middle of its half.
        const gx::GXPoint start(fighter->homeX, fighter->getContentSize().height / 2.0f + 65.0f);
        fighter->setPosition(start);
        fighter->startPosition = start;
        // Both fighters read the layer's one ballForecast through this pointer.
        fighter->ballForecast = &ballForecast;
        fighter->animationTable = animation;
        addChild(fighter, 5);
    }
    // Opponents are linked both ways only when both fighters exist.
    if (hasOpponent && monsters[0] && monsters[1]) {
        monsters[0]->opponent = monsters[1];
        monsters[1]->opponent = monsters[0];
    }
    if (!soloPractice) {
        if (MatchScreens* screens = MatchScreens::For("the magic gauges")) {
            screens->ShowMagicStats(this);
        }
        for (KZMonster* fighter : monsters) {
            // A fighter facing character 3 gets a snowman, and its snow pieces are added to this
            // layer.
            if (fighter && fighter->opponent && fighter->opponent->character == 3) {
                fighter->InitSnowMan();
                if (fighter->snowman) {
                    fighter->snowman->MakeSnowPieces(this);
                }
            }
        }
    }
}

void KZPlayLayer::initSpecialForces()
{
    if (soloPractice) {
        return;
    }
    for (int slot = 0; slot < 2 && monsters[slot]; ++slot) {
        // Each controller is handed the ball sprite, so initBall must have run before.
        specialForces[slot] = SpecialForce::create(monsters[slot], this, world);
        if (specialForces[slot]) {
            addChild(specialForces[slot], 10);
            specialForces[slot]->ball = ballSprite;
        }
    }
    if (hasOpponent && specialForces[0] && specialForces[1]) {
        specialForces[0]->opponentForce = specialForces[1];
        specialForces[1]->opponentForce = specialForces[0];
    }
}

void KZPlayLayer::initNet()
{
    char file[32];
    snprintf(file, sizeof(file), kNetFormat, stageIndex);
    netSprite = LoadSprite(file);
    if (!netSprite) {
        return;
    }
    // The net's centre is half its height above y 65 - 46 = 19: a 200-pixel image is centred at
    // 119.
    netSprite->setPosition(gx::GXPoint(480.0f, netSprite->getContentSize().height / 2.0f + 65.0f - 46.0f));
    addChild(netSprite, 11, kNetTag);
    // The match-world and prediction bodies share the outline; only the sixth flag differs.
    netBody = CreateVertexBody(netSprite, kNetVertices, 6, true, false, false, netSprite->getRotation());
    gx::gxLogDetail("_netBody : %s", netBody ? "made" : "none");
    gx::gxLogDetail("initFakeWorld __netBody");
    predictionNetBody = CreateVertexBody(netSprite, kNetVertices, 6, true, false, true, netSprite->getRotation());
}

void KZPlayLayer::initJoystick()
{
    gx::gxLogDetail("initJoystick");
    // Index 0 is each pad's normal image; 1 and 2 start transparent.
    const char* const left[3] = {"ing_left_bn.png", "ing_left_bns.png", "ing_left_bnss.png"};
    const char* const right[3] = {"ing_right_bn.png", "ing_right_bns.png", "ing_right_bnss.png"};
    for (int i = 0; i < 3; ++i) {
        leftPadSprites[i] = LoadSprite(left[i]);
        rightPadSprites[i] = LoadSprite(right[i]);
        // A failed pair ends the build before ArrangeMovePads, leaving the flag set for init.
        if (!leftPadSprites[i] || !rightPadSprites[i]) {
            return;
        }
        if (i > 0) {
            leftPadSprites[i]->setOpacity(0);
            rightPadSprites[i]->setOpacity(0);
        }
        addChild(leftPadSprites[i], 13);
        addChild(rightPadSprites[i], 13);
    }
    KZMonster* own = GetMonster(0);
    // Character 7 also gets two drag-move hints, anchored at their top-left and scaled 1.5.
    if (own && own->character == 7) {
        for (int i = 0; i < 2; ++i) {
            dragMoveSprites[i] = HiddenSprite(("ui_drag_move_" + std::to_string(i) + ".png").c_str(), 13);
            if (!dragMoveSprites[i]) {
                return;
            }
            dragMoveSprites[i]->setAnchorPoint(gx::GXPoint(0.0f, 1.0f));
            dragMoveSprites[i]->setScale(1.5f);
        }
    }
    ArrangeMovePads();
}

// The sprite is both invisible and transparent, so showing it needs both set.
gx::GXSprite* KZPlayLayer::HiddenSprite(const char* file, int z)
{
    gx::GXSprite* sprite = LoadSprite(file);
    if (sprite) {
        sprite->setVisible(false);
        sprite->setOpacity(0);
        addChild(sprite, z);
    }
    return sprite;
}

// Controls sit at z 13; opacity 255 shows an image at start, while 0 keeps it loaded but unseen.
gx::GXSprite* KZPlayLayer::ButtonSprite(const char* file, GLubyte opacity)
{
    gx::GXSprite* sprite = LoadSprite(file);
    if (sprite) {
        sprite->setOpacity(opacity);
        addChild(sprite, 13);
    }
    return sprite;
}

void KZPlayLayer::initButtons()
{
    specialButtonSprites[0] = ButtonSprite("ing_special_bn.png", 0);
    specialButtonSprites[1] = ButtonSprite("ing_special_bns.png", 0);
    jumpButtonSprites[0] = ButtonSprite("ing_jump_bn.png", 255);
    jumpButtonSprites[1] = ButtonSprite("ing_jump_bns.png", 0);
    specialsButtonSprites[0] = ButtonSprite("ing_specials1_bn.png", 0);
    specialsButtonSprites[1] = ButtonSprite("ing_specials2_bn.png", 0);
    specialsPressedSprites[0] = ButtonSprite("ing_specials1_bns.png", 0);
    specialsPressedSprites[1] = ButtonSprite("ing_specials2_bns.png", 0);
    attackPressedSprite = ButtonSprite("ing_atk_bns.png", 0);
    slideButtonSprites[0] = ButtonSprite("ing_slide_bn.png", 255);
    slideButtonSprites[1] = ButtonSprite("ing_slide_bns.png", 0);
    // The setters below use every sprite above, so any failed load stops here.
    if (m_bImageMissing) {
        return;
    }
    attackPressedSprite->setPosition(gx::GXPoint(-1000.0f, -1000.0f));
    for (gx::GXSprite* slide : slideButtonSprites) {
        slide->setAnchorPoint(gx::GXPoint(1.0f, 0.5f));
    }
    const gx::GXPoint centre(480.0f, 320.0f);
    for (int i = 0; i < 2; ++i) {
        specialGlowSprites[i] = HiddenSprite(("ing_special_" + std::to_string(i) + ".png").c_str(), 13);
        fastTouchSprites[i] = HiddenSprite(("ui_fast_touch_" + std::to_string(i) + ".png").c_str(), 13);
        if (!specialGlowSprites[i] || !fastTouchSprites[i]) {
            return;
        }
        // Additive blending (ONE, ONE) brightens whatever lies under the glow.
        specialGlowSprites[i]->setBlendFunc(gx::_gxBlendFunc{GL_ONE, GL_ONE});
        fastTouchSprites[i]->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        fastTouchSprites[i]->setPosition(centre);
        fastTouchSprites[i]->setScale(1.5f);
    }
    KZMonster* own = GetMonster(0);
    if (own && own->character == 7) {
        for (int i = 0; i < 2; ++i) {
            dragAttackSprites[i] = HiddenSprite(("ui_drag_attack_" + std::to_string(i) + ".png").c_str(), 13);
            if (!dragAttackSprites[i]) {
                return;
            }
            dragAttackSprites[i]->setAnchorPoint(gx::GXPoint(0.0f, 1.0f));
            dragAttackSprites[i]->setScale(1.5f);
        }
    }
    // Each of three control texts has two hidden copies at y 480: copy 0 left-aligned at x 20,
    // copy 1 right-aligned at x 940.
    for (int text = 0; text < 3; ++text) {
        const std::string file = "ing_text_" + std::to_string(text) + ".png";
        for (int copy = 0; copy < 2; ++copy) {
            gx::GXSprite* sprite = LoadSprite(file.c_str());
            if (!sprite) {
                return;
            }
            sprite->setAnchorPoint(copy == 0 ? gx::GXPoint(0.0f, 0.5f) : gx::GXPoint(1.0f, 0.5f));
            sprite->setPosition(copy == 0 ? gx::GXPoint(20.0f, 480.0f) : gx::GXPoint(940.0f, 480.0f));
            sprite->setVisible(false);
            addChild(sprite, 13);
            controlTextSprites[text][copy] = sprite;
        }
    }
    landingMarker = HiddenSprite("ing_landing_pos.png", 4);
    anchorMarker = HiddenSprite("SelectAnchor.png", 13);
    if (!landingMarker || !anchorMarker) {
        return;
    }
    landingMarker->setPosition(centre);
    landingMarker->setBlendFunc(gx::_gxBlendFunc{GL_ONE, GL_ONE});
    // One pulse takes 0.51 s: 0.4 s growing to 1.57 while fading in to 200 within the first 0.2 s,
    // then 0.1 s fading out, then 0.01 s back to 0.5, repeated forever.
    landingMarker->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXScaleTo::create(0.4f, 1.57f), gx::GXFadeTo::create(0.2f, 200), nullptr),
        gx::GXFadeTo::create(0.1f, 0), gx::GXScaleTo::create(0.01f, 0.5f), nullptr)));
    anchorMarker->setBlendFunc(gx::_gxBlendFunc{GL_ONE, GL_ONE});
    // Scaling x from 1 to -1 and back mirrors the marker every 0.4 s.
    anchorMarker->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXScaleTo::create(0.2f, -1.0f, 1.0f), gx::GXScaleTo::create(0.2f, 1.0f, 1.0f), nullptr)));
    // Reached only when every control image loaded.
    ArrangeControlButtons();
}

void KZPlayLayer::initScoreBoard()
{
    // Atlas glyphs are 45 by 63 pixels starting at '0'; the clock reads 60 until UpdateClock
    // writes it.
    clockLabel = gx::GXLabelAtlas::create("60", "timefont.png", 45, 63, '0');
    // Atlas labels bypass LoadSprite, so this sets the flag itself.
    if (!clockLabel) {
        gx::gxLog("The match cannot load the image timefont.png");
        m_bImageMissing = true;
        return;
    }
    clockLabel->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    // Its centre sits 1.35 label heights below the top edge.
    clockLabel->setPosition(gx::GXPoint(480.0f, 640.0f - 1.35f * clockLabel->getContentSize().height));
    addChild(clockLabel, 14);
    for (int i = 0; i < 2; ++i) {
        scoreLabels[i] = gx::GXLabelAtlas::create("0", "scorefont.png", 27, 40, '0');
        if (!scoreLabels[i]) {
            gx::gxLog("The match cannot load the image scorefont.png");
            m_bImageMissing = true;
            return;
        }
        // Slot 0 is right-aligned at x 430 and slot 1 left-aligned at x 530, so the two scores
        // grow outward from a 100-pixel gap at the centre.
        scoreLabels[i]->setAnchorPoint(gx::GXPoint(1.0f - i, 0.5f));
        scoreLabels[i]->setPosition(
            gx::GXPoint(480.0f - 50.0f + 100.0f * i, 640.0f - scoreLabels[i]->getContentSize().height / 1.5f));
        addChild(scoreLabels[i], 14);
    }
    // These are cases where UpdateClock never runs the clock; UpdateClock sets the same sign later
    // for sudden death.
    const bool endless = soloPractice || gameInfo->m_nSubMode == 0 || gameInfo->m_nGameMode == 1;
    if (endless && clockLabel->getRotation() != 90.0f) {
        // An "8" on its side reads as the infinity sign: this match has no clock.
        clockLabel->setString("8");
        clockLabel->setScaleX(1.5f);
        clockLabel->setScaleY(1.0f);
        clockLabel->setRotation(90.0f);
    }
}

void KZPlayLayer::initShadows()
{
    for (gx::GXSprite*& shadow : shadowSprites) {
        shadow = LoadSprite("Play_Shadow.png");
        if (!shadow) {
            return;
        }
        addChild(shadow, 4);
    }
    // Shadow 2 starts transparent and is hidden outright in solo practice sub-mode 1.
    shadowSprites[2]->setOpacity(0);
    if (soloPractice && gameInfo->m_nSubMode == 1) {
        shadowSprites[2]->setVisible(false);
    }
    const gx::GXPoint centre(480.0f, 320.0f);
    {
        // The pixel format holds only while this object lives, so it covers just the flash and
        // liner loads.
        const gx::GXAlphaPixelFormatScope sheetFormat(kKZSheetPixelFormat);
        flashSprite = HiddenSprite("White.png", 12);
        linerSprite = LoadSprite("Liner.png");
    }
    if (!flashSprite || !linerSprite) {
        return;
    }
    flashSprite->setPosition(centre);
    flashSprite->setBlendFunc(gx::_gxBlendFunc{GL_SRC_ALPHA, GL_ONE});
    linerSprite->setPosition(centre);
    // At z 16 the liner draws above the score board at 14.
    addChild(linerSprite, 16);
}

void KZPlayLayer::initStoneEffects()
{
    for (int i = 0; i < 14; ++i) {
        // 14 stones use seven images twice: i 0 and 7 both load ston_ef_22, i 6 and 13 ston_ef_28.
        const std::string file = "ston_ef_" + std::to_string(22 + i % 7) + ".png";
        gx::GXSprite* stone = LoadSprite(file.c_str());
        if (!stone) {
            return;
        }
        addChild(stone, 8);
        // The body takes its shape from the sprite before the sprite is parked off screen.
        b2Body* body = CreatePolygonBody(stone, 0.0f, false, false, false, false);
        stone->setPosition(gx::GXPoint(-1000.0f, -1000.0f));
        stone->setOpacity(0);
        stone->setVisible(false);
        // Parked stones take no part in the world until the earthquake throws them.
        body->SetEnabled(false);
        B2BodyFollowSprite(stone, body, gx::GXPoint(0.5f, 0.5f));
        stoneSprites[i] = stone;
        stoneBodies[i] = body;
    }
}

void KZPlayLayer::initPauseButton()
{
    // Marked before loading so the removeUnusedTextures call in init keeps it.
    gx::GXTextureCache::sharedTextureCache()->keepWhileUnused("ing_pau_bn.png");
    gx::GXSprite* normal = LoadSprite("ing_pau_bn.png");
    gx::GXSprite* selected = LoadSprite("ing_pau_bn.png");
    if (!normal || !selected) {
        return;
    }
    selected->setScale(0.8f);
    // The pressed copy is 0.8 size and grey, 166 of 255 per channel.
    selected->setColor(gx::_gxColor3B{166, 166, 166});
    const gx::GXRect box = normal->getBoundingBox();
    // The 0.1 offset is half of the 0.2 the scale removes: 10 pixels each way for a 100-pixel
    // button.
    selected->setPosition(gx::GXPoint(box.size.width * 0.1f, box.size.height * 0.1f));
    gx::GXMenuItemSprite* item = gx::GXMenuItemSprite::create(
        normal, selected, this, static_cast<gx::GXMenuHandler>(&KZPlayLayer::PauseButtonPressed));
    item->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    pauseMenu = gx::GXMenu::create(item, nullptr);
    // The menu sits half an item height plus 5 below the top edge, at opacity 200.
    pauseMenu->setPosition(gx::GXPoint(480.0f, 640.0f - item->getContentSize().height / 2.0f - 5.0f));
    pauseMenu->setOpacity(200);
    addChild(pauseMenu, 14);
}

void KZPlayLayer::initStartSprites()
{
    // Every match counts down with them: they stay loaded for the next one.
    gx::GXTextureCache* cache = gx::GXTextureCache::sharedTextureCache();
    for (int i = 0; i < 4; ++i) {
        const std::string file = "start_" + std::to_string(i) + ".png";
        cache->keepWhileUnused(file.c_str());
        startSprites[i] = LoadSprite(file.c_str());
        if (!startSprites[i]) {
            return;
        }
        // Countdown sprites sit hidden at y 400 (1.25 × 320), above the centre.
        startSprites[i]->setPosition(gx::GXPoint(480.0f, 1.25f * 320.0f));
        startSprites[i]->setVisible(false);
        addChild(startSprites[i], 13);
    }
}

void KZPlayLayer::WarmUpArmatures()
{
    for (KZMonster* fighter : monsters) {
        if (!fighter || !fighter->armature) {
            continue;
        }
        gx::extension::GXArmatureAnimation* player = fighter->armature->getAnimation();
        // Spike, PowerSpike, and the robot's two new skills.
        std::vector<int> warm = {8, 9};
        if (fighter->character == 15) {
            warm.push_back(22);
            warm.push_back(23);
        }
        for (int action : warm) {
            // Each listed action is played once; action 10 is played last, with a different fourth
            // argument, so it is the one left on the player.
            player->play(fighter->actionNames[action], -1, -1, 0, 10000);
        }
        player->play(fighter->actionNames[10], -1, -1, 1, 10000);
    }
}
