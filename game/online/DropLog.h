#pragma once

#include <map>
#include <string>

#include "engine/platform/GXClock.h"

// Says that packets from a peer were dropped without a line for each: a peer
// that sends thousands of bad packets a second would otherwise fill the
// player's terminal and disk. Each kind of drop (one line's format) tells
// its first drop; the same kind's drops in the period after it are counted,
// and the count is told at the kind's first drop after the period.
class DropLog {
public:
    // How long the drops of a kind after a told one are only counted.
    static constexpr double kPeriodSeconds = 10.0;

    DropLog();

    // Every drop from the game's peer, whichever part of the game drops it.
    static DropLog& FromPeer();

    // Counts a drop, and writes its printf-style line through gxLog when it
    // is the first of its kind in a period (after the count of the kind's
    // period before, when that had more than its first).
    void Line(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    // Tests tick a clock of their own (null goes back to the wall clock);
    // what was counted is forgotten.
    void setClock(gx::GXClock* pClock);

private:
    struct Kind {
        double periodStart = 0.0;
        long counted = 0;
        std::string firstLine;
    };

    double Now();

    gx::GXWallClock m_wallClock;
    gx::GXClock* m_pClock;
    // By the format's own address: each line in the code is one kind.
    std::map<const char*, Kind> m_kinds;
};
