#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "extensions/studio/widgets/Widget.h"
#include "game/shell/AchievementStd.h"

namespace gx {
class GXSprite;
class GXString;
}  // namespace gx

namespace gx::ui {
class ScrollView;
class TouchGroup;
}  // namespace gx::ui

class KZGameInfo;
class KZUserInfo;

// The main menu's list of achievements: for each one in use its title and
// description, the progress towards its next rank as a count and a bar, the
// reward of that rank and one mark per rank reached. It only shows; the
// counters, ranks and rewards are kept elsewhere.
class Achievement : public gx::GXLayer {
public:
    static constexpr int kAchievements = AchievementStd::kAchievementCount;
    static constexpr int kRanks = AchievementStd::kRankCount;

    static Achievement* create();
    ~Achievement() override;
    bool init() override;
    // Escape closes the screen as its exit button does.
    void onKeyBack() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchEnded(gx::GXTouch* touch, gx::GXEvent* event) override;

    void MakeInitialPos();
    void FreeMe();
    void ExitButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type);

    gx::ui::TouchGroup* getTouchGroup() const { return m_pTouchGroup; }
    gx::ui::Widget* getExitButton() const { return m_pExitButton; }
    // The panel of the n-th achievement shown.
    gx::ui::Widget* getPanel(int n) const;

private:
    void initBack();
    void LoadAchievementInfo();
    void InitLayout();
    void FillPanel(gx::ui::Widget* panel, int achievement);

    gx::ui::TouchGroup* m_pTouchGroup = nullptr;
    gx::ui::Widget* m_pRoot = nullptr;
    gx::ui::Widget* m_pExitButton = nullptr;
    gx::ui::ScrollView* m_pScroll = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    KZUserInfo* m_pUserInfo = nullptr;
    gx::GXSprite* m_pDimmer = nullptr;
    std::string m_sTitles[kAchievements];
    std::string m_sDescriptions[kAchievements];
    int m_nTargets[kAchievements][kRanks] = {};
    int m_nRewards[kAchievements][kRanks] = {};
    int m_nCounters[kAchievements] = {};
    int m_nRanks[kAchievements] = {};
};
