/*
 * Builds the statistics pop-up: a dimmer, a panel read from a layout file inside a touch group
 * that starts one screen-height above its place, and a balloon for explanations. init builds
 * everything hidden or off screen, and onTransitionInFinished brings it in. The layer's own touch
 * handlers hit-test the exit button and the nine icons in design coordinates. A finger on an icon
 * fades the title out and the balloon in over the panel's band, and lifting any finger reverses
 * it. Closing slides the panel back up and FreeMe detaches the layer, and onStopRunning drops the
 * layout and purges the shared readers.
 */
#include "game/screens/UserStat.h"

#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/components/SceneReader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

const char kLayoutFile[] = "UI/brimvaleUI/UserStatus.json";
// Design-space size; designPoint maps touches into this space, and the panel slides by exactly
// kDesignHeight on entry and exit.
const float kDesignHeight = 640;
const float kDesignWidth = 960;
// The bottom and the middle of the panel's title band, where the title and
// the explanation show.
const float kBandBottom = 494;
const float kBandMiddle = 535;

}  // namespace

UserStat* UserStat::create()
{
    return gx::gxCreate<UserStat>([](UserStat* stats) { return stats->init(); });
}

UserStat::~UserStat()
{
    // The balloon's label is its child, so it is cleared before the layer's own children go.
    if (m_pBalloon) {
        m_pBalloon->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool UserStat::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    m_pUserInfo = KZUserInfo::sharedInstance();
    m_pGameInfo = KZGameInfo::sharedInstance();
    initBack();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    InitLayout();
    return true;
}

void UserStat::registerWithTouchDispatcher()
{
    // Priority -132 with swallowing set; since gxTouchBegan returns true for every touch, no touch
    // that reaches this layer goes on to the layers beneath the pop-up.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -132, true);
}

void UserStat::initBack()
{
    // The dimmer sits at z 0, the touch group at 14 and the balloon at 15, so the explanation
    // draws over the panel.
    m_pDimmer = AddDimmer(this, 0);
    m_pBalloon = SpriteOrEmpty("us_tag.png");
    m_pBalloon->setAnchorPoint(gx::GXPoint(0, 0));
    addChild(m_pBalloon, 15);
    const gx::GXSize balloon = m_pBalloon->getContentSize();
    // The text box is the balloon less 45 by 20 points and starts 30 points in from its left edge.
    // For a 300 by 80 balloon that is a 255 by 60 box centred at height 40.
    m_pBalloonLabel = gx::GXLabelTTF::create("", GetFontName()->getCString(), 22,
                                             gx::GXSize(balloon.width - 45, balloon.height - 20), 0, 1);
    m_pBalloonLabel->setAnchorPoint(gx::GXPoint(0, 0.5f));
    m_pBalloonLabel->setPosition(gx::GXPoint(30, balloon.height / 2));
    m_pBalloonLabel->setColor(gx::_gxColor3B{89, 51, 29});
    m_pBalloon->addChild(m_pBalloonLabel);
    // Balloon and label both start transparent, and ShowBaloon and HideBalloon fade each of them
    // separately.
    m_pBalloon->setOpacity(0);
    m_pBalloonLabel->setOpacity(0);
}

void UserStat::InitLayout()
{
    m_pTouchGroup = gx::ui::TouchGroup::create();
    m_pTouchGroup->scheduleUpdate();
    addChild(m_pTouchGroup, 14);
    gx::ui::Widget* widget = gx::extension::GUIReader::sharedReader()->createWidgetFromJsonFile(kLayoutFile);
    m_pRoot = dynamic_cast<gx::ui::Layout*>(widget);
    if (!m_pRoot) {
        gx::gxLog("[[[ERROR]]]The statistics layout %s cannot be read: the screen stays empty", kLayoutFile);
        return;
    }
    m_pTouchGroup->addWidget(m_pRoot);
    // The group starts one design height above the screen; onTransitionInFinished moves it down by
    // the same 640 to y 0.
    m_pTouchGroup->setPositionY(kDesignHeight);
    // The panel's band names the screen; a finger on a medal puts the
    // medal's explanation there instead.
    m_pTitle = gx::GXLabelTTF::create(GetLocalizedString("userstat", "userStatTitle")->getCString(),
                                      GetFontName()->getCString(), 36);
    m_pTitle->setPosition(gx::GXPoint(kDesignWidth / 2, kBandMiddle));
    m_pTitle->setColor(gx::_gxColor3B{89, 51, 29});
    m_pTouchGroup->addChild(m_pTitle, 1);
    // On a failed read m_pExit, the icons and m_pTitle stay null, so the touch handlers find
    // nothing to hit.
    if (gx::ui::Widget* fade = m_pRoot->getChildByName("Image_fade")) {
        fade->setVisible(false);
    }
    m_pExit = m_pRoot->getChildByName("Button_exit");
    if (m_pExit) {
        m_pExit->setTouchEventListener(this, static_cast<gx::ui::TouchEventSelector>(&UserStat::ExitCallback));
    }
    for (int i = 0; i < kIcons; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Button_us_ic_%d", i);
        m_pIcons[i] = m_pRoot->getChildByName(name);
        m_pCounts[i] = m_pIcons[i] ? m_pIcons[i]->getChildByName("Label_us_count") : nullptr;
        if (auto* label = dynamic_cast<gx::ui::Label*>(m_pCounts[i])) {
            // Icon i shows statistic i + 1, so icon 0 reads m_nUserStat[1] and icon 8 reads
            // m_nUserStat[9]. Without user info it shows 0.
            const int value = m_pUserInfo ? m_pUserInfo->m_nUserStat[i + 1] : 0;
            label->setText(FormatThousands(value)->getCString());
        }
    }
}

void UserStat::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void UserStat::onTransitionInFinished()
{
    // The dimmer darkens to 150 of 255 while the panel drops 640 points in 0.3 s, overshooting
    // slightly before it settles.
    m_pDimmer->runAction(gx::GXFadeTo::create(0.5f, 150));
    m_pTouchGroup->runAction(gx::GXEaseBackOut::create(gx::GXMoveBy::create(0.3f, gx::GXPoint(0, -kDesignHeight))));
}

void UserStat::ShowBaloon(int n)
{
    // Stopping the running fades keeps a HideBalloon fade-out that is still going from fighting
    // this fade-in.
    m_pBalloon->stopAllActions();
    m_pBalloonLabel->stopAllActions();
    m_pBalloon->runAction(gx::GXFadeTo::create(0.4f, 255));
    m_pBalloonLabel->runAction(gx::GXFadeTo::create(0.4f, 255));
    if (m_pTitle) {
        m_pTitle->stopAllActions();
        m_pTitle->runAction(gx::GXFadeTo::create(0.1f, 0));
    }
    char key[32];
    // The touch handler passes icon + 1, so icon 0 gives the key "userStat1d". This is the same
    // offset the counts use.
    std::snprintf(key, sizeof(key), "%s%dd", "userStat", n);
    m_pBalloonLabel->setString(GetLocalizedString("userstat", key)->getCString());
}

void UserStat::HideBalloon()
{
    // The title waits out the balloon's 0.2 s fade before it fades back, so the two never show
    // together. This also runs when no balloon is showing, where it only re-fades hidden nodes.
    m_pBalloon->runAction(gx::GXFadeTo::create(0.2f, 0));
    m_pBalloonLabel->runAction(gx::GXFadeTo::create(0.2f, 0));
    if (m_pTitle) {
        m_pTitle->stopAllActions();
        m_pTitle->runAction(
            gx::GXSequence::create(gx::GXDelayTime::create(0.2f), gx::GXFadeTo::create(0.2f, 255), nullptr));
    }
}

gx::GXPoint UserStat::designPoint(gx::GXTouch* touch) const
{
    const gx::GXPoint point = gx::GXDirector::sharedDirector()->convertToGL(touch->getLocationInView());
    // Dividing by the game's scale turns screen points into 960 by 640 design points. For example,
    // with scale 2 a touch at (400, 300) becomes (200, 150).
    return gx::GXPoint(point.x / m_pGameInfo->m_fScaleX, point.y / m_pGameInfo->m_fScaleY);
}

bool UserStat::inside(gx::ui::Widget* widget, gx::GXPoint point) const
{
    if (!widget) {
        return false;
    }
    // The position is taken as the widget's centre and is compared in the root's own coordinates.
    // This matches the screen only once the touch group rests at y 0. A widget at (100, 200) sized
    // 60 by 40 accepts x 70 to 130 and y 180 to 220.
    const gx::GXPoint centre = widget->getPosition();
    const gx::GXSize size = widget->getContentSize();
    return gx::GXRect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height)
        .containsPoint(point);
}

bool UserStat::gxTouchBegan(gx::GXTouch* touch, gx::GXEvent*)
{
    const gx::GXPoint point = designPoint(touch);
    if (inside(m_pExit, point)) {
        // Shrinking to 0.8 marks the press; gxTouchEnded restores 1.0 whether or not the finger
        // stays on the button.
        m_pExit->runAction(gx::GXScaleTo::create(0.1f, 0.8f));
    }
    // Every icon is tested, and the balloon is placed on the panel's band, horizontally centred
    // with its bottom at y 494.
    for (int i = 0; i < kIcons; ++i) {
        if (inside(m_pIcons[i], point)) {
            ShowBaloon(i + 1);
            // The panel's empty band takes the explanation: at the finger
            // it would cover the medals beside and above the touched one.
            const gx::GXSize balloon = m_pBalloon->getContentSize();
            m_pBalloon->setPosition(gx::GXPoint(kDesignWidth / 2 - balloon.width / 2, kBandBottom));
            HC::PlaySound("ButtonMinor.mp3");
        }
    }
    return true;
}

void UserStat::gxTouchEnded(gx::GXTouch* touch, gx::GXEvent*)
{
    if (inside(m_pExit, designPoint(touch))) {
        m_pExit->runAction(gx::GXScaleTo::create(0.1f, 1.0f));
        ExitCallback(m_pExit, gx::ui::kTouchEventEnded);
    } else if (m_pExit && m_pExit->getScale() != 1.0f) {
        m_pExit->stopAllActions();
        m_pExit->runAction(gx::GXScaleTo::create(0.1f, 1.0f));
    }
    HideBalloon();
}

void UserStat::onKeyBack()
{
    // One close only: the next Escape goes to what is under the pop-up.
    setKeypadEnabled(false);
    ExitCallback(m_pExit, gx::ui::kTouchEventEnded);
}

void UserStat::ExitCallback(gx::GXObject*, gx::ui::TouchEventType)
{
    // FreeMe runs after 0.3 s, once the 0.25 s slide up and the 0.3 s dimmer fade have finished.
    // The sender and the event type are ignored, so the back key and the touch path can call this
    // too.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(0.3f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&UserStat::FreeMe)), nullptr));
    m_pDimmer->runAction(gx::GXFadeTo::create(0.3f, 0));
    m_pTouchGroup->runAction(gx::GXEaseSineInOut::create(gx::GXMoveBy::create(0.25f, gx::GXPoint(0, kDesignHeight))));
    HC::PlaySound("ButtonSub.mp3");
}

void UserStat::onStopRunning()
{
    // The pointers into the layout are cleared with it, so a late touch or key finds null instead
    // of freed widgets.
    if (m_pRoot) {
        m_pTouchGroup->removeWidget(m_pRoot);
        m_pRoot = nullptr;
        m_pExit = nullptr;
        std::fill(std::begin(m_pIcons), std::end(m_pIcons), nullptr);
        std::fill(std::begin(m_pCounts), std::end(m_pCounts), nullptr);
    }
    if (m_pTouchGroup) {
        m_pTouchGroup->unscheduleUpdate();
        m_pTouchGroup->removeAllChildrenWithCleanup(true);
        m_pTouchGroup->removeFromParentAndCleanup(true);
        m_pTouchGroup = nullptr;
    }
    gx::extension::SceneReader::sharedReader();
    gx::extension::SceneReader::purgeSharedReader();
    gx::extension::GUIReader::purgeSharedReader();
    gx::extension::ActionManager::purgeSharedManager();
    gx::GXLayer::onStopRunning();
}

void UserStat::FreeMe()
{
    // The dispatcher stops sending touches to the layer before the layer leaves its parent.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    removeFromParentAndCleanup(true);
}
