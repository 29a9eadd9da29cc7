/*
 * Builds and animates one tournament card: a node with base, portrait, outline, score label and,
 * for the player, a badge, all laid out around its origin and mirrored by a negative X scale when
 * it faces left. The layer creates it, then sets scale, facing, slot, result, entrant and
 * opponent, and either calls MakeBracketPos or sets m_obHome itself. A match runs MoveToFight (or
 * SetFightPos), then MoveBack, whose walk ends in FinishMatch clearing the slot's entry in the
 * shared m_nTourFirst table. Tint and FlipWords keep colours and readable words in step with the
 * mirroring.
 */
#include "game/screens/TourCard.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"
#include "game/shell/KZUserInfo.h"

using namespace gx;

namespace {

// Bracket starting spots by slot: slots 0 to 3 down the left edge, 4 to 7 down the right, each
// even slot directly above its odd partner.
const GXPoint kQuarterSpots[8] = {{80, 550},  {80, 400},  {80, 240},  {80, 90},
                                  {880, 550}, {880, 400}, {880, 240}, {880, 90}};
// Each pair of slots (0 and 1, 2 and 3, and so on) shares one semi-final spot, since only one card
// of a pair walks there; these are the path3 ends of the quarter-final walks.
const GXPoint kSemiSpots[8] = {{330, 475}, {330, 475}, {330, 165}, {330, 165},
                               {630, 475}, {630, 475}, {630, 165}, {630, 165}};
// Final spots: the right-facing card at x 400, the left-facing one at x 560, both at y 320.
const GXPoint kFinalRight(400, 320);
const GXPoint kFinalLeft(560, 320);
// In a clash every card is drawn at this scale, 150 points left or right of the window centre,
// whatever its bracket or page scale.
const float kFightScale = 0.69f;
const float kFightOffset = 150;

// (0, 0) is the "no waypoint" value that ResetPos writes, so a waypoint placed exactly at the
// origin would be skipped by MoveBack.
bool isSet(const GXPoint& point)
{
    return !point.equals(GXPoint(0, 0));
}

GXCallFunc* call(TourCard* card, void (TourCard::*member)())
{
    return GXCallFunc::create(card, static_cast<GXCallFuncSelector>(member));
}

}  // namespace

// Two-phase creation: a failed init frees the card and yields nullptr; on success the card is
// autoreleased, so it lives on only once a parent or another owner retains it.
TourCard* TourCard::create(KZMonsterInfo* info, bool isPlayer)
{
    auto* card = new TourCard(info, isPlayer);
    if (card->init()) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

TourCard::TourCard(KZMonsterInfo* info, bool isPlayer) : m_pInfo(info), m_bIsPlayer(isPlayer)
{
    ResetPos();
}

TourCard::~TourCard() = default;

bool TourCard::init()
{
    if (!GXNode::init()) {
        return false;
    }
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pUserInfo = KZUserInfo::sharedInstance();
    m_pBadge = nullptr;
    m_pOpponent = nullptr;
    m_bFaceRight = false;
    m_nSlot = 0;
    // init resets facing, slot and waypoints, so the layer must set these after create, not
    // before.
    ResetPos();
    InitCard();
    return true;
}

void TourCard::ResetPos()
{
    m_obHome = m_obPath1 = m_obPath2 = m_obPath3 = GXPoint(0, 0);
}

void TourCard::InitCard()
{
    m_pBase = SpriteOrEmpty("tour_card_base.png");
    addChild(m_pBase, 0);
    m_pOutline = SpriteOrEmpty("tour_card_outline.png");
    addChild(m_pOutline, 2);
    // The outline's size becomes the card's content size, and every part is placed around the
    // node's origin with it, so the card is centred on its position.
    const GXSize size = m_pOutline->getContentSize();
    setContentSize(size);
    InitPortrait(size.width, size.height);

    m_pScoreLabel = GXLabelTTF::create("-", "brimvale.ttf", 100);
    m_pScoreLabel->setColor(_gxColor3B{255, 255, 255});
    m_pScoreLabel->setPosition(GXPoint(size.width / 2 - 70, size.height / 2 - 60));
    m_pScoreLabel->setAnchorPoint(GXPoint(0.5f, 0.5f));
    addChild(m_pScoreLabel, 3);

    if (m_bIsPlayer) {
        m_pBadge = SpriteOrEmpty("tour_card_player.png");
        m_pBadge->setAnchorPoint(GXPoint(0.5f, 1.0f));
        // With a top-centre anchor the badge hangs from 10.7 points below the top edge, its left
        // side 17 points in from the card's left edge.
        m_pBadge->setPosition(
            GXPoint(-size.width / 2 + m_pBadge->getContentSize().width / 2 + 17, size.height / 2 - 10.7f));
        addChild(m_pBadge, 4);
    }
}

void TourCard::InitPortrait(float width, float height)
{
    const char letter = m_pInfo->m_cCharLetter;
    const int character = m_pInfo->m_nCharIndex;
    std::string file;
    // With a random character the player's card shows the random portrait, whatever m_nCharIndex
    // holds.
    if (m_bIsPlayer && m_pGameInfo->m_bRandomCharacter) {
        file = "ch_random.png";
    } else if (character == 9 || character == 15) {
        file = GXString::createWithFormat("UI/brimvale_versus/ch_%c.png", letter)->getCString();
    } else {
        file =
            GXString::createWithFormat("UI/brimvale_versus/ch_%c_%d.png", letter, m_pInfo->m_nSetLevel)->getCString();
    }
    m_pPortrait = GXSprite::create(file.c_str());
    if (!m_pPortrait) {
        // A dress without its own portrait shows the character's plain one,
        // as the versus screen does.
        m_pPortrait =
            GXSprite::create(GXString::createWithFormat("UI/brimvale_versus/ch_%c.png", letter)->getCString());
    }
    const GXSize picture = m_pPortrait ? m_pPortrait->getContentSize() : GXSize(0, 0);
    // A missing sprite or an empty texture leaves the card without a portrait; Tint and
    // FightAction skip a null m_pPortrait.
    if (picture.width <= 0 || picture.height <= 0) {
        gxLog("The card of %s has no portrait (%s)", m_pInfo->m_szName, file.c_str());
        m_pPortrait = nullptr;
        return;
    }
    // Fits the picture by its tighter axis but never enlarges it: a 600x400 picture in a 300x400
    // card gets min(0.5, 1) = 0.5, while a 200x200 one would get 1.5 and is held at 0.9.
    float scale = std::min(width / picture.width, height / picture.height);
    if (scale > 1.0f) {
        scale = 0.9f;
    }
    m_pPortrait->setAnchorPoint(GXPoint(0, 0));
    m_pPortrait->setPosition(GXPoint(-width / 2, -height / 2));
    m_pPortrait->setScale(scale);
    addChild(m_pPortrait, 1);
}

void TourCard::FaceLeft()
{
    m_bFaceRight = false;
    // Mirroring takes the Y scale's magnitude, so setScale must already have been called;
    // InitCards does that first.
    setScaleX(-getScaleY());
    FlipWords(true);
}

void TourCard::FlipWords(bool flipped)
{
    m_pScoreLabel->setFlipX(flipped);
    if (m_pBadge) {
        m_pBadge->setFlipX(flipped);
    }
}

bool TourCard::InBracket() const
{
    return m_pGameInfo->m_nTourState <= 8;
}

// In the bracket the card with the higher entrant number takes the left side, and equal numbers
// also go left; otherwise a card facing right fights on the left.
bool TourCard::FightsOnLeft() const
{
    if (InBracket() && m_pOpponent) {
        return m_pOpponent->m_nEntrant <= m_nEntrant;
    }
    return m_bFaceRight;
}

void TourCard::MakeBracketPos(bool initial)
{
    ResetPos();
    // sx points toward the screen's middle: right for the left column, left for the mirrored right
    // column. sy sends even slots down and odd slots up, toward their partner.
    const float sx = m_bFaceRight ? 1.0f : -1.0f;
    float sy = m_nSlot % 2 == 0 ? -1.0f : 1.0f;
    const int slot = std::clamp(m_nSlot, 0, 7);
    if (!m_pGameInfo->m_bTourAlive[m_nEntrant]) {
        SetLoseColor(false);
    }
    switch (m_nResult) {
    // Quarter-final walk: out along the row, vertically to the pair's midpoint, then in to the
    // semi spot. Slot 0 goes (80,550) → (220,550) → (220,475) → (330,475), which is kSemiSpots[0];
    // slot 5, facing left, goes (880,400) → (740,400) → (740,475) → (630,475).
    case 0:
    case 8:
        m_obHome = kQuarterSpots[slot];
        setPosition(m_obHome);
        m_obPath1 = m_obHome + GXPoint(140 * sx, 0);
        m_obPath2 = m_obPath1 + GXPoint(0, 75 * sy);
        m_obPath3 = m_obPath2 + GXPoint(110 * sx, 0);
        break;
    case 4:
        if (initial) {
            // On the first layout the semi card turns by whether its spot lies above the window
            // centre; later it turns by entrant order and starts from where its walk left it. Slot
            // 0 at (330,475) with sy −1 goes to (330,320), then (400,320), which is kFinalRight.
            sy = kSemiSpots[slot].y <= m_pGameInfo->m_obWinCenter.y ? 1.0f : -1.0f;
            m_obHome = kSemiSpots[slot];
            setPosition(m_obHome);
        } else {
            sy = m_pOpponent && m_nEntrant < m_pOpponent->m_nEntrant ? -1.0f : 1.0f;
            m_obHome = getPosition();
        }
        m_obPath1 = m_obHome + GXPoint(0, 155 * sy);
        m_obPath3 = m_obPath1 + GXPoint(70 * sx, 0);
        break;
    // With result 3 the card stays put: its only waypoint is its home.
    case 3:
        m_obHome = initial ? kSemiSpots[slot] : getPosition();
        setPosition(m_obHome);
        m_obPath3 = m_obHome;
        break;
    case 1:
    case 2:
        // Except on the first layout the card is not moved here; MoveBack later walks it to this
        // spot.
        m_obHome = m_bFaceRight ? kFinalRight : kFinalLeft;
        if (initial) {
            setPosition(m_obHome);
        }
        m_obPath3 = m_obHome;
        break;
    default:
        // Any other result keeps the current position as home, with no waypoints.
        m_obHome = getPosition();
        break;
    }
}

void TourCard::Tint(bool animated, float duration, int shade, int labelShade)
{
    // Each call first stops every action on these sprites, so a running tint, including
    // FightAction's red flash, is cut short and the new shade wins.
    const auto value = static_cast<std::uint8_t>(shade);
    for (GXSprite* sprite : {m_pBase, m_pPortrait, m_pOutline}) {
        if (!sprite) {
            continue;
        }
        sprite->stopAllActions();
        if (animated) {
            sprite->runAction(GXTintTo::create(duration, value, value, value));
        } else {
            sprite->setColor(_gxColor3B{value, value, value});
        }
    }
    const auto label = static_cast<std::uint8_t>(labelShade);
    m_pScoreLabel->stopAllActions();
    if (animated) {
        m_pScoreLabel->runAction(GXTintTo::create(duration, label, label, label));
    } else {
        m_pScoreLabel->setColor(_gxColor3B{label, label, label});
    }
}

void TourCard::SetLoseColor(bool animated)
{
    // Out: the sprites go dark grey at 70 and the score a lighter 150, over 0.3 s when animated.
    Tint(animated, 0.3f, 70, 150);
}

void TourCard::SetNormalColor(bool animated)
{
    Tint(animated, 0.15f, 255, 255);
}

GXFiniteTimeAction* TourCard::StepToFight(float duration, bool eased)
{
    m_pScoreLabel->setString("-");
    const bool left = FightsOnLeft();
    const GXPoint centre = m_pGameInfo->m_obWinCenter;
    const GXPoint target(centre.x + (left ? -kFightOffset : kFightOffset), centre.y);
    // A card going to the right side is about to be mirrored by the negative scale below, so its
    // words are flipped. A mirrored card going left is being unmirrored, so its words are set
    // straight. In every other case the flip is already right.
    if (m_bFaceRight && !left) {
        FlipWords(true);
    } else if (!m_bFaceRight && left) {
        FlipWords(false);
    }
    GXActionInterval* move = GXMoveTo::create(duration, target);
    // Z order 5 lifts the fighting card over the others, which sit at 3; FinishMatch restores it.
    setZOrder(5);
    // The spawn is only built here; the caller runs it.
    return GXSpawn::create(GXScaleTo::create(duration, left ? kFightScale : -kFightScale, kFightScale),
                           eased ? GXEaseSineInOut::create(move) : move, nullptr);
}

void TourCard::MoveToFight()
{
    // The card walks in over 0.3 s, pauses 0.1 s, then clashes.
    runAction(GXSequence::create(StepToFight(0.3f, true), GXDelayTime::create(0.1f), call(this, &TourCard::FightAction),
                                 nullptr));
    // Out cards fight in normal colours; the tints run on the children and leave the card's own
    // movement running.
    SetNormalColor(true);
}

void TourCard::FightAction()
{
    // d is +1 on the left side and −1 on the right. It follows the same rules as FightsOnLeft, so
    // the lunge always points at the opponent.
    float d = m_bFaceRight ? 1.0f : -1.0f;
    if (InBracket() && m_pOpponent) {
        d = m_nEntrant < m_pOpponent->m_nEntrant ? -1.0f : 1.0f;
    }
    // The card backs off 100, lunges 140 and settles back 40, ending where it started; the swing
    // of +15, −30 and +15 degrees also nets zero.
    runAction(GXSpawn::create(
        GXSequence::create(GXMoveBy::create(0.1f, GXPoint(-100 * d, 0)), GXMoveBy::create(0.1f, GXPoint(140 * d, 0)),
                           GXMoveBy::create(0.2f, GXPoint(-40 * d, 0)), nullptr),
        GXSequence::create(GXDelayTime::create(0.15f), GXRotateBy::create(0.1f, 15 * d),
                           GXRotateBy::create(0.05f, -30 * d), GXRotateBy::create(0.05f, 15 * d), nullptr),
        nullptr));
    // Every part flashes red 0.1 s in, as the lunge starts, and returns to white.
    for (GXNode* part : {static_cast<GXNode*>(m_pBase), static_cast<GXNode*>(m_pPortrait),
                         static_cast<GXNode*>(m_pOutline), static_cast<GXNode*>(m_pScoreLabel)}) {
        if (part) {
            part->runAction(GXSequence::create(GXDelayTime::create(0.1f), GXTintTo::create(0.1f, 255, 0, 0),
                                               GXTintTo::create(0.1f, 255, 255, 255), nullptr));
        }
    }
}

void TourCard::SetFightPos()
{
    // Puts the card at its clash spot almost at once, with no easing and no clash.
    runAction(StepToFight(0.01f, false));
}

void TourCard::MoveBack()
{
    if (InBracket()) {
        runAction(GXSequence::create(GXDelayTime::create(0.2f), call(this, &TourCard::ResetLabelFlip), nullptr));
    }
    GXArray* walk = GXArray::create();
    walk->addObject(GXEaseSineInOut::create(GXMoveTo::create(0.25f, m_obHome)));
    // A card whose opponent has a lower result does not walk on. The walk along the bracket lines
    // is only for the other card, and only in the bracket.
    const bool loser = m_pOpponent && m_pOpponent->m_nResult < m_nResult;
    if (m_pOpponent && !loser && InBracket()) {
        // path2 is taken only after path1, but path3 may be taken alone, as for results 3, 1 and
        // 2.
        if (isSet(m_obPath1)) {
            walk->addObject(GXMoveTo::create(0.25f, m_obPath1));
            if (isSet(m_obPath2)) {
                walk->addObject(GXMoveTo::create(0.25f, m_obPath2));
            }
        }
        if (isSet(m_obPath3)) {
            walk->addObject(GXMoveTo::create(0.25f, m_obPath3));
        }
    }
    const float side = m_bFaceRight ? 1.0f : -1.0f;
    // The scale returns to the card's base scale, signed by facing, in 0.25 s. The spawn lasts as
    // long as the walk, up to 1 s, so FinishMatch follows the last step.
    runAction(GXSequence::create(
        GXSpawn::create(GXScaleTo::create(0.25f, m_fBaseScale * side, m_fBaseScale), GXSequence::create(walk), nullptr),
        GXCallFunc::create(this, static_cast<GXCallFuncSelector>(&TourCard::FinishMatch)), nullptr));
}

void TourCard::ResetLabelFlip()
{
    FlipWords(!m_bFaceRight);
}

void TourCard::FinishMatch()
{
    setZOrder(3);
    // Setting the slot's m_nTourFirst entry to 0 marks its match as done for the layer's pairing;
    // the clamp keeps the index within 0 to 7.
    m_pGameInfo->m_nTourFirst[std::clamp(m_nSlot, 0, 7)] = 0;
}

void TourCard::MoveIn()
{
    runAction(GXEaseSineInOut::create(GXMoveTo::create(0.3f, m_obHome)));
}

void TourCard::MoveOut(bool animated)
{
    // Slots 0 to 3 leave 960 points to the left and 4 to 7 to the right. The target is measured
    // from home, so MoveIn brings the card back. The unanimated form only places the card and does
    // not rotate it.
    const float direction = m_nSlot < 4 ? -1.0f : 1.0f;
    const GXPoint target = m_obHome + GXPoint(960 * direction, 0);
    if (!animated) {
        setPosition(target);
        return;
    }
    runAction(GXSpawn::create(GXEaseSineInOut::create(GXMoveTo::create(0.3f, target)),
                              GXRotateTo::create(0.13f, 180 * direction), nullptr));
}
