#pragma once

// The own side's counters of the current match: points won, points lost,
// points won while level with 7 s or less left, points won in sudden death,
// slides, specials fired. Cleared with the match information.
extern int g_matchStats[6];
