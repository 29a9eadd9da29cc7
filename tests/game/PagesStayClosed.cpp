#include <gtest/gtest.h>

#include "game/online/URLOpener.h"

namespace {

// Buttons that lead to outside pages are pressed all through the game's
// tests: the pages are kept by the opener (its last address) and never
// handed to the desktop, so that running the tests starts no browser. A test
// of the real road puts the desktop opener back for itself.
class PagesStayClosed : public testing::Environment {
public:
    void SetUp() override
    {
        URLOpener::setOpener([](const std::string&) { return true; });
    }
};

const testing::Environment* const s_pagesStayClosed = testing::AddGlobalTestEnvironment(new PagesStayClosed);

}  // namespace
