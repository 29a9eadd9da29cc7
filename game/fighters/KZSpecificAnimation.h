#pragma once

#include <string>

#include "engine/actions/GXAction.h"
#include "engine/actions/GXAnimate.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXObject.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"

// One character's or one stage's own animation set: one file, one sheet.
// Its owner holds one reference; releasing the set drops the sheet's frames,
// while animations already taken from the shared cache play on.
class KZSpecificAnimation : public gx::GXObject {
public:
    static KZSpecificAnimation* create(char kind, bool stage);

    KZSpecificAnimation() = default;
    ~KZSpecificAnimation() override;
    KZSpecificAnimation(const KZSpecificAnimation&) = delete;
    KZSpecificAnimation& operator=(const KZSpecificAnimation&) = delete;

    virtual bool init(char kind, bool stage);

    // Null with "Frame is nil [%s]" for a frame that is not cached.
    gx::GXSprite* CreateSprite(const std::string& frameName);
    float GetDelay(const std::string& animationName);
    gx::GXAnimate* GetAnimate(const std::string& animationName, float speed);
    // The effect nodes chain animations into sequences: a missing one is
    // logged and plays as a pause of no length, so the chain still runs.
    gx::GXActionInterval* GetAnimateOrPause(const std::string& animationName, float speed);
    gx::GXFiniteTimeAction* GetEffectAction(const std::string& animationName, float scaleX, float scaleY, float speed,
                                            float fadeInTime, float outTime);

    // The shared grammar plus "a+b", expanded downward.
    static gx::GXArray* SplitFrameList(const std::string& list);

    gx::GXDictionary* m_pAnimationDict = nullptr;
    gx::GXSpriteBatchNode* m_pBatchNode = nullptr;
    gx::GXDictionary* m_pDelayDict = nullptr;
    gx::GXAnimationCache* m_pAnimationCache = nullptr;
    gx::GXString* m_pSheetPlist = nullptr;
    gx::GXString* m_pSheetImage = nullptr;

private:
    void LoadAnimations();
    void LoadSheet(const std::string& sheet);
    // The animation file the set was read from.
    std::string m_sFile;
};
