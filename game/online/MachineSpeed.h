#pragma once

#include <string>

// Whether this machine can record gameplay while it plays.
class MachineSpeed {
public:
    // NO when the machine's identifier is one of the machines known to be
    // too slow; else the measured answer, found at the first call and kept.
    static bool isSpeedy();
    // "uname"'s machine, or BRIMVALE_MACHINE when it is set.
    static std::string machineIdentifier();
    // Whether converting and encoding a frame of the view's size takes at
    // most one frame interval (1/60 s), averaged over 10 frames in memory.
    static bool measure(double* pSecondsPerFrame);
};
