/*
 * Builds and animates the tutorial guide layer. InitBack, InitGuide and InitSkipMenu create its
 * nodes once, mostly hidden, transparent or scaled to zero; the other methods only start fade,
 * move and scale actions on those nodes. The Init methods must run first, because every later
 * method dereferences the sprites they store. Most methods call stopAllActions before starting new
 * actions, so each call replaces what that node was animating. MakeCharIn and MakeCharOut share
 * charOnScreen, which decides whether the bubble pops in again.
 */
#include <string>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TutorialMaster.h"
#include "game/screens/TutorialMessage.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

// The guide the player sees: the dark backdrop, the character with its
// speech bubble and tap mark, the "Watch Mode" label and the skip buttons.

namespace {

const char kBackdropImage[] = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/fadeout.png";
const char kEquipImage[] = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/ma_eq_bn.png";
const gx::_gxColor3B kWhite{255, 255, 255};
const gx::_gxColor3B kGrey{166, 166, 166};
const gx::_gxBlendFunc kAdditive{GL_ONE, GL_ONE};

// Returns the sprite already attached under parent, so callers set it up in place.
gx::GXSprite* addSprite(gx::GXNode* parent, const char* file, int z)
{
    gx::GXSprite* sprite = SpriteOrEmpty(file);
    parent->addChild(sprite, z);
    return sprite;
}

gx::GXActionInterval* easedMove(float seconds, gx::GXPoint to)
{
    return gx::GXEaseSineInOut::create(gx::GXMoveTo::create(seconds, to));
}

// Waits delay seconds, then fades to opacity; MakeCharIn uses it so a pose swap starts after the
// 0.3 s slide has ended.
gx::GXFiniteTimeAction* afterFade(float delay, float seconds, GLubyte opacity)
{
    return gx::GXSequence::create(gx::GXDelayTime::create(delay), gx::GXFadeTo::create(seconds, opacity), nullptr);
}

}  // namespace

void TutorialMaster::InitBack()
{
    // Z 0 keeps the backdrop under every other node here, which sit at 13 to 16; MakeDark and
    // MakeBright fade it between 0 and 200.
    backdrop = addSprite(this, kBackdropImage, 0);
    const gx::GXSize size = backdrop->getContentSize();
    backdrop->setOpacity(0);
    backdrop->setPosition(gx::GXPoint(size.width / 2, size.height / 2));
    // The layer takes the backdrop's size, so the backdrop, centred at half that size, covers the
    // layer exactly.
    setContentSize(size);
}

void TutorialMaster::InitGuide()
{
    characters[0] = addSprite(this, "howto_char_0.png", 14);
    const gx::GXSize body = characters[0]->getContentSize();
    characters[0]->setAnchorPoint(gx::GXPoint(0, 0));
    // Starts one body width left of the origin, fully off screen; MakeCharIn slides it to x = -50
    // and MakeCharOut back here.
    characters[0]->setPosition(gx::GXPoint(-body.width, 0));
    // The bubble is a child of pose 0, so it travels with that pose only; scale 0 keeps it hidden
    // until MakeCharIn pops it.
    bubble = addSprite(characters[0], "howto_text.png", 0);
    bubble->setAnchorPoint(gx::GXPoint(0, 0.1f));
    // The bubble's anchor sits at about 85% of the body width (1 / 1.17) and two thirds of its
    // height.
    bubble->setPosition(gx::GXPoint(body.width / 1.17f, body.height / 1.5f));
    bubble->setScale(0);
    for (int pose = 1; pose < 3; ++pose) {
        // Poses 1 and 2 share pose 0's z-order; MakeCharIn zeroes their opacity and fades one in
        // for watch steps or lesson 18.
        characters[pose] = addSprite(this, pose == 1 ? "howto_char_1.png" : "howto_char_2.png", 14);
        characters[pose]->setAnchorPoint(gx::GXPoint(0, 0));
        characters[pose]->setPosition(gx::GXPoint(0, 0));
    }
    const gx::GXSize box = bubble->getContentSize();
    // The text box is the bubble less 90 by 60 points; ShowBubbleText fills in the empty string.
    bubbleLabel = gx::GXLabelTTF::create("", "Helvetica", 22, gx::GXSize(box.width - 90, box.height - 60), 0, 1);
    bubbleLabel->setColor(kWhite);
    bubbleLabel->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    bubbleLabel->setPosition(gx::GXPoint(box.width / 2 + 10, box.height / 2));
    bubble->addChild(bubbleLabel, 2);

    // The top edge is the scores', the clock's and the gauges' (a label
    // there ran over the score and the pause button); right of the bubble,
    // between its tip and the jump button, the court is free in every step.
    watchLabel =
        gx::GXLabelTTF::create(LocalizedText("interface", "Watch Mode").c_str(), GetFontName()->getCString(), 40);
    watchLabel->setColor(gx::_gxColor3B{255, 255, 0});
    const gx::GXSize label = watchLabel->getContentSize();
    // Right-aligned 30 points short of x = 960: a 200-wide label centres at 960 - 100 - 30 = 830.
    // Its width is measured only here, not when ShowWatchMode sets the string again.
    watchLabel->setPosition(gx::GXPoint(960 - label.width / 2 - 30, 330));
    watchLabel->setOpacity(0);
    addChild(watchLabel, 14);

    for (int i = 0; i < 2; ++i) {
        hands[i] = addSprite(this, i == 0 ? "howto_hand_0.png" : "howto_hand_1.png", 14);
        // A position given to the hands places this point of the image: its top edge, 37% in from
        // the left.
        hands[i]->setAnchorPoint(gx::GXPoint(0.37f, 1));
        hands[i]->setOpacity(0);
        hands[i]->setScale(0.7f);
    }
    tapMark = addSprite(bubble, "SelectAnchor.png", 0);
    tapMark->setScale(0.6f);
    const gx::GXSize mark = tapMark->getBoundingBox().size;
    // The bounding box already includes the 0.6 scale, so the offset from the bubble's
    // bottom-right corner grows with the mark's drawn size.
    tapMark->setPosition(gx::GXPoint(box.width - 1.37f * mark.width, 1.1f * mark.height));
    tapMark->setOpacity(0);

    equipImage = addSprite(this, kEquipImage, 16);
    equipImage->setOpacity(0);
    equipImage->setPosition(gx::GXPoint(480, 160));

    // The drag effect sprites sit at z 13, under the hands at 14. All three start invisible and
    // transparent until the hand effects show them.
    dragBar = addSprite(this, "howto_btn_1.png", 13);
    dragBar->setAnchorPoint(gx::GXPoint(0, 0.5f));
    ripple = addSprite(this, "howto_hand_ef_0.png", 13);
    dragMarker = addSprite(this, "howto_btn_0.png", 13);
    for (gx::GXSprite* sprite : {dragBar, ripple, dragMarker}) {
        sprite->setOpacity(0);
        sprite->setVisible(false);
    }
    // The bar and the marker are drawn with additive blending (GL_ONE, GL_ONE), so they brighten
    // what lies under them.
    dragBar->setBlendFunc(kAdditive);
    dragMarker->setBlendFunc(kAdditive);
}

// The normal image is drawn at 1.3 and the selected one at 1.2, greyed and shifted by a twentieth
// of its size. The menu is right-aligned 25 points short of x = 960, at y = 320 * heightFactor.
// Touch priority -134 is set on it, and it starts hidden and disabled.
gx::GXMenu* TutorialMaster::MakeSkipMenu(const char* file, float heightFactor, gx::GXMenuHandler handler)
{
    gx::GXSprite* normal = SpriteOrEmpty(file);
    normal->setScale(1.3f);
    gx::GXSprite* selected = SpriteOrEmpty(file);
    selected->setScale(1.2f);
    selected->setColor(kGrey);
    const gx::GXSize size = selected->getContentSize();
    selected->setPosition(gx::GXPoint(size.width / 20, size.height / 20));
    gx::GXMenuItemSprite* item = gx::GXMenuItemSprite::create(normal, selected, this, handler);
    gx::GXMenu* menu = gx::GXMenu::create(item, nullptr);
    menu->setPosition(gx::GXPoint(960 - normal->getBoundingBox().size.width / 2 - 25, 320 * heightFactor));
    menu->setTouchPriority(-134);
    menu->setVisible(false);
    menu->setEnabled(false);
    addChild(menu, 14);
    return menu;
}

void TutorialMaster::InitSkipMenu()
{
    skipMenu = MakeSkipMenu("sk0.png", 1.3f, static_cast<gx::GXMenuHandler>(&TutorialMaster::SkipStep));
    // Height factors 1.3 and 1.6 put the buttons at y = 416 and y = 512, with skip-all above
    // skip-step.
    skipAllMenu = MakeSkipMenu("ska0.png", 1.6f, static_cast<gx::GXMenuHandler>(&TutorialMaster::SkipAll));
}

void TutorialMaster::MakeDark()
{
    backdrop->stopAllActions();
    // Fading to 200 of 255 dims the match without hiding it.
    backdrop->runAction(gx::GXFadeTo::create(0.5f, 200));
}

void TutorialMaster::MakeBright()
{
    backdrop->stopAllActions();
    backdrop->runAction(gx::GXFadeTo::create(0.5f, 0));
}

void TutorialMaster::MakeCharIn()
{
    characters[0]->setOpacity(255);
    // Each call resets the alternate poses to transparent at their resting spot, so a previous
    // swap does not carry over.
    for (int pose = 1; pose < 3; ++pose) {
        characters[pose]->setOpacity(0);
        characters[pose]->setPosition(gx::GXPoint(-50, 0));
    }
    for (gx::GXSprite* node : {characters[0], characters[1], characters[2], bubble}) {
        node->stopAllActions();
    }
    const int lesson = step.lesson;
    // Over the gauge lessons the guide stands higher, clear of the buttons.
    const bool raised = lesson == 5 || lesson == 6 || lesson == 8 || lesson == 10;
    characters[0]->runAction(easedMove(0.3f, gx::GXPoint(-50, raised ? 100 : 0)));
    // The bubble pops only when the guide was off screen: after 0.25 s it overshoots to 1.1, dips
    // to 0.9 and settles at 1.0, taking 0.18 s in all.
    if (!charOnScreen) {
        bubble->setScale(0);
        bubble->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.25f), gx::GXScaleTo::create(0.1f, 1.1f),
                                                 gx::GXScaleTo::create(0.05f, 0.9f), gx::GXScaleTo::create(0.03f, 1.0f),
                                                 nullptr));
    }
    // Where the body would hide what is shown, only the bubble stays: the
    // drop shot is shown beside the left wall, where the body stands.
    const bool bodyHidden = step.handTarget == 3 || raised || lesson == 7 || lesson == 12;
    if (bodyHidden) {
        characters[0]->setOpacity(0);
        characters[1]->setOpacity(0);
        characters[2]->setOpacity(0);
    } else if (step.watch || lesson == 18) {
        gx::GXSprite* pose = step.watch ? characters[1] : characters[2];
        characters[0]->runAction(afterFade(0.3f, 0.1f, 0));
        pose->runAction(afterFade(0.3f, 0.1f, 255));
    }
    charOnScreen = true;
}

void TutorialMaster::MakeCharOut()
{
    // Cleared first, so the next MakeCharIn pops the bubble again.
    charOnScreen = false;
    const float width = characters[0]->getContentSize().width;
    for (gx::GXSprite* node : {characters[0], characters[1], characters[2], bubble}) {
        node->stopAllActions();
    }
    for (gx::GXSprite* pose : characters) {
        // All three poses wait 0.1 s, then slide to one base-pose width left of the origin;
        // meanwhile the bubble shrinks to 0 over 0.1 s.
        pose->runAction(
            gx::GXSequence::create(gx::GXDelayTime::create(0.1f), easedMove(0.3f, gx::GXPoint(-width, 0)), nullptr));
    }
    bubble->runAction(gx::GXEaseSineInOut::create(gx::GXScaleTo::create(0.1f, 0)));
}

void TutorialMaster::ShowBubbleText(int textNo)
{
    // The key is "ttmsg", the number and "d": text 12 gives "ttmsg12d".
    const std::string key = gx::GXString::createWithFormat("%s%dd", "ttmsg", textNo)->getCString();
    std::string text = GetLocalizedString("tutorial", key.c_str())->getCString();
    // A missing text leaves the bubble as it was.
    if (text == key) {
        return;
    }
    // "_RET_" markers in the text become line breaks in the label.
    ReplaceAll(text, "_RET_", "\n");
    bubbleLabel->setString(text.c_str());
    tapMark->setOpacity(0);
    HC::PlaySound("CS_Page.mp3");
}

void TutorialMaster::ShowPanelText(int textNo, float seconds)
{
    // With no message panel, the panel text is dropped.
    if (message) {
        message->ShowText(textNo, seconds);
    }
}

void TutorialMaster::ShowMark()
{
    tapMark->stopAllActions();
    tapMark->runAction(gx::GXFadeTo::create(0.1f, 255));
    // While it fades in, the mark pulses between scale 0.6 and 0.8, one swing every 0.2 s, until
    // HideMark stops it.
    tapMark->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 0.8f), gx::GXScaleTo::create(0.1f, 0.6f), nullptr)));
}

void TutorialMaster::HideMark()
{
    tapMark->stopAllActions();
    tapMark->runAction(gx::GXFadeTo::create(0.1f, 0));
}

void TutorialMaster::ShowWatchMode()
{
    watchLabel->stopAllActions();
    watchLabel->setOpacity(0);
    // The skip buttons are hidden whenever watch mode shows.
    HideSkipMode();
    watchLabel->setString(LocalizedText("interface", "Watch Mode").c_str());
    // The label blinks on a 1.07 s cycle: 0.7 s up to full, then 0.37 s down to nothing.
    watchLabel->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(gx::GXFadeTo::create(0.7f, 255), gx::GXFadeTo::create(0.37f, 0), nullptr)));
}

void TutorialMaster::HideWatchMode()
{
    watchLabel->stopAllActions();
    watchLabel->runAction(gx::GXFadeTo::create(0.2f, 0));
}
