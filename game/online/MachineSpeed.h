#pragma once

#include <string>
#include <vector>

// Whether this machine can record gameplay while it plays.
class MachineSpeed {
public:
    // What the speed test found, as kept in the data folder.
    struct Verdict {
        bool speedy = false;
        // The median seconds a frame took.
        double seconds = 0.0;
        // Starts in a row that found the machine too slow; 0 when speedy.
        int slowStarts = 0;
    };

    // Whether the machine's identifier is one of the machines known to be
    // too slow to record. Cheap: nothing is measured.
    static bool isListedSlow();
    // NO when the machine is listed as slow; else the verdict of the speed
    // test. The test is costly (a tenth of a second and more), so it runs at
    // the first question on a machine, never at start-up, and its verdict is
    // kept in the data folder with the machine's identity, to be read back at
    // the next launch instead of measuring again. A "too slow" verdict is
    // measured again at each start until three starts in a row found it.
    static bool isSpeedy();
    // "uname"'s machine, or BRIMVALE_MACHINE when it is set.
    static std::string machineIdentifier();
    // The identifier and the processor: what the kept verdict is valid for.
    static std::string machineIdentity();
    // Where the verdict is kept.
    static std::string verdictPath();
    // The verdict kept in the file for this identity: false when the file
    // holds none (another machine's, damaged, or no small plain file at all).
    static bool readVerdict(const std::string& path, const std::string& identity, Verdict* pVerdict);
    // Replaces the file with the verdict, all or nothing, never through a link.
    static void keepVerdict(const std::string& path, const std::string& identity, const Verdict& verdict);
    // Whether converting and encoding a frame of the view's size takes at
    // most one frame interval (1/60 s), by the median of 10 frames in memory.
    static bool measure(double* pSecondsPerFrame);
    // Whether frames that took these seconds each keep up with the game:
    // their median is at most one frame interval.
    static bool keepsUp(std::vector<double> frameSeconds, double* pMedian);
    // How many times this process has run the speed test.
    static int measurements();
};
