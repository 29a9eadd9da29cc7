/*
 * Holds the six match counters, all zero at program start.
 */
#include "game/shell/KZMatchStats.h"

int g_matchStats[6] = {};
