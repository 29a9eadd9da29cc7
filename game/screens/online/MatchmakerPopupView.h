#pragma once

#include <string>

#include "game/online/platform/MatchmakerView.h"
#include "game/screens/online/MatchmakerPopup.h"

namespace gx {
class GXNode;
}

struct MatchInvite;

// The matchmaker pop-up as the games-service manager holds it: the view
// keeps the pop-up and passes on what it reports, with itself as the one
// reporting.
class MatchmakerPopupView : public MatchmakerView, private MatchmakerPopup::Delegate {
public:
    // The pop-up over `parent` (the running scene when null; none runs, it
    // is held unseen), for the invitation when there is one, else for a
    // request; null, logged, when the pop-up could not be made.
    static MatchmakerPopupView* open(int minPlayers, int maxPlayers, const MatchInvite* invite, gx::GXNode* parent,
                                     MatchmakerView::Delegate* delegate);

    void close() override;
    MatchmakerPopup* getPopup() const { return m_pPopup; }

private:
    MatchmakerPopupView(MatchmakerPopup* popup, MatchmakerView::Delegate* delegate);
    ~MatchmakerPopupView() override;

    void matchmakerWasCancelled(MatchmakerPopup* popup) override;
    void matchmakerDidFailWithError(MatchmakerPopup* popup, const std::string& error) override;
    void matchmakerDidFindMatch(MatchmakerPopup* popup, DirectMatch* match) override;

    // Retained until closed.
    MatchmakerPopup* m_pPopup;
    MatchmakerView::Delegate* m_pDelegate;
};
