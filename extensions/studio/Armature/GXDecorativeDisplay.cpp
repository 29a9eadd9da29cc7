/*
 * Reference-counted setters for a decorative display's node, record and detector, all routed
 * through one helper. The destructor empties all three slots through the same path.
 */
#include "extensions/studio/Armature/GXDecorativeDisplay.h"

namespace gx::extension {

namespace {

template <typename Held>
void replaceHeld(Held*& slot, Held* value)
{
    if (value) {
        value->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = value;
}

}  // namespace

GXDecorativeDisplay* GXDecorativeDisplay::create()
{
    auto* display = new GXDecorativeDisplay();
    display->init();
    display->autorelease();
    return display;
}

GXDecorativeDisplay::~GXDecorativeDisplay()
{
    // Setting each slot to null releases whatever it held.
    replaceHeld(m_pDisplay, static_cast<GXNode*>(nullptr));
    replaceHeld(m_pDisplayData, static_cast<GXDisplayData*>(nullptr));
    replaceHeld(m_pColliderDetector, static_cast<GXColliderDetector*>(nullptr));
}

void GXDecorativeDisplay::setDisplay(GXNode* display)
{
    replaceHeld(m_pDisplay, display);
}

void GXDecorativeDisplay::setDisplayData(GXDisplayData* data)
{
    replaceHeld(m_pDisplayData, data);
}

void GXDecorativeDisplay::setColliderDetector(GXColliderDetector* detector)
{
    replaceHeld(m_pColliderDetector, detector);
}

}  // namespace gx::extension
