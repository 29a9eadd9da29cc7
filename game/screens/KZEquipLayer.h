#pragma once

#include <string>

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "extensions/studio/widgets/Widget.h"
#include "game/shell/KZMonStd.h"
#include "game/shell/KZMonsterInfo.h"

namespace gx {
class GXString;
}  // namespace gx

namespace gx::extension {
class GXArmature;
}  // namespace gx::extension

namespace gx::ui {
class LoadingBar;
class ScrollView;
class TouchGroup;
}  // namespace gx::ui

class KZGameInfo;
class KZSelectLayer;
class KZUserInfo;

// The dressing screen the selection opens over itself for one character:
// its five sets and, for each of five part types, six items, bought with
// magic stones, worn or taken off, previewed by holding an icon, with six
// stat bars. Every equip and purchase is saved at once; leaving after a
// change asks, and then puts back what the character wore on entry
// (purchases stay).
class KZEquipLayer : public gx::GXLayer {
public:
    static constexpr int kStatBars = 6;
    static constexpr int kSets = KZMonStd::kSetLevelCount;
    static constexpr int kParts = KZMonStd::kPartItemCount;
    static constexpr int kPartTypes = KZMonStd::kPartTypeCount;

    static KZEquipLayer* create(KZMonsterInfo* record);
    explicit KZEquipLayer(KZMonsterInfo* record);
    ~KZEquipLayer() override;
    bool init() override;
    // Escape goes back as the exit button does.
    void onKeyBack() override;
    void onStopRunning() override;

    // The selection screen hands over its preview: this screen shows it
    // where its layout keeps the character.
    void TakePreview(gx::extension::GXArmature* preview);

    void UpdateStatus(KZMonsterInfo* record);
    void UpdateSetButtonState();
    void UpdatePartsButtonState(bool force);
    void RecallPartsImage();
    void PartsForYou();
    void UnlockEquip();
    void UnlockParts();
    void MenuButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type);
    void PartsTypeButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type);
    void SetEquipButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type);
    void SetIconTouchEvent(gx::GXObject* sender, gx::ui::TouchEventType type);
    void PartsEquipButtonEvent(gx::GXObject* sender, gx::ui::TouchEventType type);
    void PartsIconTouchEvent(gx::GXObject* sender, gx::ui::TouchEventType type);
    void RestoreAndExit();
    void FreeMe();

    gx::ui::LoadingBar* getStatBar(int bar) const { return m_pStatBars[bar]; }
    gx::ui::Widget* getSetButton(int level) const { return m_pSetButtons[level]; }
    gx::ui::Widget* getSetIcon(int level) const { return m_pSetIcons[level]; }
    gx::ui::Widget* getSetPrice(int level) const { return m_pSetPrices[level]; }
    gx::ui::Widget* getPartsButton(int item) const { return m_pPartsButtons[item]; }
    gx::ui::Widget* getPartsIcon(int item) const { return m_pPartsIcons[item]; }
    gx::ui::Widget* getPartsPrice(int item) const { return m_pPartsPrices[item]; }
    gx::ui::Widget* getPartTypeTab(int type) const { return m_pPartTypeTabs[type]; }
    gx::ui::Widget* getMenuButton(const char* name) const;
    gx::ui::ScrollView* getPartsScroll() const { return m_pPartsScroll; }
    gx::extension::GXArmature* getPreview() const { return m_pPreview; }
    int getPartType() const { return m_nPartType; }
    int getSetState(int level) const { return m_nSetStates[level]; }
    int getPartsState(int item) const { return m_nPartsStates[item]; }
    const KZMonsterInfo& getPreviewRecord() const { return m_stPreviewRecord; }

private:
    void LoadStandardInfo();
    void InitLayout();
    void InitSets(gx::ui::Widget* panel);
    void InitParts(gx::ui::Widget* panel);
    KZSelectLayer* selectLayer();
    // Gives the preview back to the selection screen at that z order and
    // closes this screen.
    void ReturnPreview(int z);
    void SaveWornEquipment();
    void OfferPurchase(bool set, int index, int price);
    void OfferStonePurchase();
    bool changedSinceEntry() const;
    void ShowPanel(bool sets);
    int indexOf(gx::GXObject* sender, gx::ui::Widget* const* widgets, int count) const;

    KZGameInfo* m_pGameInfo = nullptr;
    KZUserInfo* m_pUserInfo = nullptr;
    KZMonsterInfo* m_pRecord = nullptr;
    KZMonsterInfo m_stEntry;
    KZMonsterInfo m_stPreviewRecord;
    gx::extension::GXArmature* m_pPreview = nullptr;
    gx::ui::TouchGroup* m_pTouchGroup = nullptr;
    gx::ui::Widget* m_pRoot = nullptr;
    gx::ui::LoadingBar* m_pStatBars[kStatBars] = {};
    gx::ui::Widget* m_pExitButton = nullptr;
    gx::ui::Widget* m_pConfirmButton = nullptr;
    gx::ui::Widget* m_pSetsTab = nullptr;
    gx::ui::Widget* m_pPartsTab = nullptr;
    gx::ui::Widget* m_pInPos = nullptr;
    gx::ui::Widget* m_pOutPos = nullptr;
    gx::ui::Widget* m_pSetsPanel = nullptr;
    gx::ui::Widget* m_pPartsPanel = nullptr;
    gx::ui::Widget* m_pCharacterPanel = nullptr;
    gx::ui::Widget* m_pPartTypeTabs[kPartTypes] = {};
    gx::ui::ScrollView* m_pSetsScroll = nullptr;
    gx::ui::ScrollView* m_pPartsScroll = nullptr;
    gx::ui::Widget* m_pSetButtons[kSets] = {};
    gx::ui::Widget* m_pSetPrices[kSets] = {};
    gx::ui::Widget* m_pSetIcons[kSets] = {};
    gx::ui::Widget* m_pPartsButtons[kParts] = {};
    gx::ui::Widget* m_pPartsPrices[kParts] = {};
    gx::ui::Widget* m_pPartsIcons[kParts] = {};
    gx::GXNode* m_pStatNames[kParts] = {};
    gx::GXNode* m_pStatValues[kParts] = {};
    int m_nSetPrice[kSets] = {};
    MON_STD_STAT m_stSetStat[kSets] = {};
    int m_nPartsPrice[kPartTypes][kParts] = {};
    MON_STD_STAT m_stPartsStat[kPartTypes][kParts] = {};
    int m_nPartType = 0;
    int m_nSetStates[kSets] = {};
    int m_nPartsStates[kParts] = {};
    int m_nChosenSet = 0;
    int m_nChosenParts = 0;
    std::string m_sButtonImages[3];
};
