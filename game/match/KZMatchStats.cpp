/*
 * Defines g_matchStats once: six integers, all zero at start.
 */
#include "game/match/KZMatchStats.h"

int g_matchStats[6] = {};
