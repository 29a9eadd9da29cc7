#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "game/fighters/KZBallForecast.h"
#include "game/fighters/KZMonster.h"
#include "game/shell/KZGameInfo.h"
#include "tests/game/fighters/FighterFixture.h"

// Fighters on the court between rallies: the session cleared as a new match
// clears it, fighters standing on a ground line of their own, and a ball
// forecast the test writes by hand.
class FighterMovesTest : public FighterTest {
protected:
    static constexpr float kGround = 120.0f;

    void SetUp() override
    {
        FighterTest::SetUp();
        m_pGameInfo = gameInfo();
        m_pGameInfo->ResetGameInformation(true);
        m_pGameInfo->m_nGameMode = 0;
        m_pGameInfo->m_bRallyOver = false;
        m_pGameInfo->m_nSlideType = 0;
    }
    void TearDown() override
    {
        s_clock.setFrameInterval(1.0 / 60.0);
        FighterTest::TearDown();
    }

    // A fighter of the character standing on the ground line at x; the left
    // one faces right.
    KZMonster* addFighter(short side, short character, bool left, float x)
    {
        KZMonster* fighter = makeFighter(side, character, left);
        EXPECT_NE(fighter, nullptr);
        if (fighter) {
            fighter->startPosition = gx::GXPoint(x, kGround);
            fighter->setPosition(fighter->startPosition);
        }
        return fighter;
    }

    // The player's fighter on the left, the computer's on the right.
    void addPair(short leftCharacter, short rightCharacter)
    {
        m_pLeft = addFighter(0, leftCharacter, true, 240.0f);
        m_pRight = addFighter(2, rightCharacter, false, 720.0f);
        m_pLeft->opponent = m_pRight;
        m_pRight->opponent = m_pLeft;
        m_pLeft->ballForecast = &m_forecast;
        m_pRight->ballForecast = &m_forecast;
    }

    // Writes the last drawn frame, top row first, into the test output folder.
    void writeFrame(const std::string& name)
    {
        const gx::GXSize size = gx::GXDirector::sharedDirector()->getWinSizeInPixels();
        const int width = static_cast<int>(size.width);
        const int height = static_cast<int>(size.height);
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        std::vector<uint8_t> pixels(rowBytes * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<uint8_t> topFirst(pixels.size());
        for (int row = 0; row < height; ++row) {
            std::copy_n(pixels.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes,
                        topFirst.data() + static_cast<size_t>(row) * rowBytes);
        }
        const char* folder = std::getenv("GX_TEST_OUTPUT");
        const std::string path = std::string(folder ? folder : "/tmp") + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(gx::gxWriteRGBAToPNG(path, topFirst, width, height)) << path;
    }

    KZGameInfo* m_pGameInfo = nullptr;
    KZBallForecast m_forecast;
    KZMonster* m_pLeft = nullptr;
    KZMonster* m_pRight = nullptr;
};
