#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/GXDirector.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"

// The court as a match sets it up for its fighters: one headless view and
// director for the whole program (the game loads its animation table once,
// so the caches live as long as the program), a fresh scene and a Box2D
// world of the match's gravity for each test, and 1/60 s ticks of the
// virtual clock.
class FighterTest : public ::testing::Test {
public:
    static void SetUpHost();
    static void TearDownHost();

protected:
    void SetUp() override;
    void TearDown() override;

    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }

    // Side 0 reads the first record of the game info, sides 1 and 2 the
    // second; the record is set to the character first.
    KZMonster* makeFighter(short side, short character, bool left, int setLevel = 0);
    KZMonsterInfo& recordOf(short side);
    void tick(int frames = 1);
    // Ticks until done() holds or the frames run out; true when it held.
    bool tickUntil(const std::function<bool()>& done, int frames);
    gx::GXScene* scene() { return m_pScene; }
    b2World* world() { return m_pWorld.get(); }
    KZGameInfo* gameInfo() { return KZGameInfo::sharedInstance(); }

    static gx::GXVirtualClock s_clock;

private:
    gx::GXScene* m_pScene = nullptr;
    std::unique_ptr<b2World> m_pWorld;
};
