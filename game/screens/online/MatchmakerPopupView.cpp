/*
 * Wraps a MatchmakerPopup as the MatchmakerView that the online services hold. open makes the
 * pop-up for an invitation or a request, and the view retains it, becomes its delegate and adds it
 * to a parent. Each report from the pop-up is passed on to the services' delegate with the view in
 * its place. The view is made only by open and ends only through close, which deletes it and takes
 * the pop-up off the screen.
 */
#include "game/screens/online/MatchmakerPopupView.h"

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXCommon.h"
#include "game/online/MatchInvite.h"

namespace {

// The matchmaker sits over everything the running screen shows.
constexpr int kMatchmakerZOrder = 40;

}  // namespace

MatchmakerPopupView* MatchmakerPopupView::open(int minPlayers, int maxPlayers, const MatchInvite* invite,
                                               gx::GXNode* parent, MatchmakerView::Delegate* delegate)
{
    MatchmakerPopup* popup =
        invite ? MatchmakerPopup::create(*invite) : MatchmakerPopup::create(minPlayers, maxPlayers);
    if (!popup) {
        gx::gxLog("The matchmaker could not be made");
        return nullptr;
    }
    // The view is made only once the pop-up exists; with no parent and no running scene, the
    // pop-up is held but not added anywhere.
    auto* view = new MatchmakerPopupView(popup, delegate);
    if (!parent) {
        parent = gx::GXDirector::sharedDirector()->getRunningScene();
    }
    if (parent) {
        parent->addChild(popup, kMatchmakerZOrder);
    }
    return view;
}

MatchmakerPopupView::MatchmakerPopupView(MatchmakerPopup* popup, MatchmakerView::Delegate* delegate)
    : m_pPopup(popup), m_pDelegate(delegate)
{
    m_pPopup->retain();
    m_pPopup->setDelegate(this);
}

MatchmakerPopupView::~MatchmakerPopupView()
{
    // Cleared first, so the removal below cannot send a report to a view that is being deleted.
    m_pPopup->setDelegate(nullptr);
    m_pPopup->removeFromParentAndCleanup(true);
    // It may be the pop-up whose own button closed it: it goes after the frame.
    m_pPopup->autorelease();
}

void MatchmakerPopupView::close()
{
    delete this;
}

void MatchmakerPopupView::matchmakerWasCancelled(MatchmakerPopup*)
{
    m_pDelegate->matchmakerWasCancelled(this);
}

void MatchmakerPopupView::matchmakerDidFailWithError(MatchmakerPopup*, const std::string& error)
{
    m_pDelegate->matchmakerDidFailWithError(this, error);
}

void MatchmakerPopupView::matchmakerDidFindMatch(MatchmakerPopup*, DirectMatch* match)
{
    m_pDelegate->matchmakerDidFindMatch(this, match);
}
