/*
 * Runs the circular character strip: kEntries KZSelectNodes laid out around the strip's origin,
 * with kVisible of them shown at a time. A drag moves the shown entries. The entry whose widened
 * rect covers the centre marker becomes selected, enlarged and lit, and the window is re-laid
 * around it while the others shrink and darken. On release the entries snap onto the marker, and
 * 0.18 s later SnapFinished commits the choice to the parent KZSelectLayer and sets its ready and
 * equip buttons. s_nLastCharacter, shared by all strips, picks the first centre.
 */
#include "game/screens/KZSelectScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/KZSelectNode.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

// m_fLastTouchX holds this value while no touch is in progress; any other value makes gxTouchBegan
// refuse a second touch.
const float kNoTouch = -100;
// This is the largest step per move event: a finger that jumps 25 units moves the entries only 10.
const float kMoveLimit = 10;
// Each entry's capture rect is widened by this amount on both sides.
const float kCaptureMargin = 30;

bool wearsNothing(int character)
{
    return character == 9 || character == 15;
}

// The entry's selected look, replayed on the anchor above it.
gx::GXSequence* bounce(bool animate)
{
    // Scales to 1.2, then 0.9, then back to 1.0 over 0.18 s; without animation the steps are
    // instant except for a last 0.01 s.
    return gx::GXSequence::create(gx::GXScaleTo::create(animate ? 0.1f : 0, 1.2f),
                                  gx::GXScaleTo::create(animate ? 0.05f : 0, 0.9f),
                                  gx::GXScaleTo::create(animate ? 0.03f : 0.01f, 1.0f), nullptr);
}

}  // namespace

// Static, so the last committed unlocked character outlives the strip and centres the next one.
int KZSelectScroll::s_nLastCharacter = 0;

KZSelectScroll* KZSelectScroll::create()
{
    return gx::gxCreate<KZSelectScroll>([](KZSelectScroll* scroll) { return scroll->init(); });
}

KZSelectScroll::~KZSelectScroll()
{
    if (m_pNamePlate) {
        m_pNamePlate->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool KZSelectScroll::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pUserInfo = KZUserInfo::sharedInstance();
    if (!m_pGameInfo || !m_pUserInfo) {
        return false;
    }
    // -1 means nothing is selected or committed yet, so the first PlaceNodes always selects an
    // entry.
    m_nSelected = -1;
    m_nCommitted = -1;
    m_bIdle = true;
    m_fLastTouchX = kNoTouch;
    m_bFirstSelection = true;
    m_bEnabled = false;
    // Registered at once rather than when it starts running, so that the
    // screen's widgets, which register when they start running, come first.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    m_bRegistered = true;
    // The order matters: initBack sets the content size that MakeNodes and MakeArrows divide. The
    // name plate must also exist before MakeNodes, whose PlaceNodes selects an entry and updates
    // the plate.
    initBack();
    MakeNamePlate();
    MakeNodes();
    MakeArrows();
    return true;
}

void KZSelectScroll::StopTouches()
{
    if (m_bRegistered) {
        m_bRegistered = false;
        gx::GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    }
}

KZSelectLayer* KZSelectScroll::selectLayer()
{
    return dynamic_cast<KZSelectLayer*>(getParent());
}

void KZSelectScroll::initBack()
{
    m_pFrame = SpriteOrEmpty("SelectScrollFrame.png");
    m_pFrame->setVisible(false);
    addChild(m_pFrame, 0);
    setContentSize(m_pFrame->getContentSize());
    // The strip is laid out around its origin, the centre of the screen's
    // selection window.
    setAnchorPoint(gx::GXPoint(0, 0));
    const float height = getContentSize().height;
    m_pAnchor = SpriteOrEmpty("SelectAnchor.png");
    // The anchor sits just above the strip's top edge, centred over the selection.
    m_pAnchor->setPosition(gx::GXPoint(0, height / 2 + m_pAnchor->getContentSize().height / 2));
    addChild(m_pAnchor, 47);
    m_pCentreMarker = gx::GXNode::create();
    // Left at the origin, this marker is the selection point that gxTouchMoved and gxTouchEnded
    // measure entries against.
    addChild(m_pCentreMarker, 3);
}

void KZSelectScroll::MakeNamePlate()
{
    m_pNamePlate = SpriteOrEmpty("ma_ch_name.png");
    m_pNamePlate->setPosition(gx::GXPoint(170, 90));
    addChild(m_pNamePlate, 14);
    m_pNameLabel = gx::GXLabelTTF::create("", "brimvale.ttf", 45);
    m_pNameLabel->setColor(gx::_gxColor3B{89, 51, 29});
    const gx::GXSize plate = m_pNamePlate->getContentSize();
    m_pNameLabel->setPosition(gx::GXPoint(plate.width / 2, plate.height / 2));
    m_pNamePlate->addChild(m_pNameLabel);
}

void KZSelectScroll::MakeNodes()
{
    const gx::GXSize size = getContentSize();
    // Each entry is one kVisible-th of the strip wide: a 600-wide strip with kVisible 5 gives 120.
    const gx::GXSize entrySize(size.width / kVisible, size.height);
    for (int i = 0; i < kEntries; ++i) {
        m_pEntries[i] = KZSelectNode::create(entrySize, i == kRandomEntry ? KZSelectNode::kRandomIndex : i);
        addChild(m_pEntries[i], 5);
        m_pEntries[i]->setScale(0.5f);
        // All entries start small and black; the PlaceNodes call below lights and enlarges the
        // centred one without animation.
        m_pEntries[i]->getPortrait()->setColor(gx::_gxColor3B{0, 0, 0});
    }
    PlaceNodes(static_cast<short>(s_nLastCharacter), 0, false);
}

void KZSelectScroll::MakeArrows()
{
    const float width = getContentSize().width;
    for (int i = 0; i < 2; ++i) {
        m_pArrows[i] = SpriteOrEmpty("cm_arrow.png");
        m_pArrows[i]->setPosition(gx::GXPoint((i == 0 ? -1 : 1) * width / 2.27f, 0));
        m_pArrows[i]->setRotation(i == 0 ? 0 : 180);
        m_pArrows[i]->setScale(0.77f);
        addChild(m_pArrows[i], 14);
    }
}

KZSelectNode* KZSelectScroll::GetCircularNode(int centre, int offset)
{
    // Wraps once: with 20 entries, centre 1 and offset -3 give 18, and centre 18 and offset 4 give
    // 2. An offset beyond one full turn gives null.
    int index = centre + offset;
    if (index < 0) {
        index += kEntries;
    } else if (index >= kEntries) {
        index -= kEntries;
    }
    return index >= 0 && index < kEntries ? m_pEntries[index] : nullptr;
}

void KZSelectScroll::PlaceNodes(short centre, float offset, bool animate)
{
    for (KZSelectNode* entry : m_pEntries) {
        entry->setShown(false);
    }
    // Shown entries sit at multiples of the entry width plus offset: with kVisible 5, offsets -2
    // to 2 place them at -2w to 2w.
    const int half = kVisible / 2;
    for (int j = -half; j <= half; ++j) {
        KZSelectNode* entry = GetCircularNode(centre, j);
        if (!entry) {
            continue;
        }
        entry->setShown(true);
        entry->setPosition(gx::GXPoint(static_cast<float>(j) * entry->getContentSize().width + offset, 0));
        // The centre is restyled here only when it is the remembered character, as on the first
        // layout; during a drag, gxTouchMoved selects the new centre itself.
        if (j == 0 && centre == s_nLastCharacter) {
            MakeSelectNode(entry, centre, animate);
        } else if (j != 0) {
            MakeOtherNode(entry, j, animate);
        }
    }
    for (KZSelectNode* entry : m_pEntries) {
        if (entry->isShown()) {
            entry->setVisible(true);
        } else {
            // Entries outside the window are not hidden; they are parked two entry widths beyond
            // -winCenter.x, to the left of the window.
            entry->setPosition(
                gx::GXPoint(-m_pGameInfo->m_obWinCenter.x - 2 * entry->getContentSize().width, entry->getPositionY()));
        }
    }
}

void KZSelectScroll::MakeSelectNode(KZSelectNode* entry, int index, bool animate)
{
    // Reselecting the current entry does nothing, so a drag does not replay the bounce or the
    // sound.
    if (index == m_nSelected) {
        return;
    }
    reorderChild(entry, 5);
    entry->stopAllActions();
    entry->getPortrait()->stopAllActions();
    entry->runAction(bounce(animate));
    KZMonsterInfo* record = entry->getRecord();
    const bool locked = record && !record->m_bUnlocked;
    // Locked entries stay grey at 70 and start the lock wiggle; unlocked ones are lit to 250.
    const uint8_t grey = locked ? 70 : 250;
    if (locked) {
        entry->RunUnlockAction();
    }
    entry->getPortrait()->runAction(gx::GXTintTo::create(animate ? 0.1f : 0, grey, grey, grey));
    m_nSelected = index;
    UpdateNamePlate();
    m_pAnchor->stopAllActions();
    m_pAnchor->runAction(bounce(animate));
    // The first selection, made during setup, plays no sound.
    if (!m_bFirstSelection) {
        HC::PlaySound("ScrollMove.mp3");
    }
    m_bFirstSelection = false;
}

void KZSelectScroll::MakeOtherNode(KZSelectNode* entry, int, bool animate)
{
    // An entry that is already off the selected z order and still running actions is left alone,
    // so repeated move events do not restart its shrink.
    if (entry->getZOrder() != 5 && entry->numberOfRunningActions() != 0) {
        return;
    }
    reorderChild(entry, 3);
    entry->stopAllActions();
    entry->getPortrait()->stopAllActions();
    entry->runAction(gx::GXScaleTo::create(animate ? 0.2f : 0, 0.5f));
    entry->getPortrait()->runAction(gx::GXTintTo::create(animate ? 0.2f : 0, 70, 70, 70));
    entry->StopUnlockAction();
}

void KZSelectScroll::UpdateNamePlate()
{
    m_pNamePlate->stopAllActions();
    m_pNameLabel->stopAllActions();
    // A selection outside the character range fades the plate and label out over 0.2 s instead of
    // showing a name.
    if (m_nSelected < 0 || m_nSelected >= KZMonStd::kCharacterCount) {
        m_pNamePlate->runAction(gx::GXFadeTo::create(0.2f, 0));
        m_pNameLabel->runAction(gx::GXFadeTo::create(0.2f, 0));
        return;
    }
    m_pNamePlate->runAction(gx::GXSpawn::create(
        gx::GXSequence::create(gx::GXScaleTo::create(0.05f, 1.1f, 0.9f), gx::GXScaleTo::create(0.05f, 0.9f, 1.1f),
                               gx::GXScaleTo::create(0.03f, 1.0f, 1.0f), nullptr),
        gx::GXFadeTo::create(0.2f, 255), nullptr));
    m_pNameLabel->runAction(gx::GXFadeTo::create(0.2f, 255));
    if (KZMonsterInfo* record = m_pUserInfo->GetMonsterInfo(static_cast<short>(m_nSelected))) {
        m_pNameLabel->setString(record->m_szName);
    }
}

void KZSelectScroll::HideControls(bool hide)
{
    for (gx::GXSprite* arrow : m_pArrows) {
        arrow->setVisible(!hide);
    }
    m_pNamePlate->setVisible(!hide);
}

void KZSelectScroll::RaiseOverPreview()
{
    KZSelectLayer* layer = selectLayer();
    if (!layer) {
        return;
    }
    // Putting the preview at 13 and the strip at 14 places the strip, and the unlock box it opens,
    // over the preview; UnlockFinished swaps them back.
    if (gx::extension::GXArmature* preview = layer->getPreview(); preview && preview->getParent() == layer) {
        layer->reorderChild(preview, 13);
    }
    layer->reorderChild(this, 14);
}

void KZSelectScroll::UnlockFinished(bool unlocked)
{
    KZSelectLayer* layer = selectLayer();
    gx::extension::GXArmature* preview = layer ? layer->getPreview() : nullptr;
    if (layer) {
        if (preview && preview->getParent() == layer) {
            layer->reorderChild(preview, 14);
        }
        layer->reorderChild(this, 13);
    }
    // When cancelled or out of range, only the z order is restored.
    if (m_nSelected < 0 || m_nSelected >= KZMonStd::kCharacterCount || !unlocked) {
        return;
    }
    KZSelectNode* entry = m_pEntries[m_nSelected];
    // The portrait and preview fade from their locked tint to full light, and the try-out mark and
    // any try-out state for this character are cleared.
    entry->getPortrait()->runAction(gx::GXTintTo::create(0.2f, 250, 250, 250));
    if (preview) {
        preview->runAction(gx::GXTintTo::create(0.2f, 250, 250, 250));
    }
    if (entry->getTryOutMark()) {
        entry->getTryOutMark()->setVisible(false);
    }
    if (m_pGameInfo->IsTryOutChar(m_nSelected)) {
        m_pGameInfo->m_bTryOut = false;
        m_pGameInfo->m_nTryOutChar = 0;
    }
    if (layer) {
        layer->EquipButtonEnable(!wearsNothing(m_nSelected));
        layer->ReadyButtonEnable(true);
        layer->CharUnlocked();
    }
}

void KZSelectScroll::SnapFinished()
{
    // Snapping back onto the committed entry only re-enables touches.
    if (m_nCommitted == m_nSelected) {
        m_bEnabled = true;
        return;
    }
    KZSelectLayer* layer = selectLayer();
    if (!layer || m_nSelected < 0) {
        m_bEnabled = true;
        return;
    }
    m_bEnabled = false;
    KZSelectNode* entry = m_pEntries[m_nSelected];
    KZMonsterInfo* record = entry->getRecord();
    layer->SelectCharacterComplete(record);
    m_nCommitted = m_nSelected;
    bool equipment = false;
    if (!record) {
        layer->ReadyButtonEnable(false);
    } else {
        equipment = record->m_bUnlocked;
        // The ready button is off without a record, on for a try-out character even while locked,
        // and otherwise on only when unlocked; only an unlocked, non-try-out choice is remembered
        // in s_nLastCharacter. The equip button needs an unlocked character that is not one that
        // wears nothing.
        if (m_pGameInfo->IsTryOutChar(record->m_nCharIndex)) {
            layer->ReadyButtonEnable(true);
        } else {
            if (record->m_bUnlocked) {
                s_nLastCharacter = m_nSelected;
            }
            layer->ReadyButtonEnable(record->m_bUnlocked);
        }
        if (wearsNothing(record->m_nCharIndex)) {
            equipment = false;
        }
    }
    layer->EquipButtonEnable(equipment);
    m_bEnabled = true;
}

gx::GXPoint KZSelectScroll::locationInGLFromTouch(gx::GXTouch* touch)
{
    return gx::GXDirector::sharedDirector()->convertToGL(touch->getLocationInView());
}

gx::GXPoint KZSelectScroll::designPoint(gx::GXTouch* touch)
{
    const gx::GXPoint point = locationInGLFromTouch(touch);
    // GL coordinates are divided by the screen scale: x 960 at m_fScaleX 2 gives 480.
    return gx::GXPoint(point.x / m_pGameInfo->m_fScaleX, point.y / m_pGameInfo->m_fScaleY);
}

bool KZSelectScroll::gxTouchBegan(gx::GXTouch* touch, gx::GXEvent*)
{
    // Returning true claims the touch; the delegate swallows it, so the widgets below do not see
    // it.
    if (!m_bEnabled || m_fLastTouchX != kNoTouch) {
        return false;
    }
    m_fLastTouchX = designPoint(touch).x;
    m_bIdle = false;
    return true;
}

void KZSelectScroll::gxTouchMoved(gx::GXTouch* touch, gx::GXEvent*)
{
    if (!m_bEnabled) {
        return;
    }
    const gx::GXPoint point = designPoint(touch);
    // The difference is clamped, but the last x still moves to the finger, so the excess is
    // dropped rather than carried over.
    const float delta = std::max(-kMoveLimit, std::min(kMoveLimit, point.x - m_fLastTouchX));
    const gx::GXPoint centre = m_pCentreMarker->getPosition();
    bool changed = false;
    for (int i = 0; i < kEntries; ++i) {
        KZSelectNode* entry = m_pEntries[i];
        if (!entry->isShown()) {
            continue;
        }
        entry->setPositionX(entry->getPositionX() + delta);
        const gx::GXSize size = entry->getContentSize();
        // A 120-wide entry at x 100 captures the marker for x from 10 to 190.
        const gx::GXRect capture(entry->getPositionX() - size.width / 2 - kCaptureMargin,
                                 entry->getPositionY() - size.height / 2, size.width + 2 * kCaptureMargin, size.height);
        if (capture.containsPoint(centre)) {
            if (i != m_nSelected) {
                MakeSelectNode(entry, i, true);
                // A new selection re-lays the window around it at offset 0, snapping the shown
                // entries onto the grid.
                PlaceNodes(static_cast<short>(i), 0, true);
                changed = true;
            }
        } else {
            MakeOtherNode(entry, i, true);
        }
    }
    if (changed && m_nSelected >= 0) {
        PlaceNodes(static_cast<short>(m_nSelected), 0, true);
    }
    m_fLastTouchX = point.x;
}

void KZSelectScroll::gxTouchEnded(gx::GXTouch*, gx::GXEvent*)
{
    if (m_bEnabled && m_nSelected >= 0 && m_nSelected < kEntries) {
        // d is the gap from the selected entry to the marker, and every shown entry moves by d
        // with an overshoot: with d = -20, an entry at x goes to x-10, then x-25, then x-20 over
        // 0.175 s.
        const float d = m_pCentreMarker->getPositionX() - m_pEntries[m_nSelected]->getPositionX();
        for (KZSelectNode* entry : m_pEntries) {
            if (!entry->isShown()) {
                continue;
            }
            const float y = entry->getPositionY();
            const float target = entry->getPositionX() + d;
            entry->runAction(
                gx::GXSequence::create(gx::GXMoveTo::create(0.1f, gx::GXPoint(target + std::fabs(d) / 2, y)),
                                       gx::GXMoveTo::create(0.05f, gx::GXPoint(target - std::fabs(d) / 4, y)),
                                       gx::GXMoveTo::create(0.025f, gx::GXPoint(target, y)), nullptr));
        }
        // Touches stay off until SnapFinished runs after 0.18 s, just after the snap ends.
        m_bEnabled = false;
        runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(0.18f),
            gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZSelectScroll::SnapFinished)), nullptr));
    }
    m_fLastTouchX = kNoTouch;
    m_bIdle = true;
}

void KZSelectScroll::gxTouchCancelled(gx::GXTouch*, gx::GXEvent*)
{
    // A cancel resets the touch without snapping or committing, so the entries stay where the drag
    // left them.
    m_fLastTouchX = kNoTouch;
    m_bIdle = true;
}
