#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/linux/GXHostOptions.h"

namespace gx {
namespace {

bool parse(std::vector<const char*> arguments, GXHostOptions* pOptions, std::vector<std::string>* pRest,
           std::string* pError, const std::vector<std::string>& programValueOptions = {})
{
    arguments.insert(arguments.begin(), "program");
    return gxParseHostOptions(static_cast<int>(arguments.size()), arguments.data(), pOptions, pRest, pError,
                              programValueOptions);
}

TEST(GXHostOptions, ReadsTheHostsOptionsAndLeavesTheRest)
{
    GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--autoplay", "--frames", "30", "--screenshot", "out.png", "--seed", "42",
                       "--data-dir", "/tmp/x"},
                      &options, &rest, &error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 30);
    EXPECT_EQ(options.screenshot, "out.png");
    EXPECT_TRUE(options.seeded);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(rest, (std::vector<std::string>{"--autoplay", "--data-dir", "/tmp/x"}));

    GXHostOptions defaults;
    ASSERT_TRUE(parse({}, &defaults, &rest, &error));
    EXPECT_FALSE(defaults.headless);
    EXPECT_LT(defaults.frames, 0);
    EXPECT_TRUE(defaults.screenshot.empty());
    EXPECT_FALSE(defaults.seeded);
}

TEST(GXHostOptions, MalformedValuesAreRefusedWithAReason)
{
    const std::vector<std::vector<const char*>> cases = {
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-5"},
        {"--frames", "12x"},
        {"--frames", ""},
        {"--seed", "-1"},
        {"--seed", "99999999999"},
        {"--screenshot"},
        {"--screenshot", ""},
        {"--frames", "99999999999"},
        {"--frames", "0"},
    };
    for (const auto& arguments : cases) {
        GXHostOptions options;
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(parse(arguments, &options, &rest, &error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

// A forgotten value must not turn the next option into a file name (a
// screenshot called "--headless"), whether the option is the host's or the
// program's own.
TEST(GXHostOptions, AnOptionThatTakesAValueRefusesTheNextOptionAsIt)
{
    for (const char* option : {"--frames", "--screenshot", "--seed", "--data-dir"}) {
        for (const char* next : {"--headless", "-h"}) {
            SCOPED_TRACE(std::string(option) + " " + next);
            GXHostOptions options;
            std::vector<std::string> rest;
            std::string error;
            EXPECT_FALSE(parse({option, next}, &options, &rest, &error, {"--data-dir"}));
            EXPECT_EQ(error,
                      std::string(option) + " takes a value, not \"" + next + "\" (a value may not start with -)");
            EXPECT_TRUE(options.screenshot.empty());
        }
    }

    GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(parse({"--data-dir", "saves", "--headless"}, &options, &rest, &error, {"--data-dir"})) << error;
    EXPECT_EQ(rest, (std::vector<std::string>{"--data-dir", "saves"}));
    EXPECT_TRUE(options.headless);
}

TEST(GXHostOptions, HelpQuietAndVerboseAreFlagsAndReasonsNameTheLimit)
{
    GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(parse({"-h", "--quiet", "--verbose"}, &options, &rest, &error)) << error;
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.quiet);
    EXPECT_TRUE(options.verbose);
    EXPECT_TRUE(rest.empty());

    const struct {
        std::vector<const char*> arguments;
        const char* reason;
    } cases[] = {
        {{"--frames", "0"}, "--frames takes 1 or more, not 0"},
        {{"--frames", "2147483648"}, "--frames 2147483648 is past the largest, 2147483647"},
        {{"--seed", "4294967296"}, "--seed 4294967296 is past the largest, 4294967295"},
        {{"--frames", "ten"}, "--frames takes a whole number, not \"ten\""},
    };
    for (const auto& c : cases) {
        GXHostOptions refused;
        EXPECT_FALSE(parse(c.arguments, &refused, &rest, &error));
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace gx
