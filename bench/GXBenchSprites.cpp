#include "bench/GXBenchGroups.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/support/GXFrameBench.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"

namespace gx::bench {

namespace {

constexpr int kCrowdFrames = 8;

// One batch node for the whole crowd, sized for it up front.
GXNode* batchNodeFor(GXNode* scene, int count)
{
    GXTexture2D* sheet = GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("crowd_0.png")->getTexture();
    GXSpriteBatchNode* batch = GXSpriteBatchNode::createWithTexture(sheet, unsigned(count));
    scene->addChild(batch);
    return batch;
}

// Sprites that drift across the screen, bouncing off its edges, and spin:
// every sprite's transform changes every frame, the worst case for drawing.
class GXSpriteField : public GXScene {
public:
    // The sprites go into the scene itself, or into one batch node in it.
    static GXSpriteField* create(int count, bool batched)
    {
        auto* field = new GXSpriteField();
        field->init();
        field->autorelease();
        field->fill(count, batched ? batchNodeFor(field, count) : field);
        field->scheduleUpdate();
        return field;
    }

    void update(float dt) override
    {
        for (Mover& mover : m_movers) {
            GXPoint position = mover.sprite->getPosition();
            position.x += mover.vx * dt;
            position.y += mover.vy * dt;
            if (position.x < 0.0f || position.x > 960.0f) {
                mover.vx = -mover.vx;
            }
            if (position.y < 0.0f || position.y > 640.0f) {
                mover.vy = -mover.vy;
            }
            mover.sprite->setPosition(position);
            mover.sprite->setRotation(mover.sprite->getRotation() + mover.spin * dt);
        }
    }

private:
    struct Mover {
        GXSprite* sprite;
        float vx;
        float vy;
        float spin;
    };

    void fill(int count, GXNode* parent)
    {
        // Seeded, so that every run draws the same frames.
        std::minstd_rand random(7);
        std::uniform_real_distribution<float> x(0.0f, 960.0f);
        std::uniform_real_distribution<float> y(0.0f, 640.0f);
        std::uniform_real_distribution<float> speed(-120.0f, 120.0f);
        std::uniform_real_distribution<float> spin(-180.0f, 180.0f);
        m_movers.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const std::string frame = "crowd_" + std::to_string(i % kCrowdFrames) + ".png";
            GXSprite* sprite = GXSprite::createWithSpriteFrameName(frame.c_str());
            sprite->setPosition(x(random), y(random));
            parent->addChild(sprite);
            m_movers.push_back({sprite, speed(random), speed(random), spin(random)});
        }
    }

    std::vector<Mover> m_movers;
};

std::string withThousands(int count)
{
    std::string text = std::to_string(count);
    for (int at = int(text.size()) - 3; at > 0; at -= 3) {
        text.insert(size_t(at), ",");
    }
    return text;
}

}  // namespace

bool gxBenchSprites()
{
    // The sheet's texture needs the GL context.
    if (!gxBenchDirector()) {
        return false;
    }
    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(GX_RESOURCES_DIR "/CrowdSheet.plist");
    if (!GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("crowd_0.png")) {
        std::fprintf(stderr, "sprites: the crowd sheet is missing from %s\n", GX_RESOURCES_DIR);
        return false;
    }
    for (int count : {1000, 10000, 50000}) {
        const std::string label = "sprites: " + withThousands(count);
        for (bool batched : {true, false}) {
            const std::string name = label + (batched ? " batched" : " unbatched");
            if (!gxBenchRunScene(name, [count, batched] { return GXSpriteField::create(count, batched); })) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace gx::bench
