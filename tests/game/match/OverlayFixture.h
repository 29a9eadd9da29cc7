#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/gxCreate.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "tests/game/match/MatchFixture.h"

// A running scene at the game's 960 by 640 design on the virtual clock, for
// the nodes that sit over a match: they are added to `m_pLayer` and time is
// moved on by hand.
class MatchOverlayTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // A player past the tutorial: the tutorial keeps the banners for its lessons.
        KZUserInfo::sharedInstance()->m_nCoin = 5000;
        m_pGameInfo->ResetGameInformation(true);
        m_pScene = gx::GXScene::create();
        m_pLayer = gx::gxCreate<gx::GXLayer>([](gx::GXLayer* layer) { return layer->init(); });
        m_pScene->addChild(m_pLayer);
        m_pDirector->replaceScene(m_pScene);
        tick();
    }
    // Moves the clock on by whole frames of 1/60 s.
    void advance(float seconds) { tick(static_cast<int>(std::lround(seconds * 60.0f))); }
    // Frames until the condition holds, at most `limit` seconds' worth; -1 when it never does.
    template <typename Condition>
    int framesUntil(Condition condition, float limit)
    {
        const int frames = static_cast<int>(limit * 60.0f);
        for (int i = 1; i <= frames; ++i) {
            tick();
            if (condition()) {
                return i;
            }
        }
        return -1;
    }
    gx::GXScene* m_pScene = nullptr;
    gx::GXLayer* m_pLayer = nullptr;
};
