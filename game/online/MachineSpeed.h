#pragma once

#include <string>

// Whether this machine can record gameplay while it plays.
class MachineSpeed {
public:
    // Whether the machine's identifier is one of the machines known to be
    // too slow to record. Cheap: nothing is measured.
    static bool isListedSlow();
    // NO when the machine is listed as slow; else the verdict of the speed
    // test. The test is costly (a tenth of a second and more), so it runs at
    // the first question on a machine, never at start-up, and its verdict is
    // kept in the data folder with the machine's identity, to be read back at
    // the next launch instead of measuring again.
    static bool isSpeedy();
    // "uname"'s machine, or BRIMVALE_MACHINE when it is set.
    static std::string machineIdentifier();
    // The identifier and the processor: what the kept verdict is valid for.
    static std::string machineIdentity();
    // Where the verdict is kept.
    static std::string verdictPath();
    // Whether converting and encoding a frame of the view's size takes at
    // most one frame interval (1/60 s), averaged over 10 frames in memory.
    static bool measure(double* pSecondsPerFrame);
    // How many times this process has run the speed test.
    static int measurements();
};
