#pragma once

#include <string>

class PeerSession;

// The picker of a game on the local network, as the platform leaderboard
// holds it: the screens make it (LeaderBoardScreens), and it reports to its
// delegate until it is closed.
class PeerPickerView {
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void peerPickerControllerDidCancel(PeerPickerView* picker) = 0;
        // The session to play in; null lets the picker make one of its own.
        virtual PeerSession* peerPickerControllerSessionForConnectionType(PeerPickerView* picker, int type) = 0;
        virtual void peerPickerControllerDidConnectPeer(PeerPickerView* picker, const std::string& peerID,
                                                        PeerSession* session) = 0;
    };

    // Stops the reports and the search and takes the picker off the screen
    // (the session stays with whoever holds it); the view is gone once this
    // returns.
    virtual void close() = 0;

protected:
    virtual ~PeerPickerView() = default;
};
