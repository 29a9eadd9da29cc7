#pragma once

#include <cstdint>
#include <string>

#include "game/online/DirectMatch.h"
#include "game/screens/online/NetPopup.h"

namespace gx {
class GXLabelTTF;
class GXMenuItemSprite;
class GXTextFieldTTF;
}  // namespace gx

struct MatchInvite;

// Finds the other player of a direct match. Made for a request, it offers
// to host the match on a port (the game's own unless the player types
// another) or to join one at an address; made for an accepted invitation, it
// joins the inviting game at once. When the other game has joined, the
// delegate gets the match; until then the pop-up holds it, and cancelling
// drops it. A match that cannot be set up is told in the game's message box
// over the screen in front. Presented by adding it to the running scene.
class MatchmakerPopup : public NetPopup, private DirectMatch::Delegate {
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void matchmakerWasCancelled(MatchmakerPopup* popup) = 0;
        virtual void matchmakerDidFailWithError(MatchmakerPopup* popup, const std::string& error) = 0;
        // The match, with its player joined; the delegate retains it.
        virtual void matchmakerDidFindMatch(MatchmakerPopup* popup, DirectMatch* match) = 0;
    };

    // What autoplay chooses in place of the player's touches.
    struct Choice {
        bool host = false;
        std::string address;
        uint16_t port = 0;
    };

    static MatchmakerPopup* create(int minPlayers, int maxPlayers);
    static MatchmakerPopup* create(const MatchInvite& invite);
    ~MatchmakerPopup() override;

    // Not retained.
    void setDelegate(Delegate* delegate) { m_pDelegate = delegate; }
    Delegate* getDelegate() const { return m_pDelegate; }

    // What the two buttons do: host on the port in the port field, join at
    // the address in the address field ("HOST:PORT", or a host alone for
    // the game's port).
    void hostMatch();
    void joinMatch();
    void hostMatch(uint16_t port);
    void joinMatch(const std::string& host, uint16_t port);

    // Autoplay: every pop-up opened while a choice is set takes it at once.
    static void SetAutoplayChoice(const Choice& choice);
    static void ClearAutoplayChoice();

    int getMinPlayers() const { return m_nMinPlayers; }
    int getMaxPlayers() const { return m_nMaxPlayers; }
    bool isInvitation() const { return m_bInvitation; }
    // The match being set up, until it goes to the delegate.
    DirectMatch* getPendingMatch() const { return m_pMatch; }
    gx::GXTextFieldTTF* getPortField() const { return m_pPortField; }
    gx::GXTextFieldTTF* getAddressField() const { return m_pAddressField; }
    gx::GXMenuItemSprite* getHostItem() const { return m_pHostItem; }
    gx::GXMenuItemSprite* getJoinItem() const { return m_pJoinItem; }

    void onTransitionInFinished() override;

protected:
    void Cancelled() override;

private:
    MatchmakerPopup(int minPlayers, int maxPlayers, bool invitation);
    bool initPopup();
    void StartInvited();
    void StartChosen();
    void HostPressed(gx::GXObject* sender);
    void JoinPressed(gx::GXObject* sender);
    void Wait(DirectMatch* match, const std::string& status);
    void DropMatch();
    // The reason goes to the log; the player reads the "gameplay" notice of
    // that key, about the address or port.
    void Fail(const std::string& error, const char* notice, const std::string& address);
    void ShowChoices(bool shown);

    void matchDidReceiveData(DirectMatch* match, const uint8_t* bytes, int length,
                             const std::string& playerID) override;
    void matchPlayerDidChangeState(DirectMatch* match, const std::string& playerID, int state) override;
    void matchConnectionWithPlayerFailed(DirectMatch* match, const std::string& playerID,
                                         const std::string& error) override;
    void matchDidFailWithError(DirectMatch* match, const std::string& error) override;

    Delegate* m_pDelegate = nullptr;
    int m_nMinPlayers;
    int m_nMaxPlayers;
    bool m_bInvitation;
    std::string m_sInviteHost;
    uint16_t m_nInvitePort = 0;
    // HOST:PORT of the game being joined.
    std::string m_sAddress;
    // Retained while it waits for the other player.
    DirectMatch* m_pMatch = nullptr;
    gx::GXLabelTTF* m_pHostLabel = nullptr;
    gx::GXLabelTTF* m_pJoinLabel = nullptr;
    gx::GXTextFieldTTF* m_pPortField = nullptr;
    gx::GXTextFieldTTF* m_pAddressField = nullptr;
    gx::GXMenuItemSprite* m_pHostItem = nullptr;
    gx::GXMenuItemSprite* m_pJoinItem = nullptr;
    bool m_bStarted = false;
};
