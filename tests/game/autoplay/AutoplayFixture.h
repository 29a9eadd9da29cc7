#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZMonster.h"
#include "game/match/KZAutoplay.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"
#include "tests/game/match/MatchFixture.h"

// Whole matches with the computer on both sides, on the match tests' host:
// a headless 960 by 640 view and a director on the virtual clock for the
// whole program, the bundle and a writable area of the program's own.
class AutoplayTest : public MatchTest {
public:
    // What one match came to.
    struct Played {
        // The result line; empty when the match never reported.
        std::string result;
        int frames = 0;
        // The match state after each frame, when asked for.
        std::vector<uint64_t> hashes;
    };
    // Looks at the match after each of its frames.
    using Watch = std::function<void(KZPlayLayer* match)>;

protected:
    void TearDown() override
    {
        KZAutoplay::Disable();
        m_pDirector->setSkipDraw(false);
        MatchTest::TearDown();
    }

    // Plays one match from its seed until it reports or frameLimit frames
    // have passed; the match is left on screen for the test to look at.
    Played play(uint32_t seed, const KZAutoplayChoice& choice, bool skipDraw, bool hash, int frameLimit,
                const Watch& watch = nullptr)
    {
        Played played;
        bool reported = false;
        KZAutoplay::Enable(choice, [&played, &reported](const std::string& line) {
            reported = true;
            played.result = line;
        });
        m_pDirector->setSkipDraw(skipDraw);
        // The last match leaves first, as it would for the main menu.
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
        gx::gxRandomSeed(seed);
        gx::GXScene* scene = KZAutoplay::StartMatch();
        if (!scene) {
            ADD_FAILURE() << "the match of seed " << seed << " could not be made";
            return played;
        }
        m_pDirector->replaceScene(scene);
        while (!reported && played.frames < frameLimit) {
            tick();
            ++played.frames;
            if (hash) {
                played.hashes.push_back(matchHash());
            }
            if (watch && g_currentPlayLayer) {
                watch(g_currentPlayLayer);
            }
        }
        return played;
    }

    // Both fighters' places, speeds, health and states, the ball, the scores
    // and the clock, as one number.
    static uint64_t matchHash()
    {
        uint64_t hash = 14695981039346656037ull;
        const auto add = [&hash](const void* data, size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i) {
                hash = (hash ^ bytes[i]) * 1099511628211ull;
            }
        };
        const auto addFloat = [&add](float value) { add(&value, sizeof value); };
        const auto addInt = [&add](int32_t value) { add(&value, sizeof value); };
        KZPlayLayer* match = g_currentPlayLayer;
        if (!match) {
            return hash;
        }
        for (KZMonster* fighter : match->monsters) {
            if (!fighter) {
                continue;
            }
            addFloat(fighter->getPositionX());
            addFloat(fighter->getPositionY());
            const b2Vec2 velocity = fighter->body ? fighter->body->GetLinearVelocity() : b2Vec2(0, 0);
            addFloat(velocity.x);
            addFloat(velocity.y);
            addFloat(fighter->health);
            addFloat(fighter->stunTimer);
            addFloat(fighter->boost);
            addInt(fighter->bodyState);
            addInt(fighter->specialState);
            addInt(fighter->skillState);
        }
        const b2Vec2 ball = match->ballBody->GetPosition();
        const b2Vec2 ballVelocity = match->ballBody->GetLinearVelocity();
        addFloat(ball.x);
        addFloat(ball.y);
        addFloat(ballVelocity.x);
        addFloat(ballVelocity.y);
        const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
        addInt(gameInfo->m_nScore[0]);
        addInt(gameInfo->m_nScore[1]);
        addFloat(gameInfo->m_fRemainTime);
        return hash;
    }
};
