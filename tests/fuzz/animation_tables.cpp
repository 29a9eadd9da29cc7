// Reads arbitrary bytes as one of the game's animation tables (the shared
// Animations.plist, or a character's or a stage's own set): every row
// registers its animations, its frame lists read in both grammars, and each
// animation then plays on a sprite as an effect node plays it. Frames
// "fx_0.png" to "fx_15.png" are cached, so lists that name them get frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/GXFadeActions.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "game/fighters/KZAnimation.h"
#include "tests/fuzz/FuzzGLContext.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/harness/GXTestTextures.h"

namespace {

// A sheet of format 1: a frame, its offset and its size each.
void cacheFrames()
{
    gx::GXDictionary* frames = gx::GXDictionary::create();
    for (int i = 0; i < 16; ++i) {
        gx::GXDictionary* frame = gx::GXDictionary::create();
        frame->setObject(gx::GXString::create("{{0,0},{2,2}}"), "frame");
        frame->setObject(gx::GXString::create("{0,0}"), "offset");
        frame->setObject(gx::GXString::create("{2,2}"), "sourceSize");
        frames->setObject(frame, "fx_" + std::to_string(i) + ".png");
    }
    gx::GXDictionary* metadata = gx::GXDictionary::create();
    metadata->setObject(gx::GXString::create("1"), "format");
    gx::GXDictionary* sheet = gx::GXDictionary::create();
    sheet->setObject(frames, "frames");
    sheet->setObject(metadata, "metadata");
    gx::GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(sheet,
                                                                                    gx::test::gxTestWhiteTexture());
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
}

void play(gx::GXDictionary* delays, const std::string& name, gx::GXSprite* sprite)
{
    gx::GXAnimate* animate = KZAnimation::AnimateOf(delays, name, 1.5f);
    if (!animate) {
        return;
    }
    gx::GXFiniteTimeAction* effect = KZAnimation::EffectAction(animate, gx::GXFadeTo::create(0.1f, 255),
                                                               gx::GXFadeTo::create(0.1f, 0), 1.2f, 1.2f, 0.2f);
    effect->startWithTarget(sprite);
    for (int i = 0; i < 4 && !effect->isDone(); ++i) {
        effect->step(0.25f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        gxFuzzMakeGLContextCurrent();
        cacheFrames();
        return true;
    }();
    (void)ready;
    gx::GXDictionary* table = gx::GXDictionary::createWithContentsOfFile(gxFuzzInputFile(data, size).c_str());
    auto* rows = table ? dynamic_cast<gx::GXDictionary*>(table->objectForKey("Animation")) : nullptr;
    gx::GXSprite* sprite = gx::GXSprite::createWithSpriteFrameName("fx_0.png");
    for (bool descending : {false, true}) {
        gx::GXDictionary* delays = gx::GXDictionary::create();
        gx::GXDictionary* firstFrames = gx::GXDictionary::create();
        gx::GXDictElement* row = nullptr;
        GXDICT_FOREACH(rows, row)
        {
            const KZAnimation::Row read = KZAnimation::ReadRow(row->getObject());
            if (read.valid) {
                KZAnimation::AddRowAnimations(read, descending, delays, descending ? nullptr : firstFrames);
            }
        }
        gx::GXDictElement* delay = nullptr;
        GXDICT_FOREACH(delays, delay)
        {
            play(delays, delay->getStrKey(), sprite);
        }
        gx::GXAnimationCache::purgeSharedAnimationCache();
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
