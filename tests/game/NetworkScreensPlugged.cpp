#include <gtest/gtest.h>

#include "game/screens/NetworkScreenChanges.h"

namespace {

// The program plugs the screens' side of a network game into the packet
// router at its start; the game's tests start no program, so the same screens
// are plugged in here for every case: the peer's messages show on the banner
// and its leaving returns to the main menu, as in the game.
class NetworkScreensPlugged : public testing::Environment {
public:
    void SetUp() override { NetworkScreenChanges::PlugIn(); }
};

const testing::Environment* const s_networkScreensPlugged =
    testing::AddGlobalTestEnvironment(new NetworkScreensPlugged);

}  // namespace
