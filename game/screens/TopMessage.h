#pragma once

#include <functional>

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {
class GXArray;
class GXLabelTTF;
class GXSprite;
}  // namespace gx

// The banner that slides down from the top edge with one short message at a
// time, two seconds each, first in first out. One exists for the whole
// process; the session keeps it and the main menu, the selection and the
// match take it in turn. Messages queued while no screen holds it wait.
class TopMessage : public gx::GXNode {
public:
    static TopMessage* create();
    ~TopMessage() override;
    bool init() override;
    void update(float dt) override;

    // Queues the "gameplay" text of the number; 6 and 8 also restore normal
    // speed, drop the messages still waiting and make the banner return to
    // the main menu once it slides away, until 2 or 3 is queued.
    void ShowMessage(int number);
    // Hears the number of every message queued; null for none.
    static void SetShowObserver(std::function<void(int number)> observer);
    // Restarts the checks after a screen has added the banner.
    void MakeInitialPos();

    bool isShown() const { return m_bShown; }
    bool leavesOnHide() const { return m_bLeaveOnHide; }
    float getTimer() const { return m_fTimer; }
    unsigned int queuedCount() const;
    gx::GXLabelTTF* getLabel() const { return m_pLabel; }

private:
    void InitBackground();
    void SlideIn();
    void SlideOut();
    void CheckQueue(float dt);
    void OnSlideOutEnd();

    gx::GXSprite* m_pBackground = nullptr;
    gx::GXSize m_obDesignSize;
    gx::GXLabelTTF* m_pLabel = nullptr;
    gx::GXArray* m_pQueue = nullptr;
    bool m_bShown = false;
    float m_fTimer = 0;
    bool m_bLeaveOnHide = false;
};

// The banner the session keeps (KZGameInfo::GetTopMessage), as the screens
// know it; null until the screens' maker has made it.
extern TopMessage* g_topMessage;
