/*
 * Helpers the screens share: sprites and buttons that cope with missing images, dimmers and
 * placement for pop-ups, scene changes, localized messages and notices, label shrinking, bar
 * percentages, scaled scenes, and the lookup, cleanup and translation of studio widget trees.
 * Localized texts are read from the "gameplay" and "interface" tables, and a notice's body is
 * found under its key with "d" added.
 */
#include "game/screens/ScreenHelpers.h"

#include <algorithm>

#include "engine/GXDirector.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/components/SceneReader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "extensions/studio/widgets/Widget.h"
#include "game/online/URLOpener.h"
#include "game/screens/MessageBox.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

gx::GXSprite* SpriteOrEmpty(const char* file)
{
    // Falls back to an empty sprite, so callers may position and add the result without a null
    // check.
    if (gx::GXSprite* sprite = gx::GXSprite::create(file)) {
        return sprite;
    }
    gx::gxLog("[[[ERROR]]]No image %s", file);
    return gx::GXSprite::create();
}

gx::GXSprite* AddDimmer(gx::GXNode* popup, uint8_t opacity)
{
    gx::GXSprite* dimmer = SpriteOrEmpty("UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/fadeout.png");
    dimmer->setOpacity(opacity);
    popup->addChild(dimmer, 0);
    // The pop-up takes the dimmer's size and the dimmer is centred in it, so the pop-up's content
    // box is the dimmer image.
    popup->setContentSize(dimmer->getContentSize());
    dimmer->setPosition(gx::GXPoint(popup->getContentSize().width / 2, popup->getContentSize().height / 2));
    return dimmer;
}

gx::GXPoint PopupCoverPosition(gx::GXNode* popup)
{
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const gx::GXPoint world = popup->convertToWorldSpace(gx::GXPoint(0, 0));
    // Undoes the pop-up's world origin in design units. For example, a pop-up at position zero
    // under a parent at world (100, 50) with scale 2 gets (-50, -25), which puts its origin on the
    // screen's.
    return gx::GXPoint(-world.x / gameInfo->m_fScaleX, -world.y / gameInfo->m_fScaleY);
}

gx::GXMenuItemSprite* MakeScreenButton(const char* file, float scale, float shift, gx::GXObject* target,
                                       gx::GXMenuHandler selector)
{
    gx::GXSprite* normal = gx::GXSprite::create(file);
    gx::GXSprite* selected = gx::GXSprite::create(file);
    // The two states need separate sprite objects. If the image fails to load, no button is made
    // and the caller must check for null.
    if (!normal || !selected) {
        gx::gxLog("[[[ERROR]]]No button image %s", file);
        return nullptr;
    }
    const gx::GXSize size = selected->getContentSize();
    selected->setScale(scale);
    // The pressed sprite is scaled, moved by shift times its size and greyed; with scale 0.9 and
    // shift 0.05, a 100 by 60 image moves by (5, 3).
    selected->setPosition(gx::GXPoint(size.width * shift, size.height * shift));
    selected->setColor(gx::_gxColor3B{166, 166, 166});
    return gx::GXMenuItemSprite::create(normal, selected, target, selector);
}

void AddRecordingThumbnail(gx::GXNode* panel)
{
    auto* thumbnail = dynamic_cast<gx::GXSprite*>(KZGameInfo::sharedInstance()->m_pRecordingThumbnail);
    // Only a sprite not yet on any node is added, so a second call while it is shown does nothing.
    if (!thumbnail || thumbnail->getParent()) {
        return;
    }
    const gx::GXSize size = panel->getContentSize();
    const gx::GXSize picture = thumbnail->getContentSize();
    thumbnail->setPosition(gx::GXPoint(size.width / 2, size.height / 2));
    // A horizontal flip plus a half turn amounts to a vertical flip.
    thumbnail->setFlipX(true);
    thumbnail->setRotation(-180);
    // A zero-sized picture keeps its scale, which avoids a division by zero; any other picture is
    // stretched to fill the panel exactly.
    if (picture.width > 0 && picture.height > 0) {
        thumbnail->setScaleX(size.width / picture.width);
        thumbnail->setScaleY(size.height / picture.height);
    }
    panel->addChild(thumbnail, 1);
}

void ReplaceSceneWithFade(gx::GXScene* scene)
{
    if (!scene) {
        return;
    }
    // A 0.2-second fade through white; a null scene leaves the current one running.
    gx::GXDirector::sharedDirector()->replaceScene(
        gx::GXTransitionFade::create(0.2f, scene, gx::_gxColor3B{255, 255, 255}));
}

gx::GXString* GameMessage(int number, bool body)
{
    char key[32];
    // Number 7 gives the title key "gameMsg7" or the body key "gameMsg7d"; 32 bytes hold the
    // prefix, any int and the suffix.
    std::snprintf(key, sizeof(key), body ? "%s%dd" : "%s%d", "gameMsg", number);
    return GetLocalizedString("gameplay", key);
}

void ShowComingSoon(gx::GXNode* parent, int z, int priority)
{
    MessageBox* box = MessageBox::create(nullptr, nullptr, GetLocalizedString("gameplay", "soon")->getCString(),
                                         GetLocalizedString("gameplay", "soond")->getCString(), 0, nullptr);
    box->setTouchPriority(priority);
    parent->addChild(box, z);
}

void ShowNotice(const char* key, const std::string& detail)
{
    gx::gxLogDetail("Notice %s %s", key, detail.c_str());
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    gx::GXArray* layers = scene ? scene->getChildren() : nullptr;
    // With no running scene, or no layer on it, there is nothing to put the box on, and the notice
    // is dropped after the log line.
    if (!layers || layers->count() == 0) {
        return;
    }
    std::string text = GetLocalizedString("gameplay", (std::string(key) + "d").c_str())->m_sString;
    if (const size_t at = text.find("_VALUE_"); at != std::string::npos) {
        // Only the first "_VALUE_" (7 characters) is replaced by detail; a body without it is
        // shown as it is.
        text.replace(at, 7, detail);
    }
    MessageBox* box = MessageBox::create(nullptr, nullptr, GetLocalizedString("gameplay", key)->getCString(),
                                         text.c_str(), 0, nullptr);
    // Over every pop-up of the screen, whose buttons stop at -134.
    box->setTouchPriority(-150);
    // The scene's last child is taken as the front layer.
    static_cast<gx::GXNode*>(layers->lastObject())->addChild(box, 100);
}

void OpenPage(const std::string& address)
{
    if (!URLOpener::openURL(address)) {
        // A link that will not open tells the user, with the address as the notice's detail.
        ShowNotice("nopage", address);
    }
}

void ShowStoreUnavailable()
{
    ShowNotice("nostore");
}

void ShrinkToFit(gx::GXLabelTTF* label, float height)
{
    const float kSmallest = 14;
    if (!label) {
        return;
    }
    gx::GXSize box = label->getDimensions();
    // A positive height either lowers the label's own box height or sets one the box lacks; the
    // width always comes from the label.
    if (height > 0 && (box.height <= 0 || height < box.height)) {
        box.height = height;
    }
    // A label with a box is drawn the box's size however little text it
    // holds: the text's own size is measured on a label free to be as tall
    // as the text wraps to.
    auto fits = [label, box](float size) {
        gx::GXLabelTTF* probe =
            gx::GXLabelTTF::create(label->getString(), label->getFontName(), size, gx::GXSize(box.width, 0),
                                   label->getHorizontalAlignment(), label->getVerticalAlignment());
        if (!probe) {
            // A probe that cannot be made counts as fitting, which ends the shrinking at the
            // current size.
            return true;
        }
        const gx::GXSize text = probe->getContentSize();
        // Half a point of slack absorbs rounding in the measured size.
        return (box.width <= 0 || text.width <= box.width + 0.5f) &&
               (box.height <= 0 || text.height <= box.height + 0.5f);
    };
    float size = label->getFontSize();
    // Steps down 2 points at a time, never below 14. For example, a 24-point label whose text fits
    // only at 19 or below ends at 18; a label at 14 or smaller is left alone.
    while (size > kSmallest && !fits(size)) {
        size = std::max(kSmallest, size - 2);
    }
    if (size != label->getFontSize()) {
        label->setFontSize(size);
    }
}

int BarPercent(double value, double full)
{
    if (full <= 0) {
        return 0;
    }
    // Truncates, so 2 of 3 gives 66. Values above full give 100, negatives give 0, and a zero or
    // negative full gives 0.
    return std::clamp(static_cast<int>(value / full * 100), 0, 100);
}

gx::GXScene* ScaledScene(gx::GXLayer* layer)
{
    gx::GXScene* scene = gx::GXScene::create();
    if (layer) {
        const gx::GXSize window = gx::GXDirector::sharedDirector()->getWinSize();
        layer->setAnchorPoint(gx::GXPoint(0, 0));
        // Scales the 960 by 640 design onto the window: a 1920 by 1080 window gives 2 across and
        // 1.6875 up. A null layer yields an empty scene.
        layer->setScaleX(window.width / 960.0f);
        layer->setScaleY(window.height / 640.0f);
        scene->addChild(layer);
    }
    return scene;
}

gx::ui::Widget* FindWidget(gx::ui::Widget* parent, const char* name, const char* layout)
{
    // A null parent counts as a missing widget and is logged the same way.
    gx::ui::Widget* widget = parent ? parent->getChildByName(name) : nullptr;
    if (!widget) {
        gx::gxLog("[[[ERROR]]]%s has no widget %s", layout, name);
    }
    return widget;
}

void DropTouchGroup(gx::ui::TouchGroup*& group, gx::ui::Widget* root)
{
    // group is nulled through the reference so the caller keeps no pointer to the removed group.
    // The readers and the action manager are purged even when there was no group.
    if (group) {
        if (root) {
            group->removeWidget(root);
        }
        group->unscheduleUpdate();
        group->removeAllChildrenWithCleanup(true);
        group->removeFromParentAndCleanup(true);
        group = nullptr;
    }
    gx::extension::SceneReader::sharedReader();
    gx::extension::SceneReader::purgeSharedReader();
    gx::extension::GUIReader::purgeSharedReader();
    gx::extension::ActionManager::purgeSharedManager();
}

void TranslateLabels(gx::ui::Widget* root)
{
    if (!root) {
        return;
    }
    if (auto* label = dynamic_cast<gx::ui::Label*>(root)) {
        // The layouts' own font has no Hangul: the texts the screen puts
        // in later need the language's font too.
        label->setFontName(GetFontName()->getCString());
        const std::string drawn = label->getText();
        if (!drawn.empty()) {
            label->setText(LocalizedText("interface", drawn.c_str()));
        }
    }
    if (auto* button = dynamic_cast<gx::ui::Button*>(root)) {
        // A null title counts as empty, and an untitled button keeps its font.
        const std::string drawn = button->getTitleText() ? button->getTitleText() : "";
        if (!drawn.empty()) {
            button->setTitleFontName(GetFontName()->getCString());
            button->setTitleText(LocalizedText("interface", drawn.c_str()));
        }
    }
    gx::GXArray* children = root->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        // Walks the children depth first. A child that is not a widget becomes null, and the null
        // check at the top skips it together with its subtree.
        TranslateLabels(dynamic_cast<gx::ui::Widget*>(children->objectAtIndex(i)));
    }
}
