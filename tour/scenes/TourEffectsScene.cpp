/*
 * Lays out the game's effect animations as a grid of looping sprites, one cell for each entry of
 * kEffects. For each entry, framesOf loads that entry's sheet into the shared frame cache and
 * collects the frames that exist. init then makes a sprite from the first frame, shrinks it to fit
 * a cell, places it by the cell's index and plays all the frames forever. An entry whose frames
 * are all missing leaves its cell empty; it does not pull later entries forward.
 */
#include "tour/scenes/TourEffectsScene.h"

#include <algorithm>
#include <string>

#include "engine/actions/GXAnimate.h"
#include "engine/actions/GXRepeat.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {40, 40, 70};
// Cells fill left to right, kColumns to a row. Cell 11, for example, is column 3 of row 1: x = 95
// + 110 * 3 = 425 and y = 440 - 140 * 1 = 300.
constexpr int kColumns = 8;
constexpr float kStride = 110.0f;
// Below the caption; rows go down from here.
constexpr float kTopRow = 440.0f;
constexpr float kRowStride = 140.0f;
// A cell's effect is shrunk to fit this size; smaller ones stay as drawn.
constexpr float kCellSize = 104.0f;

// An effect: the frames "IMAGE_FIRST.png" onwards in the sheet.
struct Effect {
    const char* sheet;
    const char* image;
    int first;
    int count;
};

// The 24 entries make three full rows of eight, at y 440, 300 and 160.
const Effect kEffects[] = {
    {"CommonEffects", "ce", 0, 6},    {"CommonEffects", "ce", 20, 6},   {"CommonEffects", "ce", 40, 4},
    {"CommonEffects", "ce", 140, 6},  {"CommonEffects", "ce", 200, 6},  {"CommonEffects", "ef_common", 60, 5},
    {"CommonEffects", "ce_ms", 0, 6}, {"CommonEffects", "cea", 0, 6},   {"CEF_0", "metal_ef", 10, 6},
    {"CEF_1", "wind_ef", 10, 6},      {"CEF_2", "wood_ef", 30, 10},     {"CEF_3", "water_ef", 30, 6},
    {"CEF_4", "fire_ef", 1, 6},       {"CEF_5", "et_ef", 7, 6},         {"CEF_6", "ston_ef", 17, 6},
    {"CEF_7", "light_ef2", 20, 5},    {"CEF_8", "dark_ef", 10, 5},      {"CEF_v", "mk12_ef", 50, 6},
    {"CEF_A", "mfire_ef", 1, 6},      {"CEF_B", "ef_winddark", 160, 6}, {"CEF_C", "ef_lightston", 50, 6},
    {"CEF_D", "ef_etwater", 180, 4},  {"CEF_E", "wdw_ef", 0, 6},        {"CEF_F", "ef_darkboss", 0, 6},
};

// Frame names are IMAGE_N.png for N from first to first + count - 1, so {"CEF_4", "fire_ef", 1, 6}
// asks for fire_ef_1.png through fire_ef_6.png. A name the cache lacks is skipped, so the array
// can be shorter than count, or empty.
GXArray* framesOf(const Effect& effect)
{
    GXSpriteFrameCache* cache = GXSpriteFrameCache::sharedSpriteFrameCache();
    // The sheet is added for every entry, including entries that share it with earlier ones.
    cache->addSpriteFramesWithFile((std::string(effect.sheet) + ".plist").c_str());
    GXArray* frames = GXArray::create();
    for (int frame = effect.first; frame < effect.first + effect.count; ++frame) {
        const std::string name = std::string(effect.image) + "_" + std::to_string(frame) + ".png";
        if (GXSpriteFrame* spriteFrame = cache->spriteFrameByName(name.c_str())) {
            frames->addObject(spriteFrame);
        }
    }
    return frames;
}

}  // namespace

GXScene* TourEffectsScene::createScene()
{
    return gxCreate<TourEffectsScene>([](TourEffectsScene* scene) { return scene->init(); });
}

bool TourEffectsScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));
    int cell = 0;
    for (const Effect& effect : kEffects) {
        GXArray* frames = framesOf(effect);
        // With no frames there is no sprite to make, but the cell is still used up below.
        if (frames->count() > 0) {
            auto* first = static_cast<GXSpriteFrame*>(frames->objectAtIndex(0));
            GXSprite* sprite = GXSprite::createWithSpriteFrame(first);
            const GXSize size = first->getOriginalSize();
            // Scaling only ever shrinks, and it is based on the first frame's original size. A
            // frame 208 points wide gets 104 / 208 = 0.5; a 60-point frame stays at 1 because min
            // caps it.
            sprite->setScale(std::min(1.0f, kCellSize / std::max(size.width, size.height)));
            sprite->setPosition(GXPoint(95.0f + kStride * static_cast<float>(cell % kColumns),
                                        kTopRow - kRowStride * static_cast<float>(cell / kColumns)));
            addChild(sprite);
            // Each frame lasts 0.08 s, so a six-frame effect loops every 0.48 s.
            sprite->runAction(
                GXRepeatForever::create(GXAnimate::create(GXAnimation::createWithSpriteFrames(frames, 0.08f))));
        }
        // Counted even for an empty entry, so the grid keeps each entry in its own place.
        ++cell;
    }
    return true;
}

}  // namespace tour
