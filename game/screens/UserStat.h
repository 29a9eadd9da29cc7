#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx {
class GXLabelTTF;
class GXSprite;
}  // namespace gx

namespace gx::ui {
class Layout;
class TouchGroup;
}  // namespace gx::ui

class KZGameInfo;
class KZUserInfo;

// The player's nine lifetime statistics, an icon and a number each, from a
// layout file; a balloon explains an icon while a finger is on it.
class UserStat : public gx::GXLayer {
public:
    static const int kIcons = 9;

    static UserStat* create();
    ~UserStat() override;
    bool init() override;
    // Escape closes the statistics as their exit button does.
    void onKeyBack() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchEnded(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void MakeInitialPos();
    void initBack();
    void InitLayout();
    void ShowBaloon(int n);
    void HideBalloon();
    void ExitCallback(gx::GXObject* sender, gx::ui::TouchEventType type);
    void FreeMe();

    gx::GXSprite* getBalloon() const { return m_pBalloon; }
    gx::GXLabelTTF* getBalloonLabel() const { return m_pBalloonLabel; }
    gx::GXLabelTTF* getTitle() const { return m_pTitle; }
    gx::ui::Widget* getCountLabel(int icon) const { return m_pCounts[icon]; }
    gx::ui::TouchGroup* getTouchGroup() const { return m_pTouchGroup; }

private:
    bool inside(gx::ui::Widget* widget, gx::GXPoint point) const;
    gx::GXPoint designPoint(gx::GXTouch* touch) const;

    gx::ui::TouchGroup* m_pTouchGroup = nullptr;
    gx::ui::Layout* m_pRoot = nullptr;
    gx::ui::Widget* m_pIcons[kIcons] = {};
    gx::ui::Widget* m_pCounts[kIcons] = {};
    gx::ui::Widget* m_pExit = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    KZUserInfo* m_pUserInfo = nullptr;
    gx::GXSprite* m_pDimmer = nullptr;
    gx::GXSprite* m_pBalloon = nullptr;
    gx::GXLabelTTF* m_pBalloonLabel = nullptr;
    gx::GXLabelTTF* m_pTitle = nullptr;
};
