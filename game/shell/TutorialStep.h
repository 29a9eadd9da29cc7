#pragma once

#include <cstdint>

// The tutorial state kept in the user data: the script step (1 to
// kTutorialSteps) that shows next, or kTutorialFinished once it is over.
constexpr int kTutorialSteps = 77;
constexpr int kTutorialFinished = -1;

// One step of the tutorial's script. A step is a lesson to perform when
// `solve` is set, else a demonstration that ends with a tap on the bubble
// when `watch` is set, else a line the guide says and that ends by itself.
struct TutorialStep {
    // The text shown: "ttmsgNd" of the "tutorial" table.
    int32_t textNo;
    // The match stands frozen during the step.
    bool pauseMatch;
    // With `changeScene`: 1 practice course 0, 2 course 1, 3 course 2.
    int32_t course;
    bool changeScene;
    // The text stays delay + 0.3 s.
    float delay;
    bool watch;
    // Where the hands demonstrate (1 to 9), -1 nowhere.
    int32_t handTarget;
    // How the hands demonstrate (1, 4, 6, 7, 8), -1 not at all.
    int32_t hint;
    bool solve;
    // The lesson taught (0 to 18), -1 none.
    int32_t lesson;
};
