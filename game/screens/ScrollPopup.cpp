/*
 * Builds and moves the nodes of the scroll pop-up, which the calling layer owns and passes back in
 * on each call. CreateScroll must come first, because it gives the layer the background's size,
 * and CreateButtons places the menu and captions from that size. Open drops and unrolls the paper.
 * Follow, called each frame, reads the progress timer's percentage to move the rollers and start
 * the button fades. RollUp and Close take it all away again. The only state kept between frames is
 * the items' opacities, which also mark which fades have started.
 */
#include "game/screens/ScrollPopup.h"

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXProgressActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXString.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"

namespace {

// Shared by the choice menu and the close menu, so all four buttons take touches at the same
// priority.
const int kMenuPriority = -130;
const char kBackground[] = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/fadeout.png";
const char kCloseButton[] = "UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_exit_bn.png";
// The paper's height above the screen's top while rolled up: the design height.
const float kDesignHeight = 640;

// Two sprites are made from the same file because a node can have only one parent. The result is
// null if either image fails, and the pressed look is the same as the normal one.
gx::GXMenuItemSprite* sameImageItem(const char* file, gx::GXObject* target, gx::GXMenuHandler handler)
{
    gx::GXSprite* normal = gx::GXSprite::create(file);
    gx::GXSprite* selected = gx::GXSprite::create(file);
    return normal && selected ? gx::GXMenuItemSprite::create(normal, selected, target, handler) : nullptr;
}

// The middle button with its caption, or the outer two with theirs.
void fade(bool middle, GLubyte opacity, gx::GXMenuItemSprite* items[3], gx::GXSprite* captions[3])
{
    // (i == 1) == middle picks index 1 alone when middle is true, and indices 0 and 2 when it is
    // false. Each chosen button and its caption fade over 0.1 s.
    for (int i = 0; i < 3; ++i) {
        if ((i == 1) == middle) {
            items[i]->runAction(gx::GXFadeTo::create(0.1f, opacity));
            captions[i]->runAction(gx::GXFadeTo::create(0.1f, opacity));
        }
    }
}

}  // namespace

namespace ScrollPopup {

bool CreateScroll(gx::GXLayer* layer, gx::GXSprite*& background, gx::GXProgressTimer*& scroll, gx::GXSprite* rollers[2])
{
    // All four images are loaded before anything is added, so on a false return nothing has been
    // put into the layer.
    background = gx::GXSprite::create(kBackground);
    gx::GXSprite* paper = gx::GXSprite::create("prac_scroll_0.png");
    rollers[0] = gx::GXSprite::create("prac_scroll_1.png");
    rollers[1] = gx::GXSprite::create("prac_scroll_1.png");
    if (!background || !paper || !rollers[0] || !rollers[1]) {
        return false;
    }
    background->setOpacity(0);
    layer->addChild(background, 0);
    const gx::GXSize size = background->getContentSize();
    // The layer's size becomes the background's, and later placements (the menu, the captions,
    // RollUp) derive from it.
    layer->setContentSize(size);
    background->setPosition(gx::GXPoint(size.width / 2, size.height / 2));

    scroll = gx::GXProgressTimer::create(paper);
    layer->addChild(scroll, 1);
    // The paper starts at 640 plus its own height, above the top edge: a paper 400 tall starts at
    // y 1040.
    scroll->setPosition(gx::GXPoint(size.width / 2, kDesignHeight + scroll->getContentSize().height));
    // A bar growing from its middle to both sides.
    scroll->setMidpoint(gx::GXPoint(0.5f, 0.0f));
    scroll->setBarChangeRate(gx::GXPoint(1.0f, 0.0f));
    scroll->setType(gx::kGXProgressTimerTypeBar);
    scroll->setPercentage(0);

    const gx::GXPoint at = scroll->getPosition();
    const float half = rollers[0]->getContentSize().width / 2;
    // At 0 % the two rollers meet over the paper's centre, each half a roller width to one side
    // and 30 above it.
    rollers[0]->setPosition(gx::GXPoint(at.x - half, at.y + 30));
    rollers[1]->setPosition(gx::GXPoint(at.x + half, at.y + 30));
    layer->addChild(rollers[0], 3);
    layer->addChild(rollers[1], 3);
    return true;
}

bool CreateButtons(gx::GXLayer* layer, const char* const images[3], const char* const captionImages[3],
                   gx::GXMenuHandler handler, gx::GXSprite* roller, gx::GXMenuItemSprite* items[3], gx::GXMenu*& menu,
                   gx::GXSprite* captions[3], gx::GXMenuItemSprite*& closeItem)
{
    // Returns at the first missing button image.
    for (int i = 0; i < 3; ++i) {
        items[i] = sameImageItem(images[i], layer, handler);
        if (!items[i]) {
            return false;
        }
        items[i]->setOpacity(0);
    }
    const gx::GXSize size = layer->getContentSize();
    menu = gx::GXMenu::create(items[0], items[1], items[2], nullptr);
    // The menu must be aligned and added before the captions are placed, since their positions
    // come from the items' world positions.
    menu->alignItemsHorizontallyWithPadding(70);
    // For a layer 640 tall, the row stands at about y 355.6, above the middle.
    menu->setPosition(gx::GXPoint(size.width / 2, size.height / 1.8f));
    layer->addChild(menu, 2);
    menu->setTouchPriority(kMenuPriority);

    for (int i = 0; i < 3; ++i) {
        captions[i] = gx::GXSprite::create(captionImages[i]);
        if (!captions[i]) {
            return false;
        }
        // Centred under the button, in the layer's own coordinates.
        const gx::GXSize item = items[i]->getContentSize();
        // The item's corner is taken through world space into the layer's space because the items
        // sit inside the positioned menu. The caption sits 40 % of the item's height below that
        // corner: an item 100 tall with its corner at y 300 gets its caption at y 260.
        const gx::GXPoint origin = layer->convertToNodeSpace(items[i]->convertToWorldSpace(gx::GXPoint(0, 0)));
        captions[i]->setOpacity(0);
        captions[i]->setPosition(gx::GXPoint(origin.x + item.width / 2, origin.y - item.height / 2.5f));
        layer->addChild(captions[i], 2);
    }

    closeItem = sameImageItem(kCloseButton, layer, handler);
    if (!closeItem) {
        return false;
    }
    closeItem->setScale(0.77f);
    gx::GXMenu* closeMenu = gx::GXMenu::create(closeItem, nullptr);
    const gx::GXSize rollerSize = roller->getContentSize();
    // In the roller's own coordinates: 4 left of its centre and 40 below its top. As the roller's
    // child, the close menu moves with it.
    closeMenu->setPosition(gx::GXPoint(rollerSize.width / 2 - 4, rollerSize.height - 40));
    roller->addChild(closeMenu);
    closeMenu->setTouchPriority(kMenuPriority);
    return true;
}

void Open(gx::GXLayer* layer, gx::GXSprite* background, gx::GXProgressTimer* scroll, gx::GXCallFuncOSelector playSound)
{
    // The sheet fades to 150 of 255 at the same time as the paper's drop runs.
    background->runAction(gx::GXFadeTo::create(0.5f, 150));
    const gx::GXSize size = layer->getContentSize();
    // The unroll waits until the drop and the sound are done, so Follow sees the percentage rise
    // only once the paper is in the middle.
    scroll->runAction(gx::GXSequence::create(
        gx::GXEaseBackOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(size.width / 2, size.height / 2))),
        gx::GXCallFuncO::create(layer, playSound, gx::GXString::create("CS_Scroll.mp3")),
        gx::GXEaseSineInOut::create(gx::GXProgressTo::create(0.3f, 100)), nullptr));
}

void Follow(gx::GXProgressTimer* scroll, gx::GXSprite* rollers[2], bool open, gx::GXMenuItemSprite* items[3],
            gx::GXSprite* captions[3])
{
    // The ratio runs from 0 to 1, and half is half the unrolled width. With a paper 600 wide at 50
    // %, half is 150, and each roller stands its own half width plus 150 out from the centre.
    const float ratio = scroll->getPercentage() / 100.0f;
    const float half = scroll->getContentSize().width * ratio / 2;
    const gx::GXPoint at = scroll->getPosition();
    rollers[0]->setPosition(gx::GXPoint(at.x - rollers[0]->getContentSize().width / 2 - half, at.y + 30));
    rollers[1]->setPosition(gx::GXPoint(at.x + rollers[1]->getContentSize().width / 2 + half, at.y + 30));
    // Opacities 1 and 254 mark a fade already started, so each starts once.
    if (open) {
        // items[0] stands for both outer buttons, since fade(false) moves items 0 and 2 together.
        // Closing checks for exactly 255, so a button still fading in does not fade out until it
        // has reached full opacity. When rolling up from 100 %, the outer pair leaves below 80 %
        // and the middle button below 30 %.
        if (ratio >= 0.3f && items[1]->getOpacity() == 0) {
            items[1]->setOpacity(1);
            fade(true, 255, items, captions);
        }
        if (ratio >= 0.65f && items[0]->getOpacity() == 0) {
            items[0]->setOpacity(1);
            fade(false, 255, items, captions);
        }
        return;
    }
    if (ratio < 0.3f && items[1]->getOpacity() == 255) {
        items[1]->setOpacity(254);
        fade(true, 0, items, captions);
    }
    if (ratio < 0.8f && items[0]->getOpacity() == 255) {
        items[0]->setOpacity(254);
        fade(false, 0, items, captions);
    }
}

void Pulse(gx::GXObject* item)
{
    // Menu handlers pass a GXObject, so anything that is not a node is ignored. The scale is
    // relative to the current one: the close item at 0.77 goes to 0.87, then 0.67, then 0.87, and
    // stays at s + 0.1.
    if (auto* node = dynamic_cast<gx::GXNode*>(item)) {
        const float s = node->getScale();
        node->runAction(gx::GXSequence::create(gx::GXScaleTo::create(0.1f, s + 0.1f),
                                               gx::GXScaleTo::create(0.1f, s - 0.1f),
                                               gx::GXScaleTo::create(0.1f, s + 0.1f), nullptr));
    }
}

void Close(gx::GXLayer* layer, gx::GXSprite* background, gx::GXCallFuncSelector freeMe)
{
    // The free selector runs after the same 0.5 s the sheet takes to fade, so the sheet reaches 0
    // as the layer is freed. The paper is not touched here.
    layer->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(0.5f), gx::GXCallFunc::create(layer, freeMe), nullptr));
    background->runAction(gx::GXFadeTo::create(0.5f, 0));
}

void RollUp(gx::GXLayer* layer, gx::GXProgressTimer* scroll)
{
    const gx::GXSize size = layer->getContentSize();
    // The paper goes from 100 to 0 whatever its current percentage, then moves to the design
    // height plus the layer's height: for a layer 640 tall, that is y 1280.
    scroll->runAction(gx::GXSequence::create(gx::GXEaseSineInOut::create(gx::GXProgressFromTo::create(0.3f, 100, 0)),
                                             gx::GXEaseSineInOut::create(gx::GXMoveTo::create(
                                                 0.2f, gx::GXPoint(size.width / 2, kDesignHeight + size.height))),
                                             nullptr));
}

}  // namespace ScrollPopup
