/*
 * Checks the tutorial's step records against a script table kept as readable text, and checks the
 * localized lines against those records. The first test splits each pipe-delimited row into
 * trimmed cells and turns "-" into -1. It then compares every column with the record
 * TutorialMaster::ScriptStep returns for that row's step number. The second test walks step
 * numbers 1 to kStepCount, loads each step's line, and checks the line's wording against the same
 * record and the step's position in the script.
 */
#include <sstream>
#include <string>
#include <vector>

#include "game/screens/TutorialMaster.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// The script as the guide's writer keeps it: step, match, delay,
// presentation, hand target, hint, lesson; "-" for none.
const char* const kScriptRows[] = {
    "| 1 | paused | 2 | talk | - | - | - |",       "| 2 | paused | 1.3 | talk | - | - | - |",
    "| 3 | paused | 1 | watch | - | 6 | - |",      "| 4 | running | 1 | talk | - | - | - |",
    "| 5 | paused | 1.3 | talk | - | - | - |",     "| 6 | paused | 1.5 | watch | 3 | 4 | - |",
    "| 7 | paused | 1.5 | watch | 7 | 1 | - |",    "| 8 | running | 1.5 | watch | 6 | 1 | - |",
    "| 9 | paused | 1.5 | watch | 5 | 1 | - |",    "| 10 | paused | 2 | watch | 9 | 1 | - |",
    "| 11 | paused | 2 | talk | - | - | - |",      "| 12 | running | 1 | watch | 3 | 4 | - |",
    "| 13 | running | 2 | solve | - | - | 0 |",    "| 14 | paused | 2 | talk | - | - | 18 |",
    "| 15 | running | 1 | watch | 3 | 4 | 3 |",    "| 16 | running | 2 | solve | - | - | 3 |",
    "| 17 | paused | 2 | talk | - | - | 18 |",     "| 18 | paused | 1 | watch | - | 6 | - |",
    "| 19 | running | 1 | watch | 7 | 1 | - |",    "| 20 | running | 2 | solve | - | - | 1 |",
    "| 21 | paused | 2 | talk | - | - | 18 |",     "| 22 | running | 1.2 | watch | 7 | 7 | 2 |",
    "| 23 | running | 2 | solve | - | - | 2 |",    "| 24 | paused | 2 | talk | - | - | 18 |",
    "| 25 | paused | 2 | talk | - | - | - |",      "| 26 | paused | 1.7 | watch | - | 6 | - |",
    "| 27 | paused | 2 | talk | - | - | - |",      "| 28 | running | 1.5 | watch | 7 | 8 | 9 |",
    "| 29 | running | 2 | solve | - | - | 9 |",    "| 30 | paused | 1.2 | talk | - | - | 18 |",
    "| 31 | running | 2.5 | watch | 7 | 8 | 11 |", "| 32 | running | 2 | watch | 7 | 8 | 5 |",
    "| 33 | running | 2 | solve | - | - | 5 |",    "| 34 | paused | 1 | talk | - | - | 18 |",
    "| 35 | running | 1.5 | watch | 7 | 8 | 7 |",  "| 36 | running | 3 | solve | - | - | 7 |",
    "| 37 | paused | 1.2 | talk | - | - | 18 |",   "| 38 | running | 1.5 | watch | 7 | 8 | 6 |",
    "| 39 | running | 2 | solve | - | - | 6 |",    "| 40 | paused | 1.2 | talk | - | - | 18 |",
    "| 41 | paused | 2.7 | talk | - | - | - |",    "| 42 | paused | 2.7 | talk | - | - | - |",
    "| 43 | running | 1.5 | watch | 1 | 8 | 12 |", "| 44 | running | 3 | solve | - | - | 12 |",
    "| 45 | paused | 1.2 | talk | - | - | 18 |",   "| 46 | paused | 2 | talk | - | - | - |",
    "| 47 | paused | 2 | talk | - | - | - |",      "| 48 | paused | 2 | talk | - | - | - |",
    "| 49 | paused | 2 | watch | - | 6 | - |",     "| 50 | paused | 1.5 | talk | - | - | - |",
    "| 51 | running | 1.5 | watch | 4 | 8 | 8 |",  "| 52 | running | 2 | solve | - | - | 8 |",
    "| 53 | paused | 1 | talk | - | - | 18 |",     "| 54 | paused | 2 | talk | - | - | - |",
    "| 55 | paused | 2 | watch | - | 6 | - |",     "| 56 | running | 1.5 | watch | 4 | 8 | 10 |",
    "| 57 | running | 2 | solve | - | - | 10 |",   "| 58 | paused | 1 | talk | - | - | 18 |",
    "| 59 | paused | 2 | talk | - | - | - |",      "| 60 | paused | 1.4 | watch | - | 6 | - |",
    "| 61 | running | 1 | talk | - | - | - |",     "| 62 | paused | 2 | watch | - | 6 | - |",
    "| 63 | running | 2 | solve | - | - | 13 |",   "| 64 | paused | 1.2 | talk | - | - | 18 |",
    "| 65 | running | 1 | talk | - | - | - |",     "| 66 | paused | 2 | watch | - | 6 | - |",
    "| 67 | running | 2 | solve | - | - | 14 |",   "| 68 | paused | 1.2 | talk | - | - | 18 |",
    "| 69 | paused | 2 | talk | - | - | 18 |",     "| 70 | paused | 3 | watch | - | 6 | 16 |",
    "| 71 | paused | 1.8 | talk | - | - | - |",    "| 72 | paused | 1.7 | watch | - | 6 | 15 |",
    "| 73 | paused | 1.7 | watch | - | 6 | - |",   "| 74 | paused | 2.5 | talk | - | - | - |",
    "| 75 | paused | 2.5 | talk | - | - | 18 |",   "| 76 | paused | 2.5 | talk | - | - | - |",
    "| 77 | paused | 1 | watch | - | 6 | 17 |",
};

// Splits one script row at '|' and trims spaces from each piece. Example: "| 1 | paused | 2 | talk
// | - | - | - |" yields {"1", "paused", "2", "talk", "-", "-", "-"}, which is seven cells.
std::vector<std::string> cells(const std::string& row)
{
    std::vector<std::string> out;
    std::stringstream stream(row);
    std::string cell;
    // Throws away the text before the leading '|'; without this call an empty first cell would be
    // read.
    std::getline(stream, cell, '|');
    while (std::getline(stream, cell, '|')) {
        // Only spaces are trimmed. A piece with no other character gives npos, and that piece is
        // dropped, so a blank cell never reaches the caller.
        const size_t first = cell.find_first_not_of(' ');
        const size_t last = cell.find_last_not_of(' ');
        if (first != std::string::npos) {
            out.push_back(cell.substr(first, last - first + 1));
        }
    }
    return out;
}

// Reads an optional integer cell. "-" becomes -1, which the test expects as the record's value for
// "none". Any other text goes to std::stoi, which throws if the text is not a number.
int number(const std::string& cell)
{
    return cell == "-" ? -1 : std::stoi(cell);
}

TEST(TutorialScriptTest, EveryRecordMatchesTheScriptRowByRow)
{
    // The table and the records must have the same length. ASSERT stops the whole test here rather
    // than comparing a table of the wrong size.
    ASSERT_EQ(std::size(kScriptRows), static_cast<size_t>(TutorialMaster::kStepCount));
    for (const char* row : kScriptRows) {
        const std::vector<std::string> c = cells(row);
        // A row without exactly seven cells stops the test before c[6] is read past the end. The
        // row text goes into the failure message.
        ASSERT_EQ(c.size(), 7u) << row;
        const int n = std::stoi(c[0]);
        const TutorialStep& step = TutorialMaster::ScriptStep(n);
        // The trace adds the row text to every failure below, so a wrong field points at its
        // script row.
        SCOPED_TRACE(row);
        EXPECT_EQ(step.textNo, n);
        // Any word in the match column other than "paused" counts as running.
        EXPECT_EQ(step.pauseMatch, c[1] == "paused");
        // Float tolerance is used because delays such as 1.3 or 2.7 have no exact binary form.
        EXPECT_FLOAT_EQ(step.delay, std::stof(c[2]));
        // The presentation column is talk, watch or solve. A talk row expects both solve and watch
        // to be false.
        EXPECT_EQ(step.solve, c[3] == "solve");
        EXPECT_EQ(step.watch, c[3] == "watch");
        EXPECT_EQ(step.handTarget, number(c[4]));
        EXPECT_EQ(step.hint, number(c[5]));
        EXPECT_EQ(step.lesson, number(c[6]));
        // Only the three course changes leave the scene.
        const int course = n == 4 ? 1 : n == 61 ? 3 : n == 65 ? 2 : 0;
        // Step 4 maps to course 1, step 61 to course 3 and step 65 to course 2. Every other step
        // expects changeScene to be false, and its course field is not checked.
        EXPECT_EQ(step.changeScene, course != 0);
        if (course != 0) {
            EXPECT_EQ(step.course, course);
        }
    }
}

}  // namespace

namespace {

// The guide's lines speak of what the child sees: a line that says to tap
// "here" or "this" has a hand showing the control to tap, and the lines said
// over the main menu, before the court is on screen, do not present it.
class TutorialLinesTest : public ScreensTest {};

// The line's key is built from the step number; step 12 gives "ttmsg12d". The test treats a result
// equal to the key as an entry missing from the table.
TEST_F(TutorialLinesTest, ALineSpeaksOfWhatIsOnScreen)
{
    // Step 4 is also the first record in the script test that changes scene, to course 1. Steps 1
    // to 3 must not mention the court.
    const int kFirstStepOverTheMatch = 4;
    for (int number = 1; number <= TutorialMaster::kStepCount; ++number) {
        SCOPED_TRACE(number);
        const TutorialStep& step = TutorialMaster::ScriptStep(number);
        const std::string key = "ttmsg" + std::to_string(number) + "d";
        const std::string line = LocalizedText("tutorial", key.c_str());
        ASSERT_NE(line, key) << "the line is in the table";
        // Only these exact capitalised phrases are searched for. A handTarget of -1 (from "-")
        // fails the check, and so does 0.
        if (line.find("Tap here") != std::string::npos || line.find("Tap this") != std::string::npos) {
            EXPECT_GT(step.handTarget, 0) << "\"" << line << "\" with no hand on a control";
        }
        if (number < kFirstStepOverTheMatch) {
            EXPECT_EQ(line.find("This is the court"), std::string::npos) << line;
        }
    }
}

}  // namespace
