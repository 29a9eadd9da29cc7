/*
 * Puts a PeerPicker behind the platform's PeerPickerView interface. open makes the picker, builds
 * the view that retains it and becomes its delegate, then shows it. Each report from the picker is
 * passed on to the view's own delegate with the view in the picker's place. close deletes the
 * view, and its destructor detaches, dismisses and releases the picker.
 */
#include "game/screens/online/PeerPickerPopupView.h"

#include "engine/platform/GXCommon.h"

PeerPickerPopupView* PeerPickerPopupView::open(PeerPickerView::Delegate* delegate)
{
    PeerPicker* picker = PeerPicker::create();
    if (!picker) {
        gx::gxLog("The peer picker could not be made");
        return nullptr;
    }
    // The constructor makes the view the picker's delegate, which has to happen before show asks
    // for a session.
    auto* view = new PeerPickerPopupView(picker, delegate);
    // The search asks the delegate for its session at once.
    picker->show();
    return view;
}

PeerPickerPopupView::PeerPickerPopupView(PeerPicker* picker, PeerPickerView::Delegate* delegate)
    : m_pPicker(picker), m_pDelegate(delegate)
{
    // create returned the picker autoreleased, so the view retains it; the autorelease in the
    // destructor balances this.
    m_pPicker->retain();
    m_pPicker->setDelegate(this);
}

PeerPickerPopupView::~PeerPickerPopupView()
{
    // Detached first, so nothing that dismiss sets off can reach the view being deleted.
    m_pPicker->setDelegate(nullptr);
    m_pPicker->dismiss();
    // It may be the pop-up whose own button closed it: it goes after the frame.
    m_pPicker->autorelease();
}

void PeerPickerPopupView::close()
{
    // The view owns itself: after close, no pointer to it may be used again.
    delete this;
}

void PeerPickerPopupView::peerPickerControllerDidCancel(PeerPicker*)
{
    m_pDelegate->peerPickerControllerDidCancel(this);
}

PeerSession* PeerPickerPopupView::peerPickerControllerSessionForConnectionType(PeerPicker*, int type)
{
    return m_pDelegate->peerPickerControllerSessionForConnectionType(this, type);
}

void PeerPickerPopupView::peerPickerControllerDidConnectPeer(PeerPicker*, const std::string& peerID,
                                                             PeerSession* session)
{
    m_pDelegate->peerPickerControllerDidConnectPeer(this, peerID, session);
}
