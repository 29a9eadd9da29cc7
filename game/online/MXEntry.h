#pragma once

// The game's door to the outside services: the gameplay recorder, the
// rewarded videos and the share. Class methods only; it keeps no state of
// its own but the measured answer of isSpeedyDevice.
class MXEntry {
public:
    // NO on a machine known to be too slow ("BRIMVALE_MACHINE" stands in for
    // the machine's identifier when set); else whether the recorder keeps up
    // with the frame clock, measured once for the process.
    static bool isSpeedyDevice();

    static void startRecord();
    static void stopRecord();
    static void pauseRecord();
    static void resumeRecord();
    static void takeThumbnail();
    // Opens the recordings folder with the desktop's default program.
    static void showMXCommunity();
    // Stops a running recording and opens the last one with the desktop's default player.
    static void playLast();

    // A rewarded video of the first service that can show one; the caller
    // opens the request (g_adRewardState 0) first. NO when neither can.
    static bool showVideoADS();
    static bool canShowADS();
    static void showHaldenVideoADS();
    static bool canShowHaldenADS();
    static void showCorvanVideoADS();
    static bool canShowCorvanADS();

    // Opens the share with the kind's text (0 to 4).
    static void shareGame(int kind);
};
