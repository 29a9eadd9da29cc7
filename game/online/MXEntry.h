#pragma once

// The game's door to the outside services it shows: sharing and rewarded videos.
class MXEntry {
public:
    // Whether the machine is fast enough to record gameplay: every desktop is.
    static bool isSpeedyDevice();
    // Opens the share with the kind's text (0 to 4).
    static void shareGame(int kind);
    // The recording service's community of shared videos: its web site here.
    static void showMXCommunity();
    // A rewarded video of the first service that has one; the caller opens
    // the request (g_adRewardState 0) first. False when neither has an ad.
    static bool showVideoADS();
    // The gameplay recording of a match, switched from the options and run by
    // the match: nothing is recorded on this desktop yet, so these only say
    // what was asked.
    static void startRecord();
    static void stopRecord();
    static void pauseRecord();
    static void resumeRecord();
    static void playLast();
};
