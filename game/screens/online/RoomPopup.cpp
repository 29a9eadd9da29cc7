/*
 * Base layer for the room screens. init adds the dimmed panel and claims touches at the room
 * priority, and onStartRunning covers the screen and starts per-frame updates. Dismiss marks the
 * layer as closing and removes it, keeping it alive until the end of the frame.
 */
#include "game/screens/online/RoomPopup.h"

#include "engine/GXDirector.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/online/RoomPopupLook.h"

bool RoomPopup::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    setTouchPriority(kRoomTouchPriority);
    setTouchEnabled(true);
    m_pPanel = AddRoomPanel(this);
    return true;
}

void RoomPopup::onStartRunning()
{
    gx::GXLayer::onStartRunning();
    setPosition(PopupCoverPosition(this));
    scheduleUpdate();
}

void RoomPopup::onStopRunning()
{
    unscheduleUpdate();
    gx::GXLayer::onStopRunning();
}

void RoomPopup::registerWithTouchDispatcher()
{
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

// Modal: what its buttons do not take goes nowhere else.
bool RoomPopup::gxTouchBegan(gx::GXTouch*, gx::GXEvent*)
{
    return true;
}

void RoomPopup::Dismiss()
{
    m_bClosing = true;
    // The retain and autorelease pair outlives the removal, so a button handler or update calling
    // Dismiss on its own layer keeps running on live memory.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}
