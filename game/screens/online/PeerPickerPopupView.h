#pragma once

#include <string>

#include "game/online/platform/PeerPickerView.h"
#include "game/screens/online/PeerPicker.h"

// The peer picker pop-up as the platform leaderboard holds it: the view
// keeps the pop-up and passes on what it reports, with itself as the one
// reporting.
class PeerPickerPopupView : public PeerPickerView, private PeerPicker::Delegate {
public:
    // The picker over the running scene, searching; null, logged, when it
    // could not be made.
    static PeerPickerPopupView* open(PeerPickerView::Delegate* delegate);

    void close() override;
    PeerPicker* getPicker() const { return m_pPicker; }

private:
    PeerPickerPopupView(PeerPicker* picker, PeerPickerView::Delegate* delegate);
    ~PeerPickerPopupView() override;

    void peerPickerControllerDidCancel(PeerPicker* picker) override;
    PeerSession* peerPickerControllerSessionForConnectionType(PeerPicker* picker, int type) override;
    void peerPickerControllerDidConnectPeer(PeerPicker* picker, const std::string& peerID,
                                            PeerSession* session) override;

    // Retained until closed.
    PeerPicker* m_pPicker;
    PeerPickerView::Delegate* m_pDelegate;
};
