#pragma once

#include <cstdint>

#include "engine/base_nodes/GXNode.h"

namespace gx {
class GXFiniteTimeAction;
class GXLabelTTF;
class GXSprite;
}  // namespace gx

class KZAnimation;

// The magic stones being won, as a show: a gem fades in, cracks, breaks with
// a burst and a sparkle, and the amount rises above it as "+N". The screens
// that hand out stones place one and start it; it changes no game data.
class MagicDummy : public gx::GXNode {
public:
    static MagicDummy* create();

    ~MagicDummy() override;
    bool init() override;

    void InitSprites();
    // Plays the whole show once: the gem stages at 0, 0.3, 1.0 and 2.0 s,
    // the amount from 1 s until it has risen and faded at 2.3 s.
    void MakeMagicEffect(int amount);
    void MagicInitial();
    void MagicCrack();
    void MagicBroken();
    void MagicFinish();
    void UnvisibleSprite(gx::GXObject* sprite);
    void PlaySound(const char* file);
    void PlaySound(const char* file, float delay);
    void PlayEfSound(gx::GXObject* text);

    gx::GXNode* m_pHolder = nullptr;
    KZAnimation* m_pAnimation = nullptr;
    gx::GXSprite* m_pCrackSprite[3] = {};
    gx::GXSprite* m_pWholeSprite = nullptr;
    gx::GXSprite* m_pShardSprite[2] = {};
    gx::GXSprite* m_pGlowSprite = nullptr;
    gx::GXSprite* m_pStoneSprite = nullptr;
    gx::GXSprite* m_pBurstSprite = nullptr;
    gx::GXLabelTTF* m_pAmountLabel = nullptr;

private:
    gx::GXSprite* AddGemSprite(const char* file, gx::GXPoint anchor, int z);
    // The sprite hidden after a fade out, or after a delay.
    gx::GXFiniteTimeAction* FadeOutAndHide(float duration, gx::GXSprite* sprite);
    gx::GXFiniteTimeAction* HideAfter(float delay, gx::GXSprite* sprite);
    gx::GXFiniteTimeAction* HideAction(gx::GXSprite* sprite);
    void ShakeHolder(float strength, float up, float upTime, float down, float downTime, float settleTime);
    void SpinShards(float degrees);
    // Shown after the delay, lit to the opacity while its animation plays, then faded and hidden.
    void Flare(gx::GXSprite* sprite, float delay, std::uint8_t opacity, const char* animationName, unsigned repeats);
    bool m_bImageMissing = false;
};
