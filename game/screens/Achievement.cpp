/*
 * Builds the achievements pop-up. init copies each achievement's counter and rank from the user
 * data, and its per-rank targets and rewards from the AchievementStd table. It then loads the
 * layout and fills one panel per achievement in use, meaning one whose first target is non-zero.
 * Achievements in use take the panels Image_ach_scroll_0, _1 and so on in order, so panel numbers
 * skip the unused ones. Once the transition in ends, the dimmer fades in and the touch group
 * slides down by the design height. The exit button or Escape slides it back up and frees the
 * layer 0.3 seconds later.
 */
#include "game/screens/Achievement.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/components/SceneReader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

const char kLayoutFile[] = "UI/brimvaleUI/Achievement.json";
const float kDesignHeight = 640;
// A stored rank of 3 or more counts as completed and switches the panel to its finished look.
const int kCompleted = 3;

// Formats one int into a name; snprintf cuts anything beyond 64 bytes.
std::string numbered(const char* format, int number)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, number);
    return text;
}

// Builds the key from the format with "userStat" and the index, and looks it up in the userstat
// strings. For example, "%s%d" with 4 gives userStat4, and "%s%dd" gives userStat4d.
std::string userStatText(const char* format, int number)
{
    char key[32];
    std::snprintf(key, sizeof(key), format, "userStat", number);
    return GetLocalizedString("userstat", key)->m_sString;
}

// Only Label widgets take text; for a null widget or another kind, dynamic_cast yields null and
// nothing happens.
void setLabel(gx::ui::Widget* widget, const std::string& text)
{
    if (auto* label = dynamic_cast<gx::ui::Label*>(widget)) {
        label->setText(text);
    }
}

void hide(gx::ui::Widget* widget)
{
    if (widget) {
        widget->setVisible(false);
    }
}

}  // namespace

Achievement* Achievement::create()
{
    return gx::gxCreate<Achievement>([](Achievement* screen) { return screen->init(); });
}

Achievement::~Achievement()
{
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool Achievement::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    m_pUserInfo = KZUserInfo::sharedInstance();
    m_pGameInfo = KZGameInfo::sharedInstance();
    // Both shared objects are needed: LoadAchievementInfo reads the user's counters and ranks, and
    // InitLayout reads the window size.
    if (!m_pUserInfo || !m_pGameInfo) {
        return false;
    }
    // The layer takes touches at -129 and swallows them, and gxTouchBegan claims every one, so
    // nothing under the pop-up reacts. The touch group, set to -130, is asked first, so its
    // buttons still work.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -129, true);
    initBack();
    // The data must be loaded before InitLayout, which reads the targets, titles and counters.
    LoadAchievementInfo();
    InitLayout();
    setKeypadEnabled(true);
    return true;
}

void Achievement::onKeyBack()
{
    // One close only: the next Escape goes to what is under the screen.
    setKeypadEnabled(false);
    ExitButtonEvent(m_pExitButton, gx::ui::kTouchEventEnded);
}

void Achievement::initBack()
{
    m_pDimmer = AddDimmer(this, 0);
}

void Achievement::LoadAchievementInfo()
{
    AchievementStd table;
    for (int i = 0; i < kAchievements; ++i) {
        m_nRanks[i] = m_pUserInfo->m_nAchievement[i];
        m_nCounters[i] = m_pUserInfo->m_nUserStat[i];
        for (int rank = 0; rank < kRanks; ++rank) {
            m_nTargets[i][rank] = table.GetAchievementCondition(i, rank);
            m_nRewards[i][rank] = table.GetAchievementReward(i, rank);
        }
        // Titles and descriptions are looked up only for achievements in use; the others keep
        // empty strings.
        if (m_nTargets[i][0] != 0) {
            m_sTitles[i] = userStatText("%s%d", i);
            m_sDescriptions[i] = userStatText("%s%dd", i);
        }
    }
}

void Achievement::InitLayout()
{
    m_pTouchGroup = gx::ui::TouchGroup::create();
    m_pTouchGroup->scheduleUpdate();
    addChild(m_pTouchGroup, 14);
    m_pRoot = gx::extension::GUIReader::sharedReader()->createWidgetFromJsonFile(kLayoutFile);
    if (!m_pRoot) {
        gx::gxLog("[[[ERROR]]]The achievements layout %s cannot be read: the list stays empty", kLayoutFile);
        return;
    }
    m_pTouchGroup->addWidget(m_pRoot);
    // The group starts one window height up, out of view, until onTransitionInFinished moves it
    // down.
    m_pTouchGroup->setPositionY(m_pGameInfo->m_obWinSize.height);
    m_pTouchGroup->setTouchPriority(-130);
    TranslateLabels(m_pRoot);
    hide(FindWidget(m_pRoot, "Image_fade", kLayoutFile));
    m_pExitButton = FindWidget(m_pRoot, "Button_exit", kLayoutFile);
    if (m_pExitButton) {
        m_pExitButton->setTouchEventListener(this,
                                             static_cast<gx::ui::TouchEventSelector>(&Achievement::ExitButtonEvent));
    }
    // If the widget is of another kind, the cast gives null.
    m_pScroll = dynamic_cast<gx::ui::ScrollView*>(FindWidget(m_pRoot, "ScrollView_ach", kLayoutFile));
    int shown = 0;
    for (int i = 0; i < kAchievements; ++i) {
        if (m_nTargets[i][0] == 0) {
            continue;
        }
        // Example: with achievements 0 and 2 in use and 1 not, achievement 0 fills
        // Image_ach_scroll_0 and achievement 2 fills Image_ach_scroll_1.
        FillPanel(FindWidget(m_pScroll, numbered("Image_ach_scroll_%d", shown).c_str(), kLayoutFile), i);
        ++shown;
    }
}

void Achievement::FillPanel(gx::ui::Widget* panel, int achievement)
{
    if (!panel) {
        return;
    }
    setLabel(FindWidget(panel, "Label_ach_title", kLayoutFile), m_sTitles[achievement]);
    setLabel(FindWidget(panel, "Label_ach_content", kLayoutFile), m_sDescriptions[achievement]);
    const int reached = m_nRanks[achievement];
    // The stored rank picks the target and reward shown. A rank above kRanks - 1 reads the last
    // entry, and a negative one reads entry 0, so the arrays are never indexed out of range.
    const int rank = std::clamp(reached, 0, kRanks - 1);
    const int target = m_nTargets[achievement][rank];
    const int counter = m_nCounters[achievement];
    gx::ui::Widget* progress = FindWidget(panel, "Label_ach_progress", kLayoutFile);
    gx::ui::Widget* reward = FindWidget(panel, "Label_reward", kLayoutFile);
    auto* bar = dynamic_cast<gx::ui::LoadingBar*>(FindWidget(panel, "ProgressBar_ach", kLayoutFile));
    setLabel(progress, std::to_string(counter) + "/" + std::to_string(target));
    setLabel(reward, FormatThousands(m_nRewards[achievement][rank])->m_sString);
    if (bar) {
        bar->setPercent(BarPercent(counter, target));
    }
    gx::ui::Widget* marks[kRanks] = {};
    for (int mark = 0; mark < kRanks; ++mark) {
        marks[mark] = FindWidget(panel, numbered("Image_ach_rank_%d", mark).c_str(), kLayoutFile);
        if (marks[mark]) {
            // Marks are shown for each rank below the clamped rank; a rank of 2 shows marks 0 and
            // 1.
            marks[mark]->setVisible(mark < rank);
        }
    }
    // Below kCompleted the panel keeps its count, bar and reward. From kCompleted on, the last
    // mark also shows, and the bar, stone and reward give way to a Completed label.
    if (reached < kCompleted) {
        return;
    }
    if (marks[kRanks - 1]) {
        marks[kRanks - 1]->setVisible(true);
    }
    hide(bar);
    setLabel(progress, LocalizedText("interface", "Completed"));
    if (progress) {
        progress->setColor(gx::_gxColor3B{89, 51, 29});
    }
    hide(FindWidget(panel, "Image_stone", kLayoutFile));
    hide(reward);
}

gx::ui::Widget* Achievement::getPanel(int n) const
{
    // Looks the panel up by name on the scroll view, using the numbering of shown panels, not
    // achievement indices.
    return m_pScroll ? m_pScroll->getChildByName(numbered("Image_ach_scroll_%d", n).c_str()) : nullptr;
}

void Achievement::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void Achievement::onTransitionInFinished()
{
    gx::GXLayer::onTransitionInFinished();
    // The dimmer and the slide-in start only after the scene transition has ended.
    m_pDimmer->runAction(gx::GXFadeTo::create(0.5f, 150));
    if (m_pTouchGroup) {
        m_pTouchGroup->runAction(gx::GXEaseBackOut::create(gx::GXMoveBy::create(0.3f, gx::GXPoint(0, -kDesignHeight))));
    }
}

bool Achievement::gxTouchBegan(gx::GXTouch*, gx::GXEvent*)
{
    // Claiming every touch that reaches the layer, together with swallowing, keeps touches from
    // the screens below.
    return true;
}

void Achievement::gxTouchEnded(gx::GXTouch*, gx::GXEvent*) {}

void Achievement::ExitButtonEvent(gx::GXObject*, gx::ui::TouchEventType type)
{
    // Freeing waits 0.3 seconds, as long as the dimmer's fade and longer than the 0.25-second
    // slide-out, so both finish first.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(0.3f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&Achievement::FreeMe)), nullptr));
    m_pDimmer->runAction(gx::GXFadeTo::create(0.3f, 0));
    if (m_pTouchGroup) {
        m_pTouchGroup->runAction(
            gx::GXEaseSineInOut::create(gx::GXMoveBy::create(0.25f, gx::GXPoint(0, kDesignHeight))));
    }
    // The sound plays only for an ended touch; onKeyBack passes that type, so Escape sounds too.
    if (type == gx::ui::kTouchEventEnded) {
        HC::PlaySound("ButtonSub.mp3");
    }
}

void Achievement::onStopRunning()
{
    // The layout is handed to DropTouchGroup, and the widget pointers that pointed into it are
    // cleared.
    DropTouchGroup(m_pTouchGroup, m_pRoot);
    m_pRoot = nullptr;
    m_pExitButton = nullptr;
    m_pScroll = nullptr;
    // The dispatcher holds the screen until it lets it go.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    gx::GXLayer::onStopRunning();
}

void Achievement::FreeMe()
{
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    removeFromParentAndCleanup(true);
}
