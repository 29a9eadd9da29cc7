#pragma once

#include <string>

namespace gx::test {

// A network match lasts 90 s on its clock, and its clock runs 1.27 times the
// wall clock's speed: two games that play one to the end take over a minute
// and a half. A test that starts the game program for a network match sets
// this variable in the program's environment to play a shorter one (1 to 90
// seconds on the match clock; anything else keeps 90, with a log line). It
// is for tests alone: players have no such option, and --help does not list
// it. Only network matches read it; a tied match still goes on to sudden
// death, so a short match ends with a winner too. The time the peer's pauses
// may hold a match shrinks with it (60 s of a 90 s match, 8 s of a 12 s one).
inline constexpr const char* kGXTestMatchSecondsVariable = "BRIMVALE_TEST_MATCH_SECONDS";

// The shell words that start a command line with the match length set.
inline std::string gxTestMatchSecondsPrefix(int seconds)
{
    return std::string(kGXTestMatchSecondsVariable) + "=" + std::to_string(seconds) + " ";
}

}  // namespace gx::test
