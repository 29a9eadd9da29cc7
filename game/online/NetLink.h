#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The one place that talks to ENet. A link is one ENet host: it listens on
// an address and port for peers, connects out to them, or both. Service() is
// polled once a frame from the main thread; what happened since reaches the
// listener from inside it. Packets travel on two channels, one
// reliable (ordered, resent until acknowledged) and one unreliable. A peer
// that answers nothing is given up after 8 to 9 seconds of this side
// listening (a call after 15); a live peer behind
// a bad link (a fifth of the datagrams lost, half a second's round trip
// with jitter) is kept.
//
// A peer is named by its slot in the host, from 0 to the host's peer count;
// a slot is only reused after its disconnection was reported.
//
// Every byte a peer sends is untrusted: the link hands it over as it came,
// with its length, and the reader checks it.
class NetLink {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void linkConnected(NetLink* link, int peer) = 0;
        virtual void linkReceived(NetLink* link, int peer, const uint8_t* bytes, int length, bool reliable) = 0;
        // timedOut: the peer went silent rather than saying goodbye.
        virtual void linkDisconnected(NetLink* link, int peer, bool timedOut) = 0;
    };

    // Where a game waits for the local-network search and, by default, for
    // a direct match.
    static constexpr uint16_t kGamePort = 47100;
    // A peer that answers nothing is given up between these two times.
    static constexpr uint32_t kTimeoutMinimumMs = 8000;
    static constexpr uint32_t kTimeoutMaximumMs = 9000;
    // A call waits this long for an answer: over a bad link (two datagrams
    // in five lost, a second's round trip) to a game that starts listening
    // a few seconds after the call, the connection's own time left the call
    // a handful of tries, and a game that was there went unanswered.
    static constexpr uint32_t kCallTimeoutMs = 15000;
    // The largest packet the game sends; anything longer is refused at its
    // first fragment, with a log line (one a peer's connection).
    static constexpr int kMaxPacketLength = 4096;

    explicit NetLink(Listener* listener);
    ~NetLink();
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

    // ENet is set up once a process; false with a log line when it cannot be.
    static bool Initialise();

    // Accepts up to maxPeers peers on address:port ("" or "0.0.0.0" for every
    // address; port 0 for any free port, see getPort()).
    bool Listen(const std::string& address, uint16_t port, int maxPeers, std::string* error);
    // A listening link holds at most count peers of one address, those whose
    // connection is still being made included: a request beyond them gets
    // no answer. Unfinished requests hold a peer's slot too, so one address
    // could otherwise fill the host with them.
    void LimitPeersPerAddress(int count);
    // Starts connecting to host:port; linkConnected (or linkDisconnected)
    // follows from Service(). A listening link calls out from its own port;
    // any other gets a host of its own. The peer's slot, or -1.
    int Connect(const std::string& host, uint16_t port, std::string* error);

    // Hands the waiting events to the listener, at most kEventsPerService of
    // them; the rest wait for the next call. The game polls with no wait; a
    // program with nothing else to do (a room host, a test) may wait up to
    // waitMs for the first event.
    void Service(uint32_t waitMs = 0);
    // A peer that sends faster than the listener handles its packets would
    // otherwise keep one call going for as long as it sends: the game's
    // frame, and every timer of the match, would stand still meanwhile.
    static constexpr int kEventsPerService = 64;
    // A call this long after the one before comes after a held frame (a
    // match loading on a busy or slow machine), and a listener as slow to
    // return held the call itself (the selection opened from the packet that
    // asks for it): the time is not counted as the peers' silence. Both games
    // load a match at once, so a peer held as long was given up by the first
    // of them to load, though nothing was wrong on either side.
    static constexpr uint32_t kHeldFrameMs = 1000;
    // The time not listened that is excused for one peer between two signs
    // of its life. A live peer is heard as soon as the link listens again,
    // so one held frame of the match's load, up to this and the time-out
    // together (some 23 s), is forgiven; but on a machine whose every frame
    // takes a second or more every frame was excused, and a peer that had
    // vanished was kept for as long as the game ran. Now such a peer is
    // given up at most this, the time-out and two frames after it fell
    // silent (what it sent last may be read a frame late).
    static constexpr uint32_t kMaxExcusedMs = 15000;

    bool Send(int peer, const void* bytes, int length, bool reliable, std::string* error);
    // What waits to leave for the peer, in bytes, with what keeping each
    // packet costs. Packets leave at once while the peer acknowledges what
    // is under way (ENet keeps at most 64 KB under way): what waits is what
    // a peer that reads too slowly lets pile up.
    size_t getWaitingBytes(int peer) const;
    // To every connected peer; false when there is none or a send fails.
    bool SendToAll(const void* bytes, int length, bool reliable, std::string* error);

    // Says goodbye to the peer at once; no event follows for it.
    void Disconnect(int peer);
    void DisconnectAll();

    bool isOpen() const { return m_pHost != nullptr; }
    uint16_t getPort() const;
    int getConnectedCount() const;
    bool isConnected(int peer) const;
    // Whether a reliable packet sent to the connected peer still waits for
    // its acknowledgement: a game that leaves meanwhile may take it along.
    bool isDelivering(int peer) const;
    // The peer's round trip as the link measures it, in milliseconds; 0 for an empty slot.
    uint32_t getRoundTripMs(int peer) const;
    // "a.b.c.d:port" of a peer, "" for an empty slot.
    std::string getPeerAddress(int peer) const;

    // Tests only: gives up on a silent peer after this many milliseconds
    // instead of the game's 8 to 9 seconds, so a lost peer is noticed fast.
    // 0 goes back to the game's times. Takes effect for peers connected later.
    static void SetPeerTimeoutForTesting(uint32_t milliseconds);
    // Tests only: moves the clock of every link in the process on, as a
    // frame that took that long without serving them, without waiting.
    static void AdvanceClockForTesting(uint32_t milliseconds);

    // Reads "HOST:PORT" (a name or a dotted address, a port from 1 to 65535).
    static bool ParseHostPort(const std::string& text, std::string* host, uint16_t* port);

    // A plain UDP socket for the local-network probe: non-blocking datagrams,
    // broadcast allowed.
    class Datagram {
    public:
        Datagram() = default;
        ~Datagram();
        Datagram(const Datagram&) = delete;
        Datagram& operator=(const Datagram&) = delete;

        // Binds every address at port (0 for any free one). Fails when the
        // port is taken: two games never share one.
        bool Open(uint16_t port, std::string* error);
        void Close();
        bool isOpen() const { return m_bOpen; }
        uint16_t getPort() const;

        bool SendTo(const std::string& host, uint16_t port, const void* bytes, int length);
        // One waiting datagram into buffer; its length, 0 when none waits, -1
        // on error. A longer datagram is cut to capacity and reported as -1.
        int Receive(uint8_t* buffer, int capacity, std::string* fromHost, uint16_t* fromPort);

    private:
        int m_nSocket = -1;
        bool m_bOpen = false;
    };

private:
    void* peerAt(int peer) const;
    void ApplyTimeout(void* peer, uint32_t minimum, uint32_t maximum);
    void GiveUpSilentPeers();
    // Excuses the time since the link last listened, if long enough to be a
    // hold, and starts counting again.
    void ExcuseTimeNotListened();
    // Dates every peer's silence, and what waits for its acknowledgement,
    // later by the time this side did not listen, as far as what is left of
    // the peer's kMaxExcusedMs allows.
    void ExcuseHeldFrame(uint32_t heldMs);
    // Takes ENet's latest acknowledgement from the peer as a sign of life
    // when it is later than the link's own.
    void NoteAcknowledgement(size_t slot);
    // Pings each peer and keeps its resends close together.
    void KeepAlive();
    void Shutdown();

    Listener* m_pListener;
    struct _ENetHost* m_pHost = nullptr;
    // When each peer slot last showed a sign of life, on ENet's clock, and
    // how much time not listened has been excused since.
    struct Heard {
        bool known = false;
        uint32_t time = 0;
        uint32_t excusedMs = 0;
    };
    std::vector<Heard> m_lastHeard;
    // When each peer slot was last pinged, on ENet's clock.
    std::vector<uint32_t> m_lastPing;
    // When the link last listened (a call's step ended), on ENet's clock; 0
    // before the first call.
    uint32_t m_lastService = 0;
};
