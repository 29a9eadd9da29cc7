#pragma once

#include <string>

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx {
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
class GXString;
}  // namespace gx

namespace gx::extension {
class GXArmature;
}  // namespace gx::extension

namespace gx::ui {
class Layout;
class LoadingBar;
class TouchGroup;
}  // namespace gx::ui

class KZGameInfo;
class KZMonsterInfo;
class KZSelectScroll;
class KZUserInfo;

// The screen where the player picks the fighter for the coming match: the
// circular scroll of the sixteen characters and a random entry, a preview of
// the centred character in its equipment, six stat bars and its element
// stone. "Ready" fills both fighters' records and goes on to the match (the
// tournament's bracket in mode 4); the equipment button opens the dressing
// screen over this one.
class KZSelectLayer : public gx::GXLayer {
public:
    static constexpr int kStatBars = 6;
    static constexpr int kStones = 16;

    static gx::GXScene* scene();
    static KZSelectLayer* create();
    ~KZSelectLayer() override;
    bool init() override;
    // Escape goes back as the exit button does.
    void onKeyBack() override;
    void onTransitionInFinished() override;
    void onTransitionOutStarted() override;
    void onStopRunning() override;

    // What the scroll and its entries call.
    void SelectCharacterComplete(KZMonsterInfo* record);
    void EquipButtonEnable(bool enable);
    void ReadyButtonEnable(bool enable);
    void CharUnlocked();

    // What the equipment screen calls.
    void EquipSetItem(short character, short setLevel, bool save);
    void EquipPartsItem(short character, char letter, short slot, short item, bool save);
    void CharacterReposition();
    void UpdateStatus();

    void buttonClick(gx::GXObject* sender, gx::ui::TouchEventType type);
    void GoSelect();
    void ClearMemory();
    void UpdateElementStone();
    void ShowRandom();
    void HideRandom();
    void RecallCharacter();
    gx::GXString* GetCharFileName();
    void animationEvent(gx::extension::GXArmature* armature, gx::extension::MovementEventType type,
                        const char* movementName);
    bool EquipPartsItemSetting(const char* boneName, const char* imageName, short item);
    // The skin frame of a bone's frame name at a set level: each character
    // followed by "_" becomes the level's digit.
    static std::string GetNewSkin(const std::string& name, short level);
    void RandomButtonCallback(gx::GXObject* sender);
    // Readies the character, whatever the scroll shows: the random entry's
    // draw, and a computer told which character to play.
    void ReadyWithCharacter(int character);
    // A network game goes on to the versus screen once both records are
    // exchanged and the sides elected.
    void CheckMultiReady(float dt);

    gx::extension::GXArmature* getPreview() const { return m_pPreview; }
    // The equipment screen borrows the preview and gives it back.
    void setPreview(gx::extension::GXArmature* preview) { m_pPreview = preview; }
    KZSelectScroll* getScroll() const { return m_pScroll; }
    int getSelectedIndex() const { return m_nSelectedIndex; }
    KZMonsterInfo* getSelectedRecord() const { return m_pSelectedRecord; }
    gx::ui::Widget* getEquipButton() const { return m_pEquipButton; }
    gx::ui::Widget* getReadyButton() const { return m_pReadyButton; }
    gx::ui::Widget* getExitButton() const { return m_pExitButton; }
    gx::ui::Widget* getStoneSlot() const { return m_pStoneSlot; }
    gx::ui::LoadingBar* getStatBar(int bar) const { return m_pStatBars[bar]; }
    gx::GXSprite* getHiddenStatsSign() const { return m_pHiddenStatsSign; }
    gx::GXSprite* getNoCharacterSign() const { return m_pNoCharacterSign; }
    gx::GXMenu* getRandomMenu() const { return m_pRandomMenu; }
    gx::GXMenuItemSprite* getRandomItem() const { return m_pRandomItem; }
    bool isEquipEnabled() const { return m_bEquipEnabled; }
    bool isReadyEnabled() const { return m_bReadyEnabled; }
    bool isTryOutLook() const { return m_bTryOutLook; }
    bool isStarted() const { return m_bStarted; }

private:
    void OfferTryOut();
    void LoadLayout();
    void MakeScroll();
    void MakeRandomButton();
    void OpenEquipment();
    void StartMatch();
    // The network game's part of init and of "ready".
    void EnterNetworkGame();
    void StartNetworkMatch();
    bool IsNetworkGame() const;
    // Whether the sides have gone unelected longer than the peer may hold a
    // match; the network game then ends as if the peer had left.
    bool ElectionOverdue(float dt);
    // The first fighter's record of a local match: the stored one, or the
    // try-out offer's loan outfit.
    void FillOwnRecord();
    bool buttonsAccepted(gx::GXObject* sender);
    // The layout's widgets go with the touch group when the screen leaves.
    void forgetWidgets();

    KZGameInfo* m_pGameInfo = nullptr;
    KZUserInfo* m_pUserInfo = nullptr;
    gx::extension::GXArmature* m_pPreview = nullptr;
    KZSelectScroll* m_pScroll = nullptr;
    gx::ui::TouchGroup* m_pTouchGroup = nullptr;
    gx::ui::Widget* m_pEquipButton = nullptr;
    gx::ui::Widget* m_pExitButton = nullptr;
    gx::GXPoint m_obEquipHome;
    gx::ui::Widget* m_pReadyButton = nullptr;
    gx::GXSprite* m_pHiddenStatsSign = nullptr;
    gx::GXSprite* m_pNoCharacterSign = nullptr;
    bool m_bFirstSelection = true;
    gx::ui::Widget* m_pPatternBackground = nullptr;
    gx::ui::Widget* m_pStones[kStones] = {};
    gx::ui::Widget* m_pStoneSlot = nullptr;
    gx::ui::LoadingBar* m_pStatBars[kStatBars] = {};
    gx::ui::Widget* m_pStonePanel = nullptr;
    gx::ui::Layout* m_pRoot = nullptr;
    int m_nSelectedIndex = -1;
    KZMonsterInfo* m_pSelectedRecord = nullptr;
    bool m_bEquipEnabled = true;
    bool m_bReadyEnabled = true;
    bool m_bTryOutLook = false;
    bool m_bStarted = false;
    // How long this side, ready, has waited for the sides to be elected.
    float m_fElectionWait = 0.0f;
    gx::GXMenuItemSprite* m_pRandomItem = nullptr;
    gx::GXMenu* m_pRandomMenu = nullptr;
};
