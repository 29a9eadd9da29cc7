#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZUserInfo;

// The options panel: music, effects and vibration switches, the two control
// layouts, the three slide modes, recording, the statistics, rating and the
// how-to pages. Every change is saved and applied when the touch ends.
class Option : public gx::GXLayer {
public:
    // Two sprites showing one setting: the "n" (on, chosen) look first, the
    // "s" (off, not chosen) look second.
    struct ImagePair {
        gx::GXSprite* first = nullptr;
        gx::GXSprite* second = nullptr;
    };
    enum Pair {
        kMusic,
        kEffects,
        kVibration,
        kControl0,
        kControl1,
        kSlide0,
        kSlide1,
        kSlide2,
        kRate,
        kRecording,
        kUserStat,
        kPairCount
    };

    static Option* create();
    ~Option() override;
    bool init() override;
    void onTransitionInFinished() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchEnded(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void MakeInitialPos();
    void ShowToggle(const ImagePair& pair, const ImagePair* inverted, bool on);
    void ShowChoice(int chosen);
    void AnimatePress(const ImagePair& pair, bool release);
    void HowToCallback(gx::GXObject* sender);
    void ExitCallback(gx::GXObject* sender);
    // Escape closes the pop-up as its exit button does.
    void onKeyBack() override;
    void FreeMe();

    const ImagePair& getPair(Pair which) const { return m_aPairs[which]; }
    gx::GXSprite* getPanel() const { return m_pPanel; }
    bool hasHowToButton() const { return m_bHowTo; }

private:
    void initBack();
    void InitBase();
    void InitExitButton();
    void InitSoundToggles();
    void InitControlType();
    void InitSlideMode();
    void InitRecording();
    void InitUserStatButton();
    ImagePair makePair(const char* first, const char* second, gx::GXPoint position);
    bool hits(const ImagePair& pair, gx::GXPoint point);
    gx::GXPoint designPoint(gx::GXTouch* touch);
    void endOnPressedPair();

    KZUserInfo* m_pUserInfo = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    gx::GXSprite* m_pDimmer = nullptr;
    gx::GXSprite* m_pPanel = nullptr;
    ImagePair m_aPairs[kPairCount];
    int m_nPressed = -1;
    bool m_bMusicPressed = false;
    bool m_bEffectsPressed = false;
    bool m_bVibrationPressed = false;
    bool m_bControlPressed = false;
    bool m_bSlidePressed = false;
    int m_nChosenSlide = 0;
    bool m_bHowTo = false;
};
