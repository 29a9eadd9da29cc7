/*
 * Benchmarks a moving crowd of sprites drawn three ways: by a plain GL ES 2 program, by the engine
 * with the sprites in one batch node, and by the engine with the sprites straight in the scene, at
 * 1,000, 10,000 and 50,000 sprites. gxBenchSprites loads the crowd sheet into the sprite frame
 * cache, then for each size runs s_rounds rounds, each timing every selected case once. It then
 * prints one row per case: the median frame time, the spread of the rounds and, for an engine
 * case, its ratio to plain GL's time in the same round. The engine cases run a GXCrowdScene whose
 * update steps the crowd model and copies it onto sprites. timePlainGL invalidates the engine's GL
 * state cache and resets the projection afterwards, so an engine case can follow it.
 */
#include "bench/GXBenchGroups.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/GXPlainGLSprites.h"
#include "bench/support/GXBenchTable.h"
#include "bench/support/GXCrowd.h"
#include "bench/support/GXFrameBench.h"
#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTexture2D.h"

namespace gx::bench {

namespace {

// Rounds per size, set through gxBenchSetSpriteRounds before gxBenchSprites runs; zero rounds
// leaves every case without times, so no rows print.
int s_rounds = 3;
// Frames per timed run; zero or less lets framesFor choose from the sprite count.
int s_frames = 0;

std::string frameName(int frame)
{
    // Frame 3 gives "crowd_3.png", the key the sheet's frames have in the sprite frame cache.
    return "crowd_" + std::to_string(frame) + ".png";
}

GXTexture2D* crowdSheet()
{
    // The first frame's texture stands for the sheet, so this is called only after gxBenchSprites
    // has loaded the sheet and found crowd_0.png.
    return GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("crowd_0.png")->getTexture();
}

// The crowd as the engine draws it: sprites in the scene itself, or in one
// batch node sized for them up front, moved by the program each frame.
class GXCrowdScene : public GXScene {
public:
    // With batched set, the sprites go into a batch node on the sheet's texture whose capacity is
    // count; otherwise they go into the scene itself.
    static GXCrowdScene* create(int count, bool batched)
    {
        auto* scene = new GXCrowdScene();
        scene->init();
        scene->autorelease();
        GXNode* parent = scene;
        if (batched) {
            parent = GXSpriteBatchNode::createWithTexture(crowdSheet(), unsigned(count));
            scene->addChild(parent);
        }
        // m_crowd and m_sprites are filled in the same order, so index i names the same member in
        // both, which update relies on.
        scene->m_crowd = gxCrowdMake(count);
        scene->m_sprites.reserve(size_t(count));
        for (const GXCrowdMember& member : scene->m_crowd) {
            GXSprite* sprite = GXSprite::createWithSpriteFrameName(frameName(member.frame).c_str());
            sprite->setPosition(GXPoint(member.x, member.y));
            parent->addChild(sprite);
            scene->m_sprites.push_back(sprite);
        }
        // Has the director call update every frame, so the crowd moves in the timed frames.
        scene->scheduleUpdate();
        return scene;
    }

    // Steps each member by dt and copies its position and rotation onto its sprite: the program's
    // own per-frame work on top of the engine's.
    void update(float dt) override
    {
        for (size_t i = 0; i < m_crowd.size(); ++i) {
            GXCrowdMember& member = m_crowd[i];
            gxCrowdStep(member, dt);
            m_sprites[i]->setPosition(GXPoint(member.x, member.y));
            m_sprites[i]->setRotation(member.rotation);
        }
    }

private:
    std::vector<GXCrowdMember> m_crowd;
    std::vector<GXSprite*> m_sprites;
};

// Each value indexes kCaseNames and the per-case times in gxBenchSprites, so the three lists must
// stay in the same order.
enum class Case { kPlainGL, kBatched, kUnbatched };
constexpr Case kCases[] = {Case::kPlainGL, Case::kBatched, Case::kUnbatched};
constexpr const char* kCaseNames[] = {"plain GL", "batched", "unbatched"};

// The table below the shared one: each row a case of one size over the
// rounds, its time the median round and its spread the fastest and slowest.
const char* const kRowFormat = "%-34s %6s %12s %24s %12s %6s %14s\n";

constexpr int kCounts[] = {1000, 10000, 50000};

// 50000 becomes "50000", and a comma goes in at 2 to give "50,000"; 1000 gets one at 1; 100 starts
// at 0 and gets none.
std::string withThousands(int count)
{
    std::string text = std::to_string(count);
    for (int at = int(text.size()) - 3; at > 0; at -= 3) {
        text.insert(size_t(at), ",");
    }
    return text;
}

// caseName(10000, Case::kBatched) gives "sprites: 10,000 batched", the name gxBenchSelected is
// matched against.
std::string caseName(int count, Case which)
{
    return "sprites: " + withThousands(count) + " " + kCaseNames[size_t(which)];
}

// Enough frames to smooth a frame's jitter, few enough that 50,000 sprites
// on a software rasteriser finish in a minute or two.
int framesFor(int count)
{
    // 1,000 sprites give 2000, clamped to 200; 10,000 give 200; 50,000 give 40.
    return s_frames > 0 ? s_frames : std::clamp(2000000 / count, 20, 200);
}

bool timePlainGL(int count, int frames, GXFrameTimes* times)
{
    GXTexture2D* sheet = crowdSheet();
    std::vector<GXPlainGLSprites::TexRect> rects;
    for (int frame = 0; frame < kCrowdFrames; ++frame) {
        GXSpriteFrame* spriteFrame =
            GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName(frame).c_str());
        // Pixel rects are divided by the sheet's size: a frame 32 pixels wide at x 64 on a
        // 256-pixel sheet spans u 0.25 to 0.375.
        const GXRect& r = spriteFrame->getRectInPixels();
        const float w = float(sheet->getPixelsWide());
        const float h = float(sheet->getPixelsHigh());
        rects.push_back(
            {r.origin.x / w, r.origin.y / h, (r.origin.x + r.size.width) / w, (r.origin.y + r.size.height) / h});
    }
    // Plain GL works in the default vertex array, not in whichever the
    // engine's last draw left bound.
    gxGLBindVAO(0);
    bool ok = false;
    {
        // Scoped so that its destructor releases its program and buffers before the state cache is
        // invalidated.
        GXPlainGLSprites plain;
        const GXSize size = GXDirector::sharedDirector()->getWinSizeInPixels();
        ok = plain.init(sheet->getName(), sheet->hasPremultipliedAlpha(), rects, count, size.width, size.height);
        if (ok) {
            const float dt = 1.0f / 60.0f;
            // dt is fixed at 1/60, so each run moves the crowd the same way however long its
            // frames take.
            for (int i = 0; i < kBenchWarmUpFrames; ++i) {
                plain.drawFrame(dt);
            }
            *times = gxBenchTimeFrames(frames, [&plain, dt] { plain.drawFrame(dt); });
        }
    }
    // The engine's state cache knows nothing of what plain GL bound.
    gxGLInvalidateStateCache();
    // Plain GL set its own viewport and program, so the director's projection is set again before
    // the next engine case.
    GXDirector::sharedDirector()->setProjection(kGXDirectorProjection2D);
    return ok;
}

// The first engine case starts the director with its scene; later ones replace the running scene.
GXFrameTimes timeEngine(int count, bool batched, int frames)
{
    GXDirector* director = GXDirector::sharedDirector();
    GXScene* scene = GXCrowdScene::create(count, batched);
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    for (int i = 0; i < kBenchWarmUpFrames; ++i) {
        gxBenchDirectorFrame();
    }
    return gxBenchTimeFrames(frames, gxBenchDirectorFrame);
}

// Takes a copy and sorts it: {3, 1, 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::vector<std::string> gxBenchSpriteNames()
{
    std::vector<std::string> names;
    // Sizes outer, cases inner: nine names, in the order the rows print.
    for (int count : kCounts) {
        for (Case which : kCases) {
            names.push_back(caseName(count, which));
        }
    }
    return names;
}

void gxBenchSetSpriteRounds(int rounds)
{
    s_rounds = rounds;
}

void gxBenchSetSpriteFrames(int frames)
{
    s_frames = frames;
}

// True at once when no sprite case is selected; false when the director, the sheet or plain GL's
// setup cannot be had.
bool gxBenchSprites()
{
    const std::vector<std::string> names = gxBenchSpriteNames();
    if (std::none_of(names.begin(), names.end(), gxBenchSelected)) {
        return true;
    }
    // The sheet's texture needs the GL context.
    if (!gxBenchDirector()) {
        return false;
    }
    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(GX_RESOURCES_DIR "/CrowdSheet.plist");
    if (!GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("crowd_0.png")) {
        std::fprintf(stderr, "sprites: the crowd sheet is missing from %s\n", GX_RESOURCES_DIR);
        return false;
    }
    std::printf(
        "\nsprites against plain GL: %d interleaved rounds, %d warm-up frames, medians of the rounds;\n"
        "ratio = plain GL's time per frame / the case's (above 1: faster than plain GL)\n\n",
        s_rounds, kBenchWarmUpFrames);
    std::printf(kRowFormat, "case", "frames", "time/frame", "time spread", "main thread", "ratio", "ratio spread");
    std::printf(kRowFormat, "----", "------", "----------", "-----------", "-----------", "-----", "------------");
    // The goal: batched sprites at 1.0 of plain GL or better at every size.
    double lowestBatched = -1.0;
    for (int count : kCounts) {
        const int frames = framesFor(count);
        std::vector<std::string> names;
        for (Case which : kCases) {
            names.push_back(caseName(count, which));
        }
        // Indexed by Case, one entry per round in which that case ran.
        std::vector<GXFrameTimes> times[3];
        // The rounds interleave the cases, so a slow drift in the machine's load falls on every
        // case.
        for (int round = 0; round < s_rounds; ++round) {
            for (Case which : kCases) {
                const size_t c = size_t(which);
                if (!gxBenchSelected(names[c])) {
                    continue;
                }
                GXFrameTimes measured{};
                if (which == Case::kPlainGL) {
                    if (!timePlainGL(count, frames, &measured)) {
                        return false;
                    }
                } else {
                    measured = timeEngine(count, which == Case::kBatched, frames);
                }
                times[c].push_back(measured);
            }
        }
        for (Case which : kCases) {
            const size_t c = size_t(which);
            if (times[c].empty()) {
                continue;
            }
            std::vector<double> seconds;
            std::vector<double> cpu;
            for (const GXFrameTimes& t : times[c]) {
                seconds.push_back(t.seconds);
                cpu.push_back(t.mainThreadSeconds);
            }
            std::string ratio;
            std::string spread;
            const std::vector<GXFrameTimes>& plain = times[size_t(Case::kPlainGL)];
            // A ratio needs plain GL in every round the case ran; with plain GL unselected, its
            // list is empty and the ratio column stays blank.
            if (which != Case::kPlainGL && plain.size() == times[c].size()) {
                // Each round's case against the baseline of the same round,
                // so that the machine's load changes both alike.
                std::vector<double> ratios;
                for (size_t r = 0; r < plain.size(); ++r) {
                    // Plain GL at 8 ms and the case at 4 ms give 2.00: above 1, the case is
                    // faster.
                    ratios.push_back(plain[r].seconds / times[c][r].seconds);
                }
                char text[48];
                std::snprintf(text, sizeof text, "%.2f", median(ratios));
                ratio = text;
                if (which == Case::kBatched) {
                    // -1 means no batched ratio yet; the first median replaces it and later ones
                    // keep the lowest.
                    lowestBatched = lowestBatched < 0.0 ? median(ratios) : std::min(lowestBatched, median(ratios));
                }
                const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
                std::snprintf(text, sizeof text, "%.2f to %.2f", *low, *high);
                spread = text;
            }
            // The fastest and slowest rounds give the time spread.
            const auto [fastest, slowest] = std::minmax_element(seconds.begin(), seconds.end());
            const std::string frameCount = std::to_string(frames);
            std::printf(kRowFormat, names[c].c_str(), frameCount.c_str(),
                        gxBenchFormatDuration(median(seconds)).c_str(), gxBenchFormatSpread(*fastest, *slowest).c_str(),
                        gxBenchFormatDuration(median(cpu)).c_str(), ratio.c_str(), spread.c_str());
            // Flushed so each row shows as soon as it is measured, on runs that take minutes.
            std::fflush(stdout);
        }
    }
    // Only when at least one batched ratio was computed.
    if (lowestBatched >= 0.0) {
        std::printf("\ngoal: batched at 1.0 of plain GL or better at every size; lowest median ratio %.2f: %s\n",
                    lowestBatched, lowestBatched >= 1.0 ? "met" : "missed");
    }
    return true;
}

}  // namespace gx::bench
