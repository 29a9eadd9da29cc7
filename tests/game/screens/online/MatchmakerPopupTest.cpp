/*
 * Drives the matchmaking pop-up through hosting, joining, invitations, autoplay, typing checks,
 * network failures and cancelling, all over loopback. MatchmakerOwner acts as the pop-up's
 * delegate: it records what it is told and dismisses the pop-up each time, as an owner would. The
 * fixture retains every pop-up it presents, so the tests can still read its status, pending match
 * and parent after the owner dismisses it. TearDown then dismisses and releases each one.
 * OtherVersionGame is a listening link whose greeting the joiner refuses, which gives a join that
 * reaches a peer and still fails. The tests move time with tick, tickFor and runUntil, and assert
 * runUntil's result so a condition never met fails the test.
 */
#include "game/screens/online/MatchmakerPopup.h"

#include <string>
#include <vector>

#include "engine/platform/GXApplicationProtocol.h"
#include "engine/text_input_node/GXTextFieldTTF.h"
#include "game/online/DirectMatch.h"
#include "game/online/MatchInvite.h"
#include "game/online/NetFrames.h"
#include "game/screens/MessageBox.h"
#include "tests/game/online/NetPopupFixture.h"

namespace {

// Stands where the Game Center manager stands: takes the found match and
// sends the pop-up away, as it does.
class MatchmakerOwner : public MatchmakerPopup::Delegate {
public:
    // Counts cancellations, so a test can see that cancel reached the owner exactly once.
    void matchmakerWasCancelled(MatchmakerPopup* popup) override
    {
        ++cancelled;
        popup->dismiss();
    }
    // Keeps the text of the failure; an empty error means no failure was reported.
    void matchmakerDidFailWithError(MatchmakerPopup* popup, const std::string& text) override
    {
        error = text;
        popup->dismiss();
    }
    // Dismisses first, then retains the match so it outlives the pop-up, and reads how many
    // players it still expects.
    void matchmakerDidFindMatch(MatchmakerPopup* popup, DirectMatch* found) override
    {
        popup->dismiss();
        match = found;
        match->retain();
        expected = match->expectedPlayerCount();
    }
    // Owners live on the test's stack, so this disconnects and releases the found match when the
    // test body ends, before the fixture's TearDown.
    ~MatchmakerOwner() override
    {
        if (match) {
            match->disconnect();
            match->release();
        }
    }

    int cancelled = 0;
    std::string error;
    DirectMatch* match = nullptr;
    // Starts at -1, so a 0 shows the count really was read from a found match.
    int expected = -1;
};

// A game of another version on 127.0.0.1: it answers the call and greets
// with words of its own, which the joining game refuses.
class OtherVersionGame : private NetLink::Listener {
public:
    // Port 0 lets the system choose the port; getPort reports it for the address the test types.
    bool listen(std::string* error) { return m_link.Listen("127.0.0.1", 0, 1, error); }
    uint16_t getPort() const { return m_link.getPort(); }
    // Nothing else services this link, so the test calls this on every frame it waits.
    void service() { m_link.Service(); }

private:
    // Greets each peer as soon as it connects, so the joiner meets a wrong greeting rather than
    // silence.
    void linkConnected(NetLink*, int peer) override { NetFrames::SendGreeting(m_link, peer, "BRIMVALE-MATCH-0"); }
    void linkReceived(NetLink*, int, const uint8_t*, int, bool) override {}
    void linkDisconnected(NetLink*, int, bool) override {}

    // Built with this object as its listener, so the link's events reach the three overrides
    // above.
    NetLink m_link{this};
};

class MatchmakerPopupTest : public NetPopupTest {
protected:
    // The autoplay choice is static, so it is cleared before another test can host with it. Each
    // held pop-up is dismissed, whether or not its owner already did so, and released to balance
    // present's retain.
    void TearDown() override
    {
        MatchmakerPopup::ClearAutoplayChoice();
        for (MatchmakerPopup* popup : m_held) {
            popup->dismiss();
            popup->release();
        }
        NetPopupTest::TearDown();
    }
    // Retains the pop-up and sets its owner before adding it, then runs one frame before the test
    // acts on it.
    MatchmakerPopup* present(MatchmakerPopup* popup, MatchmakerOwner* owner)
    {
        popup->retain();
        m_held.push_back(popup);
        popup->setDelegate(owner);
        // Added to the screen's parent at z-order 40, beside the screen rather than inside it.
        m_pScreen->getParent()->addChild(popup, 40);
        tick();
        return popup;
    }
    MatchmakerPopup* presentRequest(MatchmakerOwner* owner) { return present(MatchmakerPopup::create(2, 2), owner); }
    // The game's message box over the screen the pop-up stood on.
    MessageBox* notice() const
    {
        gx::GXArray* children = m_pScreen->getChildren();
        // The children array may be null when the screen has none, so the loop checks it before
        // counting.
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            // Returns the first child that is a MessageBox; children of any other type fail the
            // dynamic_cast.
            if (auto* box = dynamic_cast<MessageBox*>(static_cast<gx::GXObject*>(children->objectAtIndex(i)))) {
                return box;
            }
        }
        return nullptr;
    }

    std::vector<MatchmakerPopup*> m_held;
};

TEST_F(MatchmakerPopupTest, AHostAndAJoinerBothGetTheMatchWithItsPlayerJoined)
{
    MatchmakerOwner hostOwner;
    MatchmakerOwner joinOwner;
    MatchmakerPopup* hosting = presentRequest(&hostOwner);
    // A free port is typed into the field, so the status text can be checked against that number.
    const uint16_t port = freePort();
    hosting->getPortField()->setString(std::to_string(port).c_str());
    hosting->hostMatch();
    ASSERT_NE(nullptr, hosting->getPendingMatch());
    EXPECT_EQ("Waiting for a friend to join on port " + std::to_string(port) + "...", hosting->getStatus());
    EXPECT_FALSE(hosting->getHostItem()->isVisible());

    // A second pop-up in the same process plays the friend's game, joining over loopback.
    MatchmakerPopup* joining = presentRequest(&joinOwner);
    joining->getAddressField()->setString(("127.0.0.1:" + std::to_string(port)).c_str());
    joining->joinMatch();
    // Both owners must hold a match. The host's pending match is then handed over and cleared, and
    // the owner's dismiss has taken the pop-up off its parent.
    ASSERT_TRUE(runUntil([&] { return hostOwner.match && joinOwner.match; }));
    EXPECT_EQ(0, hostOwner.expected);
    EXPECT_EQ(0, joinOwner.expected);
    EXPECT_EQ(nullptr, hosting->getPendingMatch());
    EXPECT_EQ(nullptr, hosting->getParent());
    EXPECT_EQ(port, hostOwner.match->getPort());
    EXPECT_TRUE(hostOwner.error.empty());
}

TEST_F(MatchmakerPopupTest, AnInvitationJoinsAtOnce)
{
    std::string error;
    // Port 0 makes the waiting match take a system-chosen port, which goes into the invitation.
    DirectMatch* waiting = DirectMatch::host(0, &error);
    ASSERT_NE(waiting, nullptr) << error;
    waiting->retain();
    MatchInvite invite;
    invite.host = "127.0.0.1";
    invite.port = waiting->getPort();
    MatchmakerOwner owner;
    MatchmakerPopup* popup = present(MatchmakerPopup::create(invite), &owner);
    // The test never calls joinMatch: an invitation joins by itself, so the join button stays
    // hidden.
    EXPECT_TRUE(popup->isInvitation());
    EXPECT_FALSE(popup->getJoinItem()->isVisible()) << "nothing to choose";
    ASSERT_TRUE(runUntil([&] { return owner.match != nullptr; }));
    // One player ID, the host the invitation named.
    EXPECT_EQ(1u, owner.match->playerIDs().size());
    waiting->disconnect();
    waiting->release();
}

TEST_F(MatchmakerPopupTest, AutoplayHostsOnTheChosenPort)
{
    const uint16_t port = freePort();
    MatchmakerPopup::Choice choice;
    choice.host = true;
    choice.port = port;
    // The choice is static and outlives this pop-up, so TearDown clears it.
    MatchmakerPopup::SetAutoplayChoice(choice);
    MatchmakerOwner owner;
    MatchmakerPopup* popup = presentRequest(&owner);
    // A second frame is run before the pending match is read.
    tick();
    ASSERT_NE(nullptr, popup->getPendingMatch());
    EXPECT_EQ(port, popup->getPendingMatch()->getPort());
}

TEST_F(MatchmakerPopupTest, NetworkFailuresGoToTheOwner)
{
    // Shortens the peer timeout, so the join to a silent socket fails within the wait.
    NetLink::SetPeerTimeoutForTesting(300);
    std::string error;
    // Holds a port so that hosting on it fails; the reported error must name the port.
    DirectMatch* taken = DirectMatch::host(0, &error);
    ASSERT_NE(taken, nullptr) << error;
    taken->retain();
    MatchmakerOwner hostOwner;
    presentRequest(&hostOwner)->hostMatch(taken->getPort());
    // No frames run before this check, so the failure is reported during hostMatch itself.
    EXPECT_NE(std::string::npos, hostOwner.error.find(std::to_string(taken->getPort()))) << hostOwner.error;
    taken->disconnect();
    taken->release();

    // A plain datagram socket that never answers, so this join can only time out.
    NetLink::Datagram silent;
    ASSERT_TRUE(silent.Open(0, &error)) << error;
    MatchmakerOwner joinOwner;
    presentRequest(&joinOwner)->joinMatch("127.0.0.1", silent.getPort());
    ASSERT_TRUE(runUntil([&] { return !joinOwner.error.empty(); }));
    EXPECT_EQ(nullptr, joinOwner.match);

    MatchmakerOwner unknownOwner;
    // The error is checked with no frames run, so the lookup failure comes back during joinMatch.
    presentRequest(&unknownOwner)->joinMatch("no-such-host.invalid", 4000);
    EXPECT_FALSE(unknownOwner.error.empty());
}

// A join that fails leaves the pop-up as before, and the player is told why
// in the game's message box over the screen left in front, in the game's
// language: nobody answers at the address, or what answered let nobody in.
TEST_F(MatchmakerPopupTest, AFailedJoinSaysWhyInTheWindowInTheGamesLanguage)
{
    NetLink::SetPeerTimeoutForTesting(300);
    OtherVersionGame other;
    std::string error;
    ASSERT_TRUE(other.listen(&error)) << error;
    // A free port with nothing listening: the case where nobody answers.
    const uint16_t nobody = freePort();
    const std::string nobodyAt = "127.0.0.1:" + std::to_string(nobody);
    const std::string otherAt = "127.0.0.1:" + std::to_string(other.getPort());
    const struct {
        int language;
        uint16_t port;
        const char* title;
        std::string text;
    } cases[] = {
        {gx::kLanguageEnglish, nobody, "Could not join",
         "No game answers at " + nobodyAt + ".\nAsk your friend to host a game first!"},
        {gx::kLanguageKorean, nobody, "참가하지 못했어요",
         nobodyAt + "에서 대답하는 게임이 없어요.\n친구에게 먼저 게임을 열어 달라고 해요!"},
        {gx::kLanguageEnglish, other.getPort(), "Could not join",
         "The game at " + otherAt + " did not let you in.\nTry again in a moment!"},
        {gx::kLanguageKorean, other.getPort(), "참가하지 못했어요",
         otherAt + "의 게임에 들어가지 못했어요.\n잠시 후에 다시 해 봐요!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.port << " in language " << c.language);
        // g_language is global, so it is set back to English after the loop.
        g_language = c.language;
        MatchmakerOwner owner;
        MatchmakerPopup* popup = presentRequest(&owner);
        popup->getAddressField()->setString(("127.0.0.1:" + std::to_string(c.port)).c_str());
        popup->joinMatch();
        // The join is under way before the wait: a pending match exists.
        ASSERT_NE(nullptr, popup->getPendingMatch());
        ASSERT_TRUE(runUntil([&] {
            // Services the other version's link each frame, so its greeting goes out while the
            // joiner waits.
            other.service();
            return !owner.error.empty();
        }));
        EXPECT_EQ(nullptr, popup->getParent()) << "the pop-up left as before";
        MessageBox* box = notice();
        ASSERT_NE(nullptr, box) << "told in the window";
        EXPECT_STREQ(c.title, box->getTitle());
        EXPECT_EQ(c.text, box->getText());
        tickFor(0.5f);
        drawAndKeep("matchmaker-join-failed-" + std::to_string(c.language));
        // The panel's cream, clear of its words, where the screen under it is dark.
        const gx::GXPoint panel = centreOf(box->getPanel());
        // Sampled 220 and 100 off the panel's centre, a spot on the panel that is clear of its
        // text.
        const Rgb cream = pixelAt(panel.x - 220, panel.y - 100);
        EXPECT_GT(cream.r, 200) << "the box's panel is drawn";
        EXPECT_GT(cream.g, 180);
        // Back closes the box, so the next case starts with no box over the screen.
        box->onKeyBack();
        tickFor(0.5f);
        EXPECT_EQ(nullptr, notice());
    }
    g_language = gx::kLanguageEnglish;
}

// What a child types wrong is said on the pop-up, which stays for another try.
TEST_F(MatchmakerPopupTest, MistypedPortsAndAddressesAreSaidOnThePopup)
{
    MatchmakerOwner owner;
    MatchmakerPopup* popup = presentRequest(&owner);
    // Ports 0 and 70000 and an empty port field fall outside 1 to 65535. An address with an empty
    // or too-large port gets the example format instead.
    const struct {
        bool host;
        const char* text;
        const char* status;
    } cases[] = {
        {true, "", "Type a port from 1 to 65535."},
        {true, "70000", "Type a port from 1 to 65535."},
        {true, "0", "Type a port from 1 to 65535."},
        {false, "", "Type your friend's address."},
        {false, "127.0.0.1:", "Type an address like 192.168.1.20:47100."},
        {false, "127.0.0.1:99999", "Type an address like 192.168.1.20:47100."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.host) {
            popup->getPortField()->setString(c.text);
            popup->hostMatch();
        } else {
            popup->getAddressField()->setString(c.text);
            popup->joinMatch();
        }
        // Each bad entry only sets the status: no match is created and the owner hears nothing, so
        // the pop-up stays.
        EXPECT_EQ(c.status, popup->getStatus());
        EXPECT_EQ(nullptr, popup->getPendingMatch());
    }
    EXPECT_TRUE(owner.error.empty());
    EXPECT_NE(nullptr, popup->getParent());

    // The port field takes digits only, five at most.
    gx::GXTextFieldTTF* field = popup->getPortField();
    field->setString("");
    // The field is attached to input first, as it is when a player types into it.
    field->attachToInput();
    field->insertText("4a", 2);
    field->insertText("123", 3);
    field->insertText("45", 2);
    field->insertText("6", 1);
    // Trace: "4a" is refused whole because of its letter, "123" then "45" make "12345", and "6"
    // would be a sixth digit, so it is dropped.
    EXPECT_STREQ("12345", field->getString());
}

TEST_F(MatchmakerPopupTest, CancellingDropsTheWaitingMatchAndLooksLikeTheGame)
{
    MatchmakerOwner owner;
    MatchmakerPopup* popup = presentRequest(&owner);
    tickFor(0.5f);
    drawAndKeep("matchmaker");
    const gx::GXPoint panel = centreOf(popup->getPanel());
    const Rgb cream = pixelAt(panel.x, panel.y + 60);
    EXPECT_GT(cream.r, 200);
    EXPECT_GT(cream.g, 180);
    // The white box's lower right corner, clear of the address's letters.
    gx::GXNode* box = popup->getAddressField()->getParent();
    // A point 6 in from the white box's right edge and bottom, converted to world space.
    const gx::GXPoint corner = box->convertToWorldSpace(gx::GXPoint(box->getContentSize().width - 6, 6));
    // World coordinates are scaled to the drawn image's pixels; for example, world x 512 reads
    // pixel x 480.
    const Rgb field = pixelAt(corner.x * 960.0f / 1024.0f, corner.y * 640.0f / 768.0f);
    EXPECT_GT(field.r, 240) << "the white address box";
    EXPECT_GT(field.b, 240);

    const uint16_t port = freePort();
    popup->hostMatch(port);
    ASSERT_NE(nullptr, popup->getPendingMatch());
    drawAndKeep("matchmaker-waiting");
    // Cancel is tapped while the pop-up is hosting, so the waiting match must be dropped.
    tapNode(popup->getCancelItem());
    tickFor(0.2f);
    EXPECT_EQ(1, owner.cancelled);
    EXPECT_EQ(nullptr, popup->getPendingMatch());
    std::string error;
    // Hosting again on the same port works only if the cancelled match let the port go.
    DirectMatch* again = DirectMatch::host(port, &error);
    EXPECT_NE(nullptr, again) << "the port is free again: " << error;
    if (again) {
        again->disconnect();
    }
}

}  // namespace
