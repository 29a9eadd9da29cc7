#pragma once

#include <cstdint>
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

// The game's shared table of flip-book animations, read once from
// "Animations.plist": it loads the sheets the table names, registers one
// animation per entry in the engine's animation cache and hands out sprites
// and ready-made actions by name.
class KZAnimation : public gx::GXObject {
public:
    static KZAnimation* sharedInstance();
    // Drops the table; the next sharedInstance() reads it and loads its
    // sheets again. For a host that purges the engine's frame and animation
    // caches and goes on: the table's names would point at nothing.
    static void purgeSharedInstance();

    KZAnimation() = default;
    ~KZAnimation() override;
    KZAnimation(const KZAnimation&) = delete;
    KZAnimation& operator=(const KZAnimation&) = delete;

    virtual bool init();

    // Null with "Frame is nil [%s]" for a frame that is not cached.
    gx::GXSprite* CreateSprite(const std::string& frameName);
    gx::GXString* GetFirstFrameName(const std::string& animationName);
    gx::GXSprite* CreateFirstFrameSprite(const std::string& animationName);
    float GetDelay(const std::string& animationName);
    gx::GXAnimate* GetAnimate(const std::string& animationName, float speed);
    gx::GXFiniteTimeAction* GetEffectAction(const std::string& animationName, std::uint8_t opacity, float scaleX,
                                            float scaleY, float speed, float fadeInTime, float outTime);
    gx::GXSpriteBatchNode* DetachEffectNode();

    // The frame-list grammar, shared with the per-character sets: tokens
    // split at ";", "a-b" expanded upward (with descending also "a+b"
    // downward), at most kMaxRangeFrames frames a range.
    static gx::GXArray* SplitFrameList(const std::string& list, bool descending = false);
    static const int kMaxListLength = 1023;
    static const int kMaxRangeFrames = 1000;
    static const unsigned kBatchCapacity = 21;

    // One row of an animation file, the same in the shared table and in the
    // per-character and per-stage sets.
    struct Row {
        bool valid = false;
        std::string sheet;
        std::string image;
        std::string group;
        gx::GXDictionary* data = nullptr;
    };
    static Row ReadRow(gx::GXObject* row);
    // Registers the row's animations in the shared cache and their delays in
    // delays; the first frames go to firstFrames when it is given, and only
    // then is a missing frame logged.
    static void AddRowAnimations(const Row& row, bool descending, gx::GXDictionary* delays,
                                 gx::GXDictionary* firstFrames);
    static gx::GXSprite* SpriteOfFrame(const std::string& frameName);
    static float DelayOf(gx::GXDictionary* delays, const std::string& animationName);
    static gx::GXAnimate* AnimateOf(gx::GXDictionary* delays, const std::string& animationName, float speed);
    // Shows the animation with fadeIn, then, half an out time before it ends,
    // scales to (scaleX, scaleY) while fadeOut runs.
    static gx::GXFiniteTimeAction* EffectAction(gx::GXAnimate* animate, gx::GXFiniteTimeAction* fadeIn,
                                                gx::GXFiniteTimeAction* fadeOut, float scaleX, float scaleY,
                                                float outTime);

    gx::GXDictionary* m_pAnimationDict = nullptr;
    gx::GXDictionary* m_pSheetDict = nullptr;
    gx::GXDictionary* m_pDelayDict = nullptr;
    gx::GXDictionary* m_pFirstFrameDict = nullptr;
    gx::GXSpriteBatchNode* m_pBatchNode = nullptr;
    gx::GXAnimationCache* m_pAnimationCache = nullptr;

private:
    void LoadAnimations();
    void LoadSheet(const std::string& sheet);
    static gx::GXArray* MakeFrameArray(const std::string& imageName, gx::GXArray* tokens, bool logMissing);
};
