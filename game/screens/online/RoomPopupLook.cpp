/*
 * Builds the room screens' look: a dimmed panel with its detail sprite, labels in the game's font,
 * and word buttons made of a normal plate and a pressed one. PresentRoomPopup and PresentRoomAlert
 * add a pop-up or a message box to the running scene under a fixed tag, first removing whatever
 * held that tag, so only one of each stands at a time. Under autoplay, an alert accepts itself
 * after a short delay.
 */
#include "game/screens/online/RoomPopupLook.h"

#include <algorithm>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXSequence.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/online/platform/RoomAutoplay.h"
#include "game/screens/MessageBox.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/KZUtils.h"

namespace {

// One above kRoomPopupZ, so an alert stands over a room pop-up.
constexpr int kRoomAlertZ = 46;
// Every alert shares this tag, so a new question replaces an older one still open.
constexpr int kRoomAlertTag = 6401;
// An autoplayed alert is answered after the player could have read it.
constexpr float kAutoplayAnswerSeconds = 0.5f;

// Three buttons side by side fit the panel's width.
constexpr float kButtonWidth = 180;
constexpr float kButtonHeight = 56;

// Above the screens and their own pop-ups, as the system's screens stood.
constexpr int kRoomPopupZ = 45;

gx::GXNode* ButtonPlate(const char* text, gx::_gxColor4B colour)
{
    gx::GXLabelTTF* label = gx::GXLabelTTF::create(text, GetFontName()->getCString(), 24);
    label->setColor(gx::_gxColor3B{255, 255, 255});
    // A long text widens its plate rather than running over its ends.
    const float width = std::max(kButtonWidth, label->getContentSize().width + 24);
    gx::GXLayerColor* plate = gx::GXLayerColor::create(colour);
    plate->setContentSize(gx::GXSize(width, kButtonHeight));
    // Makes the plate's anchor point count when it is positioned, so menu layout places it the way
    // it places sprites.
    plate->ignoreAnchorPointForPosition(false);
    label->setPosition(gx::GXPoint(width / 2, kButtonHeight / 2));
    plate->addChild(label);
    return plate;
}

}  // namespace

gx::GXSprite* AddRoomPanel(gx::GXLayer* popup)
{
    // Added before the panel, so it lies underneath the panel at z 1 and dims the screen behind.
    AddDimmer(popup, 150);
    const gx::GXSize size = popup->getContentSize();
    gx::GXSprite* panel = SpriteOrEmpty("pu_bar.png");
    panel->setPosition(gx::GXPoint(size.width / 2, size.height / 2));
    popup->addChild(panel, 1);
    gx::GXSprite* detail = SpriteOrEmpty("pu_det.png");
    const gx::GXSize area = panel->getContentSize();
    // Centred in the panel's own coordinates, at z 0 so that labels at z 14 draw over it.
    detail->setPosition(gx::GXPoint(area.width / 2, area.height / 2));
    panel->addChild(detail, 0);
    return panel;
}

gx::GXLabelTTF* AddRoomLabel(gx::GXSprite* panel, const char* text, float size, gx::GXPoint at, gx::_gxColor3B colour)
{
    gx::GXLabelTTF* label = gx::GXLabelTTF::create(text, GetFontName()->getCString(), size);
    label->setColor(colour);
    label->setPosition(at);
    panel->addChild(label, 14);
    return label;
}

gx::GXMenuItemSprite* MakeRoomButton(const char* text, gx::GXObject* target, gx::GXMenuHandler handler)
{
    // Both plates carry the same text and so have the same width; only the colour changes when the
    // button is pressed.
    return gx::GXMenuItemSprite::create(ButtonPlate(text, gx::_gxColor4B{214, 120, 48, 255}),
                                        ButtonPlate(text, gx::_gxColor4B{150, 84, 34, 255}), target, handler);
}

void PresentRoomPopup(gx::GXLayer* popup, int tag)
{
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        gx::gxLogDetail("No screen runs: the room screen is not shown");
        return;
    }
    // Any earlier pop-up with this tag is removed first, so presenting twice never stacks two
    // copies.
    if (gx::GXNode* old = scene->getChildByTag(tag)) {
        old->removeFromParentAndCleanup(true);
    }
    scene->addChild(popup, kRoomPopupZ, tag);
}

MessageBox* PresentRoomAlert(const char* title, const std::string& text, gx::GXFiniteTimeAction* accept,
                             gx::GXFiniteTimeAction* cancel)
{
    MessageBox* box = MessageBox::create(accept, cancel, title, text.c_str(), 0, nullptr);
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    // A box that could not be made and a missing scene both give null, which callers must check
    // before they use the result.
    if (!box || !scene) {
        gx::gxLogDetail("No screen runs: the question \"%s\" is not asked", title);
        return nullptr;
    }
    if (gx::GXNode* old = scene->getChildByTag(kRoomAlertTag)) {
        old->removeFromParentAndCleanup(true);
    }
    scene->addChild(box, kRoomAlertZ, kRoomAlertTag);
    box->MakeInitialPos();
    if (RoomAutoplay::shared().isOn()) {
        // After kAutoplayAnswerSeconds, the box's own MenuCallback runs with the accept item, just
        // as a press on that button would.
        box->runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(kAutoplayAnswerSeconds),
            gx::GXCallFuncO::create(box, static_cast<gx::GXCallFuncOSelector>(&MessageBox::MenuCallback),
                                    box->getAcceptItem()),
            nullptr));
    }
    return box;
}
