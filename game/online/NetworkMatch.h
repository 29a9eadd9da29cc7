#pragma once

#include "game/shell/KZPlugged.h"

// What the packet router hands the running match: every packet of the
// match's own, and the connection's events. The match implements it; the
// router finds the running one through the Lookup the match plugs in.
class NetworkMatch {
public:
    virtual ~NetworkMatch() = default;

    // A packet of the peer's match, its checks already passed by the router.
    virtual void ProcessNetworkData(const void* packet) = 0;
    // The connection paused, resumed or ended; byMe when this side did it.
    virtual void ConnectionPaused(bool byMe) = 0;
    virtual void ConnectionResumed(bool byMe) = 0;
    virtual void ConnectionClosed(bool byMe) = 0;
    // Whether the match has come to its end.
    virtual bool IsFinished() const = 0;
    // Whether the match has ended its connection and is on its way home.
    virtual bool IsConnectionClosed() const = 0;
    // The peer asked for the rally to be played again from the start.
    virtual void RestartRally() = 0;

    // Finds the running match, or null for none; with no Lookup plugged in,
    // none runs.
    class Lookup : public KZPlugged<Lookup> {
    public:
        virtual ~Lookup() = default;
        virtual NetworkMatch* Running() = 0;
    };
    // The running match, or null.
    static NetworkMatch* Running();
};
