/*
 * Shows the six modes as a vertical ring of sprites: PlaceNodes sets the chosen centre at height 0
 * and its two wrap-around neighbours one sprite-height above and below, and hides the other three.
 * Each frame update skews and squashes each visible sprite by its distance from 0. A drag shifts
 * all six sprites, and whichever sprite covers the fixed marker point becomes the selection, so
 * the ring is placed again around it. Release snaps the selection back to 0. A quick tap on an
 * unchanged selection bounces it and then hands its index to the parent menu. init must set the
 * selection state before MakeNodes, which already selects through PlaceNodes.
 */
#include "game/screens/MainScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

// Indexed by mode. The index a tap chooses is the one ModeChosen stores in s_nLastMode and passes
// to the menu.
const char* const kModeImages[MainScroll::kModes] = {"ma_st_arca_bns.png", "ma_st_surv_bns.png", "ma_st_mult_bns.png",
                                                     "ma_st_prac_bns.png", "ma_st_tour_bns.png", "ma_st_arena_bns.png"};
// Value of m_fLastTouchY while no drag is under way. gxTouchBegan accepts only points from y 100
// up, so a starting touch never equals it.
const float kNoTouch = -100;
// A release counts as a tap only when the time update has added up since the press is below this.
const float kTapSeconds = 2.0f;

// Clamps to [-bound, bound], assuming a non-negative bound: limit(25, 10) is 10, and limit(-3, 10)
// stays -3.
float limit(float value, float bound)
{
    return std::max(-bound, std::min(bound, value));
}

}  // namespace

// Shared by every strip. It outlives each one, so a new menu opens on the mode last started.
int MainScroll::s_nLastMode = 0;

MainScroll* MainScroll::create()
{
    return gx::gxCreate<MainScroll>([](MainScroll* scroll) { return scroll->init(); });
}

MainScroll::~MainScroll()
{
    // Cleaning up the children stops their running scale, tint and move actions together with the
    // strip.
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
}

bool MainScroll::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pUserInfo = KZUserInfo::sharedInstance();
    // -1 means no selection yet. MakeSelectNode therefore never skips the first centre PlaceNodes
    // hands it.
    m_nSelected = -1;
    m_nSelectedAtBegin = -1;
    m_fTouchTime = 0;
    // Keeps the very first selection, made during MakeNodes, silent. Later selections play the
    // scroll sound.
    m_bFirstSelection = true;
    m_fLastTouchY = kNoTouch;
    // The strip takes touches only through the explicit targeted registration below, at priority
    // 1, swallowing what it accepts.
    setTouchEnabled(false);
    // Behind the menu layer, which answers first wherever both would (the
    // banner's corner reaches into the strip), whichever of the two was made first.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 1, true);
    // Must come first: it sets the content size, whose height MakeArrows reads.
    initBack();
    MakeNodes();
    MakeArrows();
    scheduleUpdate();
    return true;
}

void MainScroll::initBack()
{
    // Never drawn, but its size becomes the strip's content size.
    m_pFrame = SpriteOrEmpty("SelectScrollFrame.png");
    m_pFrame->setVisible(false);
    addChild(m_pFrame, 0);
    setContentSize(m_pFrame->getContentSize());
    // The menu scales the strip about the point it stands on, so that the
    // modes' right edges stay where the menu puts them.
    setAnchorPoint(gx::GXPoint(0, 0));
    // Never drawn. gxTouchMoved puts it at (-20, 0) and selects whichever mode's box contains it.
    m_pMarker = SpriteOrEmpty("Dot.png");
    m_pMarker->setVisible(false);
    addChild(m_pMarker, 17);
}

void MainScroll::MakeNodes()
{
    for (int i = 0; i < kModes; ++i) {
        m_pModes[i] = SpriteOrEmpty(kModeImages[i]);
        addChild(m_pModes[i], 5);
        // Half scale here. MakeSelectNode and MakeOtherNode then scale to 1.0 or 0.8 at once,
        // because animate is false.
        m_pModes[i]->setScale(0.5f);
        // Anchored at the right-middle, so a mode at x 0 ends at the strip's origin and its box
        // reaches leftwards.
        m_pModes[i]->setAnchorPoint(gx::GXPoint(1.0f, 0.5f));
    }
    // The centre equals s_nLastMode, so it is selected straight away without animation.
    PlaceNodes(static_cast<short>(s_nLastMode), 0, false);
}

void MainScroll::MakeArrows()
{
    const float height = getContentSize().height;
    for (int i = 0; i < 2; ++i) {
        m_pArrows[i] = SpriteOrEmpty("cm_arrow.png");
        // Both arrows sit at x -200, mirrored about 0: with a height of 254, at y 200 and y -200.
        // Z-order 14 draws them above the modes (3 and 5) and below the marker (17).
        m_pArrows[i]->setPosition(gx::GXPoint(-200, (i == 0 ? 1 : -1) * height / 1.27f));
        m_pArrows[i]->setRotation(i == 0 ? 90 : -90);
        addChild(m_pArrows[i], 14);
    }
}

gx::GXSprite* MainScroll::GetCircularNode(int centre, int offset)
{
    // Wraps only once. Centre 0 with offset -1 gives 5, and centre 5 with offset 1 gives 0. An
    // offset that stays out of range after one wrap gives nullptr.
    int index = centre + offset;
    if (index < 0) {
        index += kModes;
    } else if (index >= kModes) {
        index -= kModes;
    }
    return index >= 0 && index < kModes ? m_pModes[index] : nullptr;
}

void MainScroll::PlaceNodes(short centre, float offset, bool animate)
{
    // The sprites placed this time. With six modes the three indices are always distinct.
    gx::GXSprite* placed[3] = {};
    for (int j = -1; j <= 1; ++j) {
        gx::GXSprite* image = GetCircularNode(centre, j);
        if (!image) {
            continue;
        }
        placed[j + 1] = image;
        // Spaced by the unscaled content height: with a height of 120, the neighbours land at -120
        // and 120 plus offset.
        image->setPosition(gx::GXPoint(0, static_cast<float>(j) * image->getContentSize().height + offset));
        // Only the last-started mode is selected here. During a drag, gxTouchMoved has already
        // selected the new centre, so that branch leaves it as it is.
        if (j == 0 && centre == s_nLastMode) {
            MakeSelectNode(image, centre, animate);
        } else if (j != 0) {
            MakeOtherNode(image, j, animate);
        }
    }
    for (gx::GXSprite* mode : m_pModes) {
        // Every sprite outside the three placed ones is hidden. update and gxTouchMoved's
        // selection test skip hidden ones.
        mode->setVisible(std::find(std::begin(placed), std::end(placed), mode) != std::end(placed));
    }
}

void MainScroll::MakeSelectNode(gx::GXSprite* sprite, int index, bool animate)
{
    // Re-selecting the current selection would replay the bounce and sound, so it does nothing.
    if (index == m_nSelected) {
        return;
    }
    if (!m_bFirstSelection) {
        HC::PlaySound("ScrollMove.mp3");
    }
    // Z-order 5 marks the selection. MakeOtherNode tests it to know a sprite still has to be
    // demoted.
    reorderChild(sprite, 5);
    sprite->stopAllActions();
    // Animated, it bounces 1.2, 0.9, 1.0 over 0.18 s. Otherwise the first two steps are instant
    // and the last takes 0.01 s to reach 1.0. The tint runs beside it as a separate action.
    sprite->runAction(gx::GXSequence::create(gx::GXScaleTo::create(animate ? 0.1f : 0, 1.2f),
                                             gx::GXScaleTo::create(animate ? 0.05f : 0, 0.9f),
                                             gx::GXScaleTo::create(animate ? 0.03f : 0.01f, 1.0f), nullptr));
    sprite->runAction(gx::GXTintTo::create(animate ? 0.1f : 0, 250, 250, 250));
    m_nSelected = index;
    m_bFirstSelection = false;
}

void MainScroll::MakeOtherNode(gx::GXSprite* sprite, int, bool animate)
{
    // A sprite already demoted (z-order 3) that is still animating is left alone. This keeps each
    // move event from restarting its shrink and tint. A just-selected sprite (z-order 5) is always
    // demoted.
    if (sprite->getZOrder() != 5 && sprite->numberOfRunningActions() != 0) {
        return;
    }
    reorderChild(sprite, 3);
    sprite->stopAllActions();
    sprite->runAction(gx::GXScaleTo::create(animate ? 0.2f : 0, 0.8f));
    sprite->runAction(gx::GXTintTo::create(animate ? 0.2f : 0, 127, 127, 127));
}

void MainScroll::update(float dt)
{
    for (int i = 0; i < kModes; ++i) {
        gx::GXSprite* mode = m_pModes[i];
        if (!mode->isVisible()) {
            continue;
        }
        const float y = mode->getPositionY();
        if (i != m_nSelected) {
            // Unselected modes lean and flatten with distance: at y 120, skew is 24 and scaleY is
            // 0.76. Skew is capped at ±30.
            mode->setSkewX(limit(y / 5, 30));
            mode->setScaleY(1 - std::fabs(y) / 500);
        } else {
            // The selection leans half as much and keeps its full height.
            mode->setSkewX(limit(y / 10, 30));
            mode->setScaleY(1);
        }
    }
    // Counts from the last gxTouchBegan, which resets it to 0.
    m_fTouchTime += dt;
}

gx::GXPoint MainScroll::locationInGLFromTouch(gx::GXTouch* touch)
{
    return gx::GXDirector::sharedDirector()->convertToGL(touch->getLocationInView());
}

gx::GXPoint MainScroll::designPoint(gx::GXTouch* touch)
{
    const gx::GXPoint point = locationInGLFromTouch(touch);
    // Divides by the game's scale factors to get design units: GL (960, 640) at scale 2 becomes
    // (480, 320).
    return gx::GXPoint(point.x / m_pGameInfo->m_fScaleX, point.y / m_pGameInfo->m_fScaleY);
}

bool MainScroll::gxTouchBegan(gx::GXTouch* touch, gx::GXEvent*)
{
    // Only one drag at a time: a second finger is refused while the first is down.
    if (m_fLastTouchY != kNoTouch) {
        return false;
    }
    const gx::GXPoint point = designPoint(touch);
    const gx::GXPoint centre = m_pGameInfo->m_obWinCenter;
    // The right half of the window, 100 in from the bottom and the top: for 960x640, x 480 to 960
    // and y 100 to 540.
    const gx::GXRect area(centre.x, 100, centre.x, m_pGameInfo->m_obWinSize.height - 200);
    if (!area.containsPoint(point)) {
        return false;
    }
    m_fLastTouchY = point.y;
    // gxTouchEnded compares against this to tell a tap on the selection from a drag that changed
    // it.
    m_nSelectedAtBegin = m_nSelected;
    m_fTouchTime = 0;
    return true;
}

void MainScroll::gxTouchMoved(gx::GXTouch* touch, gx::GXEvent*)
{
    const gx::GXPoint point = designPoint(touch);
    // Each event moves the ring at most 20: a finger step of 7 moves it 14, and a step of 30 moves
    // it 20.
    const float delta = limit(point.y - m_fLastTouchY, 10) * 2;
    bool changed = false;
    for (int i = 0; i < kModes; ++i) {
        gx::GXSprite* mode = m_pModes[i];
        // All six sprites move, the hidden ones too, so their positions stay consistent until the
        // next PlaceNodes.
        mode->setPositionY(mode->getPositionY() + delta);
        m_pMarker->setPosition(gx::GXPoint(-20, 0));
        const gx::GXSize size = mode->getContentSize();
        // The box matches the right-middle anchor: x from x - width to x, and y from half a height
        // below to half above, at unscaled size.
        const gx::GXRect box(mode->getPositionX() - size.width, mode->getPositionY() - size.height / 2, size.width,
                             size.height);
        if (box.containsPoint(m_pMarker->getPosition())) {
            // A hidden sprite may pass the marker without being selected. A selected one still
            // covering the marker is left as it is.
            if (i != m_nSelected && mode->isVisible()) {
                MakeSelectNode(mode, i, true);
                changed = true;
            }
        } else {
            MakeOtherNode(mode, i, true);
        }
    }
    if (changed && m_nSelected >= 0) {
        // Re-centres the ring on the new selection at once, so it jumps to height 0.
        PlaceNodes(static_cast<short>(m_nSelected), 0, true);
        // A drag that changed the selection can no longer end as a tap.
        m_nSelectedAtBegin = -1;
    }
    m_fLastTouchY = point.y;
}

void MainScroll::gxTouchEnded(gx::GXTouch* touch, gx::GXEvent*)
{
    if (m_nSelected >= 0 && m_nSelected < kModes) {
        // d moves the selection back to 0. Every sprite moves by the same amount, so the spacing
        // is kept.
        const float d = -m_pModes[m_nSelected]->getPositionY();
        for (gx::GXSprite* mode : m_pModes) {
            const float x = mode->getPositionX();
            const float target = mode->getPositionY() + d;
            // Always overshoots upward first: with d = -30 each sprite goes to target + 15, then
            // target - 7.5, then target, over 0.175 s.
            mode->runAction(
                gx::GXSequence::create(gx::GXMoveTo::create(0.1f, gx::GXPoint(x, target + std::fabs(d) / 2)),
                                       gx::GXMoveTo::create(0.05f, gx::GXPoint(x, target - std::fabs(d) / 4)),
                                       gx::GXMoveTo::create(0.025f, gx::GXPoint(x, target)), nullptr));
        }
    }
    if (m_nSelected >= 0 && m_nSelectedAtBegin == m_nSelected && m_fTouchTime < kTapSeconds) {
        gx::GXSprite* selected = m_pModes[m_nSelected];
        // The sprite's bottom-left corner in world space, divided by the scale like designPoint,
        // so the box and the touch share design units.
        const gx::GXPoint origin = selected->convertToWorldSpace(gx::GXPoint(0, 0));
        const gx::GXSize size = selected->getContentSize();
        const gx::GXRect box(origin.x / m_pGameInfo->m_fScaleX, origin.y / m_pGameInfo->m_fScaleY, size.width,
                             size.height);
        if (box.containsPoint(designPoint(touch))) {
            // The press bounce takes 0.3 s in all. ModeChosen runs only after it ends.
            selected->runAction(gx::GXSequence::create(
                gx::GXScaleTo::create(0.1f, 0.9f), gx::GXScaleTo::create(0.1f, 1.1f), gx::GXScaleTo::create(0.1f, 1.0f),
                gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&MainScroll::ModeChosen)), nullptr));
        }
    }
    m_fLastTouchY = kNoTouch;
}

void MainScroll::gxTouchCancelled(gx::GXTouch*, gx::GXEvent*)
{
    // No snap happens here: the ring stays wherever the drag left it.
    m_fLastTouchY = kNoTouch;
}

void MainScroll::ModeChosen()
{
    HC::PlaySound("ButtonClick.mp3");
    // Kept so the next strip opens centred on this mode.
    s_nLastMode = m_nSelected;
    // Nothing starts unless the strip's parent is a KZMainLayer.
    if (auto* menu = dynamic_cast<KZMainLayer*>(getParent())) {
        menu->StartMode(menu, m_nSelected);
    }
}
