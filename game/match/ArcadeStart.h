#pragma once

// Goes on from the character selection's start button: with the player's
// record already in the session, the run's next opponent is drawn and marked
// met, the stage and ball are drawn, and the match scene takes over through
// a short white fade. False, with a log line, when there is no user data or
// no opponent left.
bool StartNextMatch();
