#pragma once

#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "game/online/Leaderboards.h"

namespace gx {
class GXLabelTTF;
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
}  // namespace gx

// The game's own leaderboard pop-up: a dimmed screen and a panel that lists a
// board's best scores with their ranks, the local player's own row marked,
// and arrows that page through the seven boards. Modal; the close button
// takes it away.
class BoardPopup : public gx::GXLayer {
public:
    static constexpr int kRowCount = 10;

    // Adds a pop-up on that board to the running scene; null when there is
    // no running scene or the board is not 0 to 6.
    static BoardPopup* Show(int board);
    static BoardPopup* create(int board);

    explicit BoardPopup(int board);
    ~BoardPopup() override;
    bool init() override;
    void onStartRunning() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void MakeInitialPos();
    void MenuCallback(gx::GXObject* sender);
    // Shows that board (wrapping around the seven) and loads its scores.
    void ShowBoard(int board);
    void FreeMe();

    int GetBoard() const { return m_nBoard; }
    // The texts the rows show: rank, name and score of each row.
    const std::vector<Leaderboards::Score>& GetRows() const { return m_rows; }
    gx::GXLabelTTF* GetTitleLabel() const { return m_pTitleLabel; }
    gx::GXMenuItemSprite* GetCloseItem() const { return m_pCloseItem; }
    gx::GXMenuItemSprite* GetNextItem() const { return m_pNextItem; }
    gx::GXMenuItemSprite* GetPreviousItem() const { return m_pPreviousItem; }

private:
    void ShowRows(const std::vector<Leaderboards::Score>& scores, const Leaderboards::Score& own);

    int m_nBoard;
    // Scores that arrive for a board the player has already paged away from
    // are not shown.
    int m_nLoadSerial = 0;
    std::vector<Leaderboards::Score> m_rows;
    gx::GXSprite* m_pDimmer = nullptr;
    gx::GXSprite* m_pPanel = nullptr;
    gx::GXLabelTTF* m_pTitleLabel = nullptr;
    gx::GXLabelTTF* m_pRowLabels[kRowCount + 1][3] = {};
    gx::GXMenu* m_pMenu = nullptr;
    gx::GXMenuItemSprite* m_pCloseItem = nullptr;
    gx::GXMenuItemSprite* m_pNextItem = nullptr;
    gx::GXMenuItemSprite* m_pPreviousItem = nullptr;
};
