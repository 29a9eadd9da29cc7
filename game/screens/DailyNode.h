#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {
class GXLabelTTF;
class GXSprite;
}  // namespace gx

// One step of the daily bonus ladder: its stones, its icon, and the light of
// today or the stamp of a step already taken.
class DailyNode : public gx::GXNode {
public:
    static const int kSteps = 7;
    // The stones of each step, for the labels and the credit alike.
    static const int kStones[kSteps];

    // Null, logged, for a step outside 0 to 6.
    static DailyNode* create(int step);
    ~DailyNode() override;
    bool init() override;

    // True lights the node up as today's, false stamps it as taken.
    void MarkDay(bool today);

    gx::GXSprite* getStamp() const { return m_pStamp; }
    gx::GXSprite* getLight() const { return m_pLight; }
    gx::GXLabelTTF* getLabel() const { return m_pLabel; }

private:
    gx::GXSprite* m_pBackground = nullptr;
    gx::GXSprite* m_pLight = nullptr;
    gx::GXSprite* m_pIcon = nullptr;
    gx::GXSprite* m_pStamp = nullptr;
    gx::GXLabelTTF* m_pLabel = nullptr;
    int m_nStep = 0;
};
