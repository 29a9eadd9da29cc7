#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/skills/SpecialForce.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/skills/SkillPicture.h"
#include "tests/harness/GXAudioRecorder.h"
#include "tests/harness/GXLogCapture.h"

// A match of one character against the computer, played on the virtual
// clock, with the sounds asked of the audio facade recorded.
class SkillTest : public MatchTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    KZPlayLayer* playAgainstComputer(short own, short opponent)
    {
        setMatch(own, opponent, 0);
        KZPlayLayer* match = startMatch();
        if (match) {
            putBallInPlay(match, gx::GXPoint(720, 500), b2Vec2(0, 0));
        }
        return match;
    }

    // Ticks until the condition holds or the seconds run out; returns the
    // time it took, or a negative value when it never held.
    template <class Condition>
    float tickUntil(Condition condition, float seconds)
    {
        for (float elapsed = 0.0f; elapsed <= seconds; elapsed += kFrame) {
            if (condition()) {
                return elapsed;
            }
            tick();
            ++m_frames;
        }
        return -1.0f;
    }

    // How far the court strays from its place over some frames: a quake
    // shakes the match layer by up to its strength.
    float courtShake(KZPlayLayer* match, int frames)
    {
        float farthest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            tick();
            ++m_frames;
            const gx::GXPoint at = match->getPosition();
            farthest = std::max({farthest, std::abs(at.x), std::abs(at.y)});
        }
        return farthest;
    }

    // Seconds of play since a mark, counted in frames ticked by tickUntil.
    float since(int mark) const { return static_cast<float>(m_frames - mark) * kFrame; }
    int m_frames = 0;

    // A fighter standing on its ground line, free to act.
    static void standStill(KZMonster* fighter)
    {
        fighter->stopAllActions();
        fighter->setPositionY(fighter->startPosition.y);
        fighter->bodyState = 0;
        fighter->lockBits = 0;
        fighter->stunTimer = 0.0f;
        fighter->walkSpeed = 0.0f;
    }

    bool played(const std::string& file) const
    {
        const auto effects = m_recorder.effects();
        return std::find(effects.begin(), effects.end(), file) != effects.end();
    }

    double playedAt(const std::string& file) const
    {
        for (const auto& entry : m_recorder.entries()) {
            if (entry.file == file) {
                return entry.seconds;
            }
        }
        return -1.0;
    }

    gx::test::GXAudioRecorder m_recorder;
};
