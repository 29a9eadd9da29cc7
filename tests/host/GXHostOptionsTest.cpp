/*
 * Checks gxParseHostOptions, which moves the host's own options from a command line into a
 * GXHostOptions and hands every other argument back in the rest in its order, or refuses with a
 * one-line reason in the error string. The parse helper adds a program name in front, so each case
 * lists only its options. The cases cover defaults, missing, malformed and out-of-range numbers,
 * values that start with a dash, spaces and signs around digits, and how a long value is cut when
 * a reason quotes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/linux/GXHostOptions.h"

namespace gx {
namespace {

// Calls gxParseHostOptions the way main would. programValueOptions names the program's own options
// that take a value: such an option stays in the rest together with its value, and that value is
// still checked for a leading dash.
bool parse(std::vector<const char*> arguments, GXHostOptions* pOptions, std::vector<std::string>* pRest,
           std::string* pError, const std::vector<std::string>& programValueOptions = {})
{
    // The first entry stands for the program name and is never handed back in the rest. arguments
    // is taken by value, so the caller's list is left unchanged.
    arguments.insert(arguments.begin(), "program");
    return gxParseHostOptions(static_cast<int>(arguments.size()), arguments.data(), pOptions, pRest, pError,
                              programValueOptions);
}

TEST(GXHostOptions, ReadsTheHostsOptionsAndLeavesTheRest)
{
    GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    // No programValueOptions are given here, so --autoplay, --data-dir and /tmp/x are all passed
    // through as plain arguments, in the order they came.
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

    // With no arguments, frames stays below zero and every flag stays off, so a frame count that
    // was given can be told apart from none.
    GXHostOptions defaults;
    ASSERT_TRUE(parse({}, &defaults, &rest, &error));
    EXPECT_FALSE(defaults.headless);
    EXPECT_LT(defaults.frames, 0);
    EXPECT_TRUE(defaults.screenshot.empty());
    EXPECT_FALSE(defaults.seeded);
}

TEST(GXHostOptions, MalformedValuesAreRefusedWithAReason)
{
    // Each case fails on its own: a missing value, a non-digit, a sign, trailing letters, an empty
    // value, zero frames, and 99999999999, which is past both the frame limit and the seed limit.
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
        // arguments[0] is the option, so a failure names the case that broke.
        EXPECT_FALSE(parse(arguments, &options, &rest, &error)) << arguments[0];
        // A refusal always comes with a reason.
        EXPECT_FALSE(error.empty());
    }
}

// A forgotten value must not turn the next option into a file name (a
// screenshot called "--headless"), whether the option is the host's or the
// program's own.
TEST(GXHostOptions, AnOptionThatTakesAValueRefusesTheNextOptionAsIt)
{
    // Every host option that takes a value, plus --data-dir made into one by the program, is
    // followed by an argument that starts with a dash, in both long and short form.
    for (const char* option : {"--frames", "--screenshot", "--seed", "--data-dir"}) {
        for (const char* next : {"--headless", "-h"}) {
            SCOPED_TRACE(std::string(option) + " " + next);
            GXHostOptions options;
            std::vector<std::string> rest;
            std::string error;
            EXPECT_FALSE(parse({option, next}, &options, &rest, &error, {"--data-dir"}));
            EXPECT_EQ(error,
                      std::string(option) + " takes a value, not \"" + next + "\" (a value may not start with -)");
            // The refused value is not stored, so screenshot stays empty even for --screenshot.
            EXPECT_TRUE(options.screenshot.empty());
        }
    }

    GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    // --data-dir keeps its value and goes to the rest as a pair, and the host flag after it is
    // still read.
    ASSERT_TRUE(parse({"--data-dir", "saves", "--headless"}, &options, &rest, &error, {"--data-dir"})) << error;
    EXPECT_EQ(rest, (std::vector<std::string>{"--data-dir", "saves"}));
    EXPECT_TRUE(options.headless);
}

TEST(GXHostOptions, HelpQuietAndVerboseAreFlagsAndReasonsNameTheLimit)
{
    GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    // -h is the short form that sets help. All three are flags, so nothing is left over for the
    // rest.
    ASSERT_TRUE(parse({"-h", "--quiet", "--verbose"}, &options, &rest, &error)) << error;
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.quiet);
    EXPECT_TRUE(options.verbose);
    EXPECT_TRUE(rest.empty());

    // Frames must be at least 1 and at most 2147483647, and a seed at most 4294967295. One past
    // each limit is refused, and the reason names that limit.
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

// A number is digits only: a space on either side is refused alike, as a
// sign is, and the reason shows the value as given.
TEST(GXHostOptions, ANumberWithASpaceOnEitherSideIsRefusedAlike)
{
    // A leading space, a trailing space, a plus sign and a trailing tab each give the same reason.
    // The reason shows a tab as '?', so the expected text swaps it the same way.
    for (const char* option : {"--frames", "--seed"}) {
        for (const char* value : {" 5", "5 ", "+5", "5\t"}) {
            SCOPED_TRACE(std::string(option) + " [" + value + "]");
            GXHostOptions options;
            std::vector<std::string> rest;
            std::string error;
            EXPECT_FALSE(parse({option, value}, &options, &rest, &error));
            std::string shown = value;
            std::replace(shown.begin(), shown.end(), '\t', '?');
            EXPECT_EQ(error, std::string(option) + " takes a whole number, not \"" + shown + "\"");
        }
    }
    GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    // Leading zeros are accepted: "05" reads as seed 5.
    ASSERT_TRUE(parse({"--frames", "5", "--seed", "05"}, &options, &rest, &error)) << error;
    EXPECT_EQ(options.frames, 5);
    EXPECT_EQ(options.seed, 5u);
}

// A value may be as long as the system passes (128 KB); the reason quotes
// its first bytes only, never half a character, and stays one line.
TEST(GXHostOptions, AReasonQuotesOnlyTheStartOfALongValue)
{
    // Each long value is 100000 bytes, far beyond the 200 bytes a reason quotes.
    const std::string letters(100000, 'x');
    const std::string digits(100000, '9');
    const std::string zeros(100000, '0');
    // 199 bytes, then a two-byte character across the cut.
    const std::string accented = std::string(199, 'e') + "\xC3\xA9" + letters;
    const std::string dashed = "-" + letters;
    const std::string lines = "a\nb" + letters;
    // A reason quotes the first 200 bytes and then "...". The accented case stops at 199, so the
    // two-byte character is left out whole. In the lines case the newline shows as '?', so "a?b"
    // plus 197 letters makes 200. The digits are past the seed limit, and the zeros read as 0,
    // which is below 1.
    const struct {
        std::vector<const char*> arguments;
        std::string reason;
    } cases[] = {
        {{"--frames", letters.c_str()}, "--frames takes a whole number, not \"" + letters.substr(0, 200) + "...\""},
        {{"--seed", digits.c_str()}, "--seed " + digits.substr(0, 200) + "... is past the largest, 4294967295"},
        {{"--frames", zeros.c_str()}, "--frames takes 1 or more, not " + zeros.substr(0, 200) + "..."},
        {{"--seed", accented.c_str()}, "--seed takes a whole number, not \"" + accented.substr(0, 199) + "...\""},
        {{"--screenshot", dashed.c_str()},
         "--screenshot takes a value, not \"" + dashed.substr(0, 200) + "...\" (a value may not start with -)"},
        {{"--frames", lines.c_str()}, "--frames takes a whole number, not \"a?b" + letters.substr(0, 197) + "...\""},
    };
    for (const auto& c : cases) {
        GXHostOptions options;
        std::vector<std::string> rest;
        std::string error;
        // Each case gets a fresh options, rest and error, so no case sees what an earlier one left
        // behind.
        EXPECT_FALSE(parse(c.arguments, &options, &rest, &error));
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace gx
