#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/GXChildProcess.h"
#include "tests/harness/GXTempDir.h"

// Two games (and the room host, for rooms) as processes of their own on
// 127.0.0.1, each autoplaying its side of one network match in real time.
// Every port is chosen free when the case runs, so the cases run side by side.
class NetRunTest : public ::testing::Test {
protected:
    // What the whole run of one game gets: a match plays in real time, and a
    // run that waits on a peer gives up well before this. Generous, so that
    // a machine busy with other work fails nothing.
    static constexpr int kRunSeconds = 400;
    // A short match on the match clock (under 10 s of play on the wall
    // clock), so that a run that plays to the end takes seconds.
    static constexpr int kShortMatchSeconds = 12;

    // A UDP port nobody on this machine holds just now.
    static int freePort();

    // Starts a headless autoplayed game with the options, in a data folder of
    // its own, to play a match of m_nMatchSeconds.
    std::unique_ptr<gx::test::GXChildProcess> startGame(const std::string& options);

    // The lines of the output that start with the prefix, the prefix cut off.
    static std::vector<std::string> linesAfter(const std::string& output, const std::string& prefix);

    // Waits for both games and checks that they played one match, one on
    // each side, to the same result with a winner.
    void expectOneMatchAgreed(gx::test::GXChildProcess* first, gx::test::GXChildProcess* second);

    gx::test::GXTempDir m_data;
    int m_nGames = 0;
    // The match length the games started next play; 0 plays the game's own
    // full length.
    int m_nMatchSeconds = kShortMatchSeconds;
};
