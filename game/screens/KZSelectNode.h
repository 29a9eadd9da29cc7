#pragma once

#include <string>

#include "engine/base_nodes/GXNode.h"
#include "game/shell/KZMonStd.h"

namespace gx {
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZMonsterInfo;
class KZSelectScroll;
class KZUserInfo;

// One entry of the character scroll: the portrait, and for a locked
// character a wiggling lock that opens the unlock box (its conditions, and
// the price in magic stones when they are not all met).
class KZSelectNode : public gx::GXNode {
public:
    static constexpr int kRandomIndex = 122;

    static KZSelectNode* create(gx::GXSize size, int index);
    KZSelectNode(gx::GXSize size, int index);
    ~KZSelectNode() override;
    bool init() override;

    void RunUnlockAction();
    void StopUnlockAction();
    void LockClick(gx::GXObject* sender);
    void UnlockConfirm();
    void UnlockCancel();
    // The lines of the unlock box, one per requirement, in the box's order;
    // sets the conditions-met flag.
    std::string UnlockConditionText();

    int getIndex() const { return m_nIndex; }
    KZMonsterInfo* getRecord() const { return m_pRecord; }
    gx::GXSprite* getPortrait() const { return m_pPortrait; }
    gx::GXMenu* getLockMenu() const { return m_pLockMenu; }
    gx::GXMenuItemSprite* getLockButton() const { return m_pLockButton; }
    gx::GXSprite* getLockHint() const { return m_pLockHint; }
    gx::GXSprite* getTryOutMark() const { return m_pTryOutMark; }
    bool isShown() const { return m_bShown; }
    void setShown(bool shown) { m_bShown = shown; }
    bool isConditionsMet() const { return m_bConditionsMet; }

private:
    void MakePortrait();
    void MakeLock();
    KZSelectScroll* scroll();
    void OfferStonePurchase();

    gx::GXSize m_obSize;
    int m_nIndex = 0;
    gx::GXMenu* m_pLockMenu = nullptr;
    gx::GXMenuItemSprite* m_pLockButton = nullptr;
    gx::GXSprite* m_pPortrait = nullptr;
    bool m_bShown = false;
    bool m_bConditionsMet = false;
    KZMonsterInfo* m_pRecord = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    KZUserInfo* m_pUserInfo = nullptr;
    gx::GXSprite* m_pLockHint = nullptr;
    gx::GXSprite* m_pTryOutMark = nullptr;
    MON_UNLOCK_CONDITION m_stCondition{};
    MON_UNLOCK_SECOND_CONDITION m_stSecondCondition{};
};
