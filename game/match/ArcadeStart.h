#pragma once

// Begins an arcade run as the character selection does when its start button
// is pressed: the player's fighter is the character last chosen, the run
// starts afresh, the first opponent, stage and ball are drawn, and the versus
// screen takes over through a short white fade. False, with a log line, when
// the run cannot begin (no user data, or no opponent left).
bool StartArcadeRun();

// Draws the run's next opponent into the session's opponent record, marks it
// met, and picks the stage and ball of that match. False, with a log line,
// when the run has no opponent left or the record cannot be read.
bool PrepareNextOpponent();
