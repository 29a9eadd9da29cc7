/*
 * Gives the one autoplay setting, built on first use and off.
 */
#include "game/online/platform/RoomAutoplay.h"

RoomAutoplay& RoomAutoplay::shared()
{
    static RoomAutoplay s_autoplay;
    return s_autoplay;
}
