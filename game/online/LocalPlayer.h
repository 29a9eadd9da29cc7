#pragma once

#include <functional>
#include <map>
#include <string>

// The player signed in on this desktop: the account's name, which the player
// may change. Signing in never asks anything; it only needs a name. Its
// results, and the sign-in changes its observers hear of, arrive at the next
// frame on the main thread.
class LocalPlayer {
public:
    using Completion = std::function<void(const std::string& error)>;
    using Observer = std::function<void()>;

    static LocalPlayer* localPlayer();

    // Signs in as the current name; the error is empty on success. Without a
    // name the sign-in fails and the player stays signed out.
    void authenticate(Completion completion);
    // A new name signs the old one out at once; the next authenticate signs
    // the new one in. Names longer than kMaxNameLength are cut, control
    // characters are dropped.
    void setName(const std::string& name);
    const std::string& name() const { return m_sName; }
    // Signs out; observers hear of it at the next frame.
    void signOut();

    // Observers are told whenever isAuthenticated changes; the returned
    // number removes the observer again.
    int addObserver(Observer observer);
    void removeObserver(int token);

    // Back to a new process's state: signed out, the account's own name, no
    // observers (tests).
    void reset();

    static constexpr std::size_t kMaxNameLength = 32;

    bool isAuthenticated = false;
    // Empty while signed out.
    std::string playerID;
    std::string alias;

private:
    LocalPlayer();
    void setAuthenticated(bool authenticated);

    std::string m_sName;
    std::map<int, Observer> m_observers;
    int m_nNextToken = 1;
};
