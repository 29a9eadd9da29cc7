/*
 * Holds the tutorial's fixed script as a static table of steps and returns one step by its 1-based
 * number. Each row repeats its own step number in its first field, so row i holds step i + 1. In
 * the table, only steps 4, 61 and 65 set the scene-change column, and each of them has a nonzero
 * course (1, 3 and 2). Many lessons come in pairs: a watch step that names a lesson is followed by
 * a solve step with the same lesson, as in steps 15/16, 22/23 and 28/29. ScriptStep maps a number
 * to its row. For any number out of range it logs the number and returns the last row, so callers
 * always get a real step.
 */
#include "engine/platform/GXCommon.h"
#include "game/screens/TutorialMaster.h"

namespace {

// The script: step N at index N - 1. Columns: text, match paused, course,
// scene change, delay, watch, hand target, hint, solve, lesson.
const TutorialStep kScript[TutorialMaster::kStepCount] = {
    {1, true, 0, false, 2.0f, false, -1, -1, false, -1},  {2, true, 0, false, 1.3f, false, -1, -1, false, -1},
    {3, true, 0, false, 1.0f, true, -1, 6, false, -1},    {4, false, 1, true, 1.0f, false, -1, -1, false, -1},
    {5, true, 0, false, 1.3f, false, -1, -1, false, -1},  {6, true, 0, false, 1.5f, true, 3, 4, false, -1},
    {7, true, 0, false, 1.5f, true, 7, 1, false, -1},     {8, false, 0, false, 1.5f, true, 6, 1, false, -1},
    {9, true, 0, false, 1.5f, true, 5, 1, false, -1},     {10, true, 0, false, 2.0f, true, 9, 1, false, -1},
    {11, true, 0, false, 2.0f, false, -1, -1, false, -1}, {12, false, 0, false, 1.0f, true, 3, 4, false, -1},
    {13, false, 0, false, 2.0f, false, -1, -1, true, 0},  {14, true, 0, false, 2.0f, false, -1, -1, false, 18},
    {15, false, 0, false, 1.0f, true, 3, 4, false, 3},    {16, false, 0, false, 2.0f, false, -1, -1, true, 3},
    {17, true, 0, false, 2.0f, false, -1, -1, false, 18}, {18, true, 0, false, 1.0f, true, -1, 6, false, -1},
    {19, false, 0, false, 1.0f, true, 7, 1, false, -1},   {20, false, 0, false, 2.0f, false, -1, -1, true, 1},
    {21, true, 0, false, 2.0f, false, -1, -1, false, 18}, {22, false, 0, false, 1.2f, true, 7, 7, false, 2},
    {23, false, 0, false, 2.0f, false, -1, -1, true, 2},  {24, true, 0, false, 2.0f, false, -1, -1, false, 18},
    {25, true, 0, false, 2.0f, false, -1, -1, false, -1}, {26, true, 0, false, 1.7f, true, -1, 6, false, -1},
    {27, true, 0, false, 2.0f, false, -1, -1, false, -1}, {28, false, 0, false, 1.5f, true, 7, 8, false, 9},
    {29, false, 0, false, 2.0f, false, -1, -1, true, 9},  {30, true, 0, false, 1.2f, false, -1, -1, false, 18},
    {31, false, 0, false, 2.5f, true, 7, 8, false, 11},   {32, false, 0, false, 2.0f, true, 7, 8, false, 5},
    {33, false, 0, false, 2.0f, false, -1, -1, true, 5},  {34, true, 0, false, 1.0f, false, -1, -1, false, 18},
    {35, false, 0, false, 1.5f, true, 7, 8, false, 7},    {36, false, 0, false, 3.0f, false, -1, -1, true, 7},
    {37, true, 0, false, 1.2f, false, -1, -1, false, 18}, {38, false, 0, false, 1.5f, true, 7, 8, false, 6},
    {39, false, 0, false, 2.0f, false, -1, -1, true, 6},  {40, true, 0, false, 1.2f, false, -1, -1, false, 18},
    {41, true, 0, false, 2.7f, false, -1, -1, false, -1}, {42, true, 0, false, 2.7f, false, -1, -1, false, -1},
    {43, false, 0, false, 1.5f, true, 1, 8, false, 12},   {44, false, 0, false, 3.0f, false, -1, -1, true, 12},
    {45, true, 0, false, 1.2f, false, -1, -1, false, 18}, {46, true, 0, false, 2.0f, false, -1, -1, false, -1},
    {47, true, 0, false, 2.0f, false, -1, -1, false, -1}, {48, true, 0, false, 2.0f, false, -1, -1, false, -1},
    {49, true, 0, false, 2.0f, true, -1, 6, false, -1},   {50, true, 0, false, 1.5f, false, -1, -1, false, -1},
    {51, false, 0, false, 1.5f, true, 4, 8, false, 8},    {52, false, 0, false, 2.0f, false, -1, -1, true, 8},
    {53, true, 0, false, 1.0f, false, -1, -1, false, 18}, {54, true, 0, false, 2.0f, false, -1, -1, false, -1},
    {55, true, 0, false, 2.0f, true, -1, 6, false, -1},   {56, false, 0, false, 1.5f, true, 4, 8, false, 10},
    {57, false, 0, false, 2.0f, false, -1, -1, true, 10}, {58, true, 0, false, 1.0f, false, -1, -1, false, 18},
    {59, true, 0, false, 2.0f, false, -1, -1, false, -1}, {60, true, 0, false, 1.4f, true, -1, 6, false, -1},
    {61, false, 3, true, 1.0f, false, -1, -1, false, -1}, {62, true, 0, false, 2.0f, true, -1, 6, false, -1},
    {63, false, 0, false, 2.0f, false, -1, -1, true, 13}, {64, true, 0, false, 1.2f, false, -1, -1, false, 18},
    {65, false, 2, true, 1.0f, false, -1, -1, false, -1}, {66, true, 0, false, 2.0f, true, -1, 6, false, -1},
    {67, false, 0, false, 2.0f, false, -1, -1, true, 14}, {68, true, 0, false, 1.2f, false, -1, -1, false, 18},
    {69, true, 0, false, 2.0f, false, -1, -1, false, 18}, {70, true, 0, false, 3.0f, true, -1, 6, false, 16},
    {71, true, 0, false, 1.8f, false, -1, -1, false, -1}, {72, true, 0, false, 1.7f, true, -1, 6, false, 15},
    {73, true, 0, false, 1.7f, true, -1, 6, false, -1},   {74, true, 0, false, 2.5f, false, -1, -1, false, -1},
    {75, true, 0, false, 2.5f, false, -1, -1, false, 18}, {76, true, 0, false, 2.5f, false, -1, -1, false, -1},
    {77, true, 0, false, 1.0f, true, -1, 6, false, 17},
};

}  // namespace

// The reference points into static storage, so it stays valid for the program's whole life and
// callers may keep it.
const TutorialStep& TutorialMaster::ScriptStep(int number)
{
    // Example: 0 and kStepCount + 1 both fail this check, while 1 passes and reads kScript[0].
    if (number < 1 || number > kStepCount) {
        gx::gxLog("No tutorial step %d: the last step stands in", number);
        // The fallback is the final row, so a bad number repeats the script's last step instead of
        // reading outside the table.
        return kScript[kStepCount - 1];
    }
    // Subtracting one turns the 1-based number into a row index. Step 13 reads kScript[12], the
    // first row with its solve flag set.
    return kScript[number - 1];
}
