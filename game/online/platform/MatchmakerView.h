#pragma once

#include <string>

class DirectMatch;

// The matchmaker that finds the other player of a direct match, as the
// games-service manager holds it: the screens make it (GameCenterScreens),
// and it reports to its delegate until it is closed.
class MatchmakerView {
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void matchmakerWasCancelled(MatchmakerView* view) = 0;
        virtual void matchmakerDidFailWithError(MatchmakerView* view, const std::string& error) = 0;
        // The match, with its player joined; the delegate retains it.
        virtual void matchmakerDidFindMatch(MatchmakerView* view, DirectMatch* match) = 0;
    };

    // Stops the reports and takes the matchmaker off the screen; the view
    // is gone once this returns.
    virtual void close() = 0;

protected:
    virtual ~MatchmakerView() = default;
};
