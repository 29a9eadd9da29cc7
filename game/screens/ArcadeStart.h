#pragma once

// Goes on from the character selection's start button: with the player's
// record already in the session, the run's next opponent is made ready and
// the versus screen takes over through a short white fade. False, with a log
// line, when there is no user data or no opponent left.
bool StartNextMatch();

// Draws the run's next opponent into the session's opponent record, marks it
// met, and picks the stage and ball of that match. False, with a log line,
// when the run has no opponent left or the record cannot be read.
bool PrepareNextOpponent();
