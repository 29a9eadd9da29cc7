#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/online/NetLink.h"
#include "game/online/RoomMessage.h"
#include "tests/game/online/RoomPlayer.h"

// What the room host's tests against strangers share: crowds of
// connections, players served together, and the wall clock's deadlines.

// Many connections from one socket, as one program of a stranger makes
// them: they connect and, when told to, sign in; then they say nothing.
class RoomCrowd : public NetLink::Listener {
public:
    // size connections to the host at port from address (a 127.0.0.x), under way.
    RoomCrowd(int size, uint16_t port, const std::string& address = "127.0.0.1", bool signIn = false)
        : m_nSize(size), m_bSignIn(signIn)
    {
        calling = link.Listen(address, 0, size, nullptr);
        for (int i = 0; i < size && calling; ++i) {
            calling = link.Connect("127.0.0.1", port, nullptr) >= 0;
        }
    }
    void linkConnected(NetLink*, int peer) override
    {
        alive.push_back(peer);
        if (m_bSignIn) {
            RoomMessage message;
            message.kind = RoomKind::kSignIn;
            message.name = "Idler";
            const std::vector<uint8_t> bytes = message.Encode();
            link.Send(peer, bytes.data(), static_cast<int>(bytes.size()), true, nullptr);
        }
    }
    void linkReceived(NetLink*, int, const uint8_t* bytes, int length, bool) override
    {
        RoomMessage message;
        if (RoomMessage::Decode(bytes, static_cast<size_t>(length), true, &message) &&
            message.kind == RoomKind::kWelcome) {
            ++welcomed;
        }
    }
    void linkDisconnected(NetLink*, int peer, bool timedOut) override
    {
        ++(timedOut ? lost : sentAway);
        alive.erase(std::remove(alive.begin(), alive.end(), peer), alive.end());
    }
    int connected() const { return static_cast<int>(alive.size()) + sentAway + lost; }
    // The calls not yet answered are given up.
    void GiveUpCalls()
    {
        for (int peer = 0; peer < m_nSize; ++peer) {
            if (std::find(alive.begin(), alive.end(), peer) == alive.end()) {
                link.Disconnect(peer);
            }
        }
    }

    NetLink link{this};
    bool calling = false;
    std::vector<int> alive;
    int welcomed = 0;
    int sentAway = 0;
    int lost = 0;

private:
    int m_nSize;
    bool m_bSignIn;
};

// Runs every() until done() holds; false when the deadline passes first.
inline bool Until(const std::function<void()>& every, const std::function<bool()>& done, int seconds = 30)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        every();
    }
    return true;
}

// Services the players, the last one waiting a millisecond for the host.
inline void Serve(const std::vector<RoomPlayer*>& players)
{
    for (size_t i = 0; i < players.size(); ++i) {
        players[i]->client->Service(i + 1 == players.size() ? 1 : 0);
    }
}

// Signs the players in at 127.0.0.1:port, doing also() meanwhile.
inline bool SignIn(
    uint16_t port, const std::vector<RoomPlayer*>& players, const std::function<void()>& also = [] {})
{
    for (RoomPlayer* player : players) {
        if (!player->client->signIn("127.0.0.1", port, "Player")) {
            return false;
        }
    }
    return Until(
        [&] {
            Serve(players);
            also();
        },
        [&] {
            return std::all_of(players.begin(), players.end(),
                               [](RoomPlayer* player) { return player->client->isSignedIn(); });
        });
}

inline bool QuickMatch(
    RoomPlayer& a, RoomPlayer& b, const std::function<void()>& also = [] {})
{
    a.client->startQuickMatch(1, 1);
    b.client->startQuickMatch(1, 1);
    return Until(
        [&] {
            Serve({&a, &b});
            also();
        },
        [&] { return a.active() && b.active(); });
}

// A figure of /proc/PID/status, in kB; -1 when unreadable.
inline long StatusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::atol(line.c_str() + field.size() + 1);
        }
    }
    return -1;
}
