#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/GXChildProcess.h"
#include "tests/harness/GXTempDir.h"

// Two games (and the room host, for rooms) as processes of their own on
// 127.0.0.1, each autoplaying its side of one network match in real time.
class NetRunTest : public ::testing::Test {
protected:
    // What the whole run of one game gets: a match plays in real time, and a
    // run that waits on a peer gives up well before this.
    static constexpr int kRunSeconds = 400;

    // A UDP port nobody on this machine holds just now.
    static int freePort();

    // Starts a headless autoplayed game with the options, in a data folder of its own.
    std::unique_ptr<gx::test::GXChildProcess> startGame(const std::string& options);

    // The lines of the output that start with the prefix, the prefix cut off.
    static std::vector<std::string> linesAfter(const std::string& output, const std::string& prefix);

    // Waits for both games and checks that they played one match, one on
    // each side, to the same result with a winner.
    void expectOneMatchAgreed(gx::test::GXChildProcess* first, gx::test::GXChildProcess* second);

    gx::test::GXTempDir m_data;
    int m_nGames = 0;
};
