#pragma once

// Begins an arcade run as the character selection does when its start button
// is pressed: the player's fighter is the character last chosen, the run
// starts afresh, the first opponent, stage and ball are drawn, and the match
// scene takes over through a short white fade. False, with a log line, when
// the run cannot begin (no user data, or no opponent left).
bool StartArcadeRun();
