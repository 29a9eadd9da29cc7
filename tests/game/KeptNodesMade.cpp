#include <gtest/gtest.h>

#include "game/screens/KeptNodeMaker.h"

namespace {

// The session keeps the stone counter and the top banner that the screens
// make: every game test program plugs the screens' maker in, as the program
// does when it starts.
class KeptNodesMade : public testing::Environment {
public:
    void SetUp() override { KeptNodeMaker::PlugIn(); }
};

const testing::Environment* const s_keptNodesMade = testing::AddGlobalTestEnvironment(new KeptNodesMade);

}  // namespace
