#pragma once

// Whatever carries the game's packets to the peer. The bridge hands it each
// packet whole; reliable says whether the packet's type must arrive.
class KZTransport {
public:
    virtual ~KZTransport() = default;
    virtual bool SendData(const void* bytes, int length, bool reliable) = 0;
    // Whether a packet handed over may never reach the peer: the start of a
    // special then goes out several times and the peer drops the repeats.
    virtual bool MayLosePackets() const { return false; }
    // Whether a packet that must arrive still waits for the peer's
    // acknowledgement: a game leaving now might take it along.
    virtual bool IsDelivering() const { return false; }
    // Whether the connection is ended by the manager that made it, not by
    // the game leaving the match.
    virtual bool ClosedByItsOwner() const { return false; }
    // What it is, for the log and the autoplayed run's report.
    virtual const char* Name() const { return "plugged-in transport"; }
};
