#include "game/shell/KZUserInfo.h"
#include "tests/game/shell/UserDataFixture.h"

namespace {

class KZUserInfoTutorialTest : public UserDataTest {};

// A new save starts the tutorial at step 1 with the walk pads on the left,
// the layout its lessons are taught on.
TEST_F(KZUserInfoTutorialTest, ANewSaveStartsAtStepOneWithThePadsOnTheLeft)
{
    KZUserInfo* user = load();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetTutorialState(), 1);
    EXPECT_EQ(user->getUserOption(3), 1);
}

// The state names the next script step: a saved state that names none ends
// the tutorial, saved as finished, with a log line; the others load as saved.
TEST_F(KZUserInfoTutorialTest, AStateOutsideTheScriptLoadsAsFinished)
{
    const struct {
        int saved;
        int loaded;
    } cases[] = {{0, -1}, {78, -1}, {5000, -1}, {-7, -1}, {-1, -1}, {1, 1}, {77, 77}, {40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        load()->SetTutorialState(c.saved);
        gx::test::GXLogCapture log;
        EXPECT_EQ(load()->GetTutorialState(), c.loaded);
        EXPECT_EQ(log.contains("outside the script"), c.saved != c.loaded);
        m_user.reset();
        EXPECT_EQ(load()->GetTutorialState(), c.loaded) << "the mended state is saved";
    }
}

}  // namespace
