#include "tests/game/netrun/NetRunFixture.h"

namespace {

// The second game finds the port taken and only searches; its probe goes to
// 127.0.0.1, where the first game answers.
TEST_F(NetRunTest, APeerSessionFoundByTheProbeIsPlayedToOneResult)
{
    const std::string lan = "--net peer --lan-broadcast 127.0.0.1 --lan-port " + std::to_string(freePort());
    auto first = startGame(lan);
    auto second = startGame(lan);
    expectOneMatchAgreed(first.get(), second.get());
}

}  // namespace
