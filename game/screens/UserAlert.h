#pragma once

#include "engine/GXTypes.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXFiniteTimeAction;
class GXLabelTTF;
class GXSprite;
}  // namespace gx

class KZUserInfo;

// The scroll that announces a reward: a character unlocked (kind 0), an
// achievement rank reached (1) or a mission done (2). For the last two a
// burst of stones flies into the counter, which is credited once. The alert
// then rolls up, runs the caller's follow-up and goes.
class UserAlert : public gx::GXLayer {
public:
    static UserAlert* create(short kind, short index, bool autoPlay, gx::GXFiniteTimeAction* action);
    UserAlert(short kind, short index, bool autoPlay, gx::GXFiniteTimeAction* action);
    ~UserAlert() override;
    bool init() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void InitBack();
    void MakeInitialPos();
    void ShowReward(float dt);
    void CloseAlert();
    void CloseAlertLater(float dt);
    void MakeFadeInAll();
    void MakeFadeOutAll();
    void MakeFadeAll(short mode);
    void MakeFade(short mode, gx::GXNode* node);
    void PlaySound(const char* file);
    void PlaySound(const char* file, float delay);
    void PlayEfSound(gx::GXObject* file);
    void UpdateCoin();
    void EndFuncRelease();
    void FreeMe();

    int getReward() const { return m_nReward; }
    bool isCredited() const { return m_bCredited; }
    gx::GXSprite* getPanel() const { return m_pPanel; }

private:
    void InitUnlock();
    void InitAchievement();
    void InitMission();
    gx::GXLabelTTF* addPanelLabel(const char* text, float width, float height, int hAlign, int vAlign,
                                  gx::GXPoint anchor, gx::GXPoint position, gx::_gxColor3B colour, float size,
                                  const char* font);

    KZUserInfo* m_pUserInfo = nullptr;
    gx::GXSprite* m_pDimmer = nullptr;
    gx::GXSprite* m_pTitleImage = nullptr;
    gx::GXSprite* m_pCharImage = nullptr;
    gx::GXSprite* m_pLight = nullptr;
    gx::GXSprite* m_pPanel = nullptr;
    gx::GXSprite* m_pRoll = nullptr;
    gx::GXSprite* m_pStoneIcon = nullptr;
    bool m_bAutoPlay = false;
    gx::GXLabelTTF* m_pTitleLabel = nullptr;
    gx::GXLabelTTF* m_pTextLabel = nullptr;
    gx::GXLabelTTF* m_pRewardLabel = nullptr;
    int m_nReward = 0;
    short m_nKind = 0;
    short m_nIndex = 0;
    gx::GXFiniteTimeAction* m_pAction = nullptr;
    // The reward (and an achievement's rank) is paid once, in one save write.
    bool m_bCredited = false;
};
