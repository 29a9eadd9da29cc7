/*
 * Records in order everything a RoomClient tells its status and room delegates, so tests can drive
 * the client and then inspect the vectors. The player creates and owns its client and registers
 * itself as both delegates before any other call is made.
 */
#pragma once

#include <string>
#include <vector>

#include "game/online/RoomClient.h"

// What a client's delegates were told.
class RoomPlayer : public RoomClient::StatusDelegate, public RoomClient::RoomDelegate {
public:
    struct Data {
        std::string bytes;
        std::string from;
        bool reliable;
    };
    struct Change {
        std::string participantID;
        int status;
    };

    RoomPlayer()
    {
        // Owned by the player and given back with release() in the destructor rather than deleted.
        client = new RoomClient();
        client->setStatusDelegate(this);
        client->setRoomDelegate(this);
    }
    ~RoomPlayer() override { client->release(); }

    void signInFinished(RoomClient*, const std::string& error) override { signInErrors.push_back(error); }
    void signOutFinished(RoomClient*, const std::string&) override {}
    void roomDidChangeStatus(RoomClient*, const RoomInfo& room, int status) override
    {
        statuses.push_back(status);
        // Every status is appended, but only the latest room is kept.
        lastRoom = room;
    }
    void participantDidChangeStatus(RoomClient*, const RoomInfo&, const std::string& participantID, const std::string&,
                                    int status) override
    {
        participants.push_back({participantID, status});
    }
    void connectedSetDidChange(RoomClient*, const RoomInfo&, bool) override {}
    void roomDidFail(RoomClient*, const RoomInfo&, const std::string& error) override { failures.push_back(error); }
    void didReceiveData(RoomClient*, const RoomInfo&, const uint8_t* bytes, int length,
                        const std::string& participantID, bool reliable) override
    {
        // The bytes are copied into a string of explicit length, so zero bytes survive and the
        // record outlives the callback's buffer.
        data.push_back({std::string(reinterpret_cast<const char*>(bytes), length), participantID, reliable});
    }
    void invitationReceived(RoomClient*, const RoomInfo& room) override { invitations.push_back(room); }
    void launcherDidDisappear(RoomClient*) override {}

    // Looks only at the latest status, so a room that became active and then changed again no
    // longer counts.
    bool active() const { return !statuses.empty() && statuses.back() == kRoomActive; }

    RoomClient* client;
    std::vector<std::string> signInErrors;
    std::vector<int> statuses;
    RoomInfo lastRoom;
    std::vector<Change> participants;
    std::vector<std::string> failures;
    std::vector<Data> data;
    std::vector<RoomInfo> invitations;
};
