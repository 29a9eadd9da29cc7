#pragma once

#include "engine/base_nodes/GXNode.h"

// The magic-stone counter the session keeps for the whole process and hands
// from screen to screen. For now it only carries the balance; the counter's
// art and counting animation come with the menus.
class MagicStone : public gx::GXNode {
public:
    static MagicStone* create();
    bool init() override;

    // Adds to the player's balance, saved at once.
    void UpdateCoin(int amount);
    // The reward of a watched video: a chime and 300 stones.
    void PurchaseADComplete();
    int getShownCoin() const { return m_nShownCoin; }

private:
    int m_nShownCoin = 0;
};
