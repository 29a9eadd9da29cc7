#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {
class GXLabelTTF;
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
}  // namespace gx

class KZUserInfo;

// The magic-stone counter in the top-right corner of nearly every screen.
// One exists for the whole process: the session keeps it and each screen
// takes it in turn. A change of the balance is saved at once; the number on
// screen counts towards it in ten steps of 0.1 s.
class MagicStone : public gx::GXNode {
public:
    static MagicStone* create();
    ~MagicStone() override;
    bool init() override;

    // Just above the top edge, right-aligned, out of sight.
    void MakeInitialPos();
    // Starts counting and slides into the corner; the tutorial hides "+".
    void MakeMoveIn(bool showPlus);
    void MakeMoveOut();
    // Adds to the balance (negative to spend; the caller checks first).
    void UpdateCoin(int amount);
    void SetBackPos();
    void CountCoin(float dt);
    void PlusButtonCallback(gx::GXObject* sender);
    // The reward of a watched video: a chime and 300 stones.
    void PurchaseADComplete();

    int getShownCoin() const { return m_nShownCoin; }
    int getCountStep() const { return m_nCountStep; }
    gx::GXSprite* getStoneIcon() const { return m_pStoneIcon; }
    gx::GXLabelTTF* getCoinLabel() const { return m_pCoinLabel; }
    gx::GXSprite* getBackground() const { return m_pBackground; }
    gx::GXMenu* getPlusMenu() const { return m_pPlusMenu; }

private:
    void InitBackground();
    void InitPlusButton();
    void InitCoinLabel();
    float plusWidth() const;

    KZUserInfo* m_pUserInfo = nullptr;
    gx::GXSprite* m_pBackground = nullptr;
    gx::GXSprite* m_pStoneIcon = nullptr;
    gx::GXMenu* m_pPlusMenu = nullptr;
    gx::GXMenuItemSprite* m_pPlusItem = nullptr;
    gx::GXSize m_obDesignSize;
    int m_nShownCoin = 0;
    int m_nCountStep = 0;
    gx::GXLabelTTF* m_pCoinLabel = nullptr;
    bool m_bPlusShown = false;
};

// The counter the session keeps (KZGameInfo::GetMagicStone), as the screens
// know it; null until the screens' maker has made it.
extern MagicStone* g_magicStone;
