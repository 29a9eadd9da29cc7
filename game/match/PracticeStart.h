#pragma once

// Begins the practice sub mode the practice menu stored, as the character
// selection does when its start button is pressed: the player's fighter is
// the character last chosen, the match against the computer draws a
// gentle opponent, and the match scene takes over through a short white
// fade. False, with a log line, when the match cannot begin.
bool StartPracticeRun();
