#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {
class GXLabelTTF;
class GXMenu;
class GXMenuItemSprite;
class GXObject;
class GXSprite;
}  // namespace gx

class KZGameInfo;

// The quick chat of a network game: a tab at the bottom edge that slides up
// a list of seven canned phrases; a chosen phrase goes to the peer, whose
// banner shows it. Three phrases a list, then the tab goes until a new list.
class NWChating : public gx::GXNode {
public:
    static constexpr int kPhraseCount = 7;
    static constexpr int kMaxSent = 3;

    static NWChating* create();
    ~NWChating() override;
    bool init() override;

    void InitBackground();
    // The closed place: only the tab shows, at the bottom edge.
    void MakeInitialPos();
    // A new list from the phrase number base (28 on the selection, 21 in the
    // match, 14 after it); the count of sent phrases starts again.
    void UpdateMessageList(int base);
    void Unvis();

    bool isOpen() const { return m_bOpen; }
    int getSentCount() const { return m_nSent; }
    int getBase() const { return m_nBase; }
    gx::GXSprite* getBackground() const { return m_pBackground; }
    gx::GXMenu* getPhraseMenu() const { return m_pPhraseMenu; }
    gx::GXMenu* getTabMenu() const { return m_pTabMenu; }
    gx::GXSprite* getArrow() const { return m_pArrow; }
    // Null once the phrase has left the list.
    gx::GXMenuItemSprite* getPhraseButton(int index) const;
    gx::GXLabelTTF* getPhraseLabel(int index) const;

    void TabClicked(gx::GXObject* sender);
    void PhraseClicked(gx::GXObject* sender);

private:
    void BuildMenus();
    void BuildLabels();
    void LayoutLabels();
    void Open();
    void Close();
    gx::GXPoint ClosedPosition();

    KZGameInfo* m_pGameInfo = nullptr;
    gx::GXSprite* m_pBackground = nullptr;
    gx::GXMenu* m_pPhraseMenu = nullptr;
    gx::GXMenuItemSprite* m_pPhraseButtons[kPhraseCount] = {};
    gx::GXLabelTTF* m_pPhraseLabels[kPhraseCount] = {};
    gx::GXMenu* m_pTabMenu = nullptr;
    gx::GXSprite* m_pArrow = nullptr;
    int m_nBase = 21;
    bool m_bOpen = false;
    int m_nSent = 0;
};
