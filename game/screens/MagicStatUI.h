#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {
class GXProgressTimer;
class GXSprite;
}  // namespace gx

class KZAnimation;
class KZGameInfo;
class KZMonster;

// The magic gauge that hangs from a top corner of the match, one per
// fighter: the fighter's element icon fills from the bottom as its magic
// rises, with a wave on the surface, bubbles once past 20, and a burst,
// glow, rings, star and a looping sound while it is full.
class MagicStatUI : public gx::GXNode {
public:
    static constexpr int kBubbles = 5;

    static MagicStatUI* create(KZMonster* fighter);
    explicit MagicStatUI(KZMonster* fighter);
    ~MagicStatUI() override;
    bool init() override;
    void update(float dt) override;

    void SetFullEffect(bool on);
    void UpdateBubble();
    void PlaySound(const char* file);
    void PlayEfSound(gx::GXObject* file);
    void StopSpriteActions(gx::GXObject* node);

    gx::GXSprite* getFrame() const { return m_pFrame; }
    gx::GXProgressTimer* getFill() const { return m_pFill; }
    gx::GXSprite* getWave() const { return m_pWave; }
    gx::GXSprite* getGlow() const { return m_pGlow; }
    gx::GXSprite* getStar() const { return m_pStar; }
    gx::GXSprite* getRing(int ring) const { return m_pRings[ring]; }
    gx::GXSprite* getBubble(int bubble) const { return m_pBubbles[bubble]; }
    bool isFull() const { return m_bFull; }
    float getFillLevel() const { return m_fFillLevel; }

private:
    void InitLayout();

    KZMonster* m_pFighter = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    KZAnimation* m_pAnimation = nullptr;
    gx::GXSprite* m_pFrame = nullptr;
    gx::GXSprite* m_pSlot = nullptr;
    gx::GXSprite* m_pEmptyIcon = nullptr;
    gx::GXProgressTimer* m_pFill = nullptr;
    gx::GXSprite* m_pRings[2] = {};
    gx::GXSprite* m_pGlow = nullptr;
    gx::GXSprite* m_pWave = nullptr;
    gx::GXSprite* m_pCover = nullptr;
    gx::GXSprite* m_pBubbles[kBubbles] = {};
    gx::GXSprite* m_pStar = nullptr;
    gx::GXSprite* m_pBurst = nullptr;
    bool m_bFull = false;
    float m_fFillLevel = 0;
};
