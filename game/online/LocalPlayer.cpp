/*
 * Holds the process's one local player, named from the desktop account and cleaned. authenticate
 * does its work on the main queue. setName and signOut change state at once. Each change of
 * isAuthenticated posts one notice that reaches every observer still registered when it runs.
 */
#include "game/online/LocalPlayer.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/platform/GXCommon.h"
#include "game/online/MainQueue.h"

namespace {

// The desktop account's name: the user database first, then $USER.
std::string accountName()
{
    // getpwuid can give null or an empty name; then $USER is tried, and finally "Player".
    if (const passwd* entry = ::getpwuid(::getuid())) {
        if (entry->pw_name && *entry->pw_name) {
            return entry->pw_name;
        }
    }
    const char* user = std::getenv("USER");
    return user && *user ? user : "Player";
}

// A name shows on boards and goes to peers: printable, and short.
std::string cleanName(const std::string& name)
{
    std::string clean;
    for (const char c : name) {
        // Only bytes below 0x20 and 0x7f are dropped; bytes from 0x80 up stay, so UTF-8 letters
        // are kept.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            clean += c;
        }
    }
    if (clean.size() > LocalPlayer::kMaxNameLength) {
        // Cut before a UTF-8 character that would not fit whole.
        std::size_t cut = LocalPlayer::kMaxNameLength;
        // Continuation bytes look like 10xxxxxx. With 31 ASCII bytes and then a 2-byte character,
        // clean[32] is a continuation byte, so cut becomes 31 and the whole character goes.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        clean.resize(cut);
    }
    return clean;
}

}  // namespace

LocalPlayer* LocalPlayer::localPlayer()
{
    static LocalPlayer* s_player = new LocalPlayer();
    return s_player;
}

LocalPlayer::LocalPlayer() : m_sName(cleanName(accountName())) {}

void LocalPlayer::authenticate(Completion completion)
{
    // The lambda holds this; the shared player is created once with new and never deleted.
    MainQueue::Post([this, completion = std::move(completion)] {
        std::string error;
        if (m_sName.empty()) {
            error = "no player name to sign in with";
            gx::gxLog("The local player cannot sign in: %s", error.c_str());
        } else if (!isAuthenticated) {
            playerID = m_sName;
            alias = m_sName;
            setAuthenticated(true);
        }
        if (completion) {
            completion(error);
        }
    });
}

void LocalPlayer::setName(const std::string& name)
{
    const std::string clean = cleanName(name);
    // An unchanged name, after cleaning, leaves a signed-in player signed in.
    if (clean == m_sName) {
        return;
    }
    m_sName = clean;
    signOut();
}

void LocalPlayer::signOut()
{
    if (!isAuthenticated) {
        return;
    }
    playerID.clear();
    alias.clear();
    setAuthenticated(false);
}

void LocalPlayer::setAuthenticated(bool authenticated)
{
    isAuthenticated = authenticated;
    // Observers run later and read isAuthenticated then, which may have changed again in the
    // meantime.
    MainQueue::Post([this] {
        // A copy: an observer may remove itself, or another, while told.
        std::vector<int> tokens;
        for (const auto& entry : m_observers) {
            tokens.push_back(entry.first);
        }
        for (const int token : tokens) {
            const auto found = m_observers.find(token);
            if (found != m_observers.end()) {
                Observer observer = found->second;
                observer();
            }
        }
    });
}

int LocalPlayer::addObserver(Observer observer)
{
    // Tokens count up from 1 and are never reused, so a stale token removes nothing.
    const int token = m_nNextToken++;
    m_observers[token] = std::move(observer);
    return token;
}

void LocalPlayer::removeObserver(int token)
{
    m_observers.erase(token);
}

void LocalPlayer::reset()
{
    isAuthenticated = false;
    playerID.clear();
    alias.clear();
    m_sName = cleanName(accountName());
    // No notice is posted for the reset. Notices already queued still run, but find no observers.
    m_observers.clear();
}
