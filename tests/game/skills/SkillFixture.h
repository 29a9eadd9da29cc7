#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/skills/SpecialForce.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/GXAudioRecorder.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTestGL.h"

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

    // Draws the running match once and reads back a box of pixels around a
    // point; with a file name the whole picture is kept for the closing note.
    static std::vector<gx::test::GXTestPixel> drawBox(gx::GXDirector* director, gx::GXPoint at,
                                                      const char* file = nullptr)
    {
        gx::test::GXTestFramebuffer framebuffer(960, 640);
        framebuffer.drawFrames(1, [&] {
            gx::test::gxTestLoadPixelProjection(960, 640);
            director->getRunningScene()->drawSubtree();
        });
        if (file) {
            const char* output = std::getenv("GX_TEST_OUTPUT");
            const std::filesystem::path folder(output && *output ? output : "/tmp");
            std::filesystem::create_directories(folder);
            framebuffer.writePNG((folder / file).string());
        }
        std::vector<gx::test::GXTestPixel> box;
        for (int dy = -20; dy <= 20; dy += 2) {
            for (int dx = -20; dx <= 20; dx += 2) {
                box.push_back(framebuffer.readPixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
            }
        }
        return box;
    }

    // How many pixels of the box a piece changes: drawn with it and without it.
    static int pixelsOf(gx::GXDirector* director, gx::GXNode* piece, gx::GXPoint at, const char* file)
    {
        const auto with = drawBox(director, at, file);
        piece->setVisible(false);
        const auto without = drawBox(director, at);
        piece->setVisible(true);
        int changed = 0;
        for (size_t i = 0; i < with.size(); ++i) {
            const auto& p = with[i];
            const auto& q = without[i];
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
        }
        return changed;
    }

    gx::test::GXAudioRecorder m_recorder;
};
