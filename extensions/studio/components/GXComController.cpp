/*
 * Registers the controller with the class factory and gives it empty update and init steps.
 * Attaching it schedules the owner's per-frame update, and destroying it switches the
 * accelerometer input off first.
 */
#include "extensions/studio/components/GXComController.h"

#include "engine/base_nodes/GXNode.h"
#include "extensions/studio/components/ComponentCreator.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {
namespace {

const ObjectFactory::TInfo s_controllerRegistration("GXComController", createComponentObject<GXComController>);

}  // namespace

GXComController::GXComController()
{
    m_strName = "GXComController";
}

GXComController::~GXComController()
{
    setAccelerometerEnabled(false);
}

GXComController* GXComController::create()
{
    return createComponent<GXComController>();
}

void GXComController::update(float) {}

bool GXComController::init()
{
    return true;
}

void GXComController::onAddedToOwner()
{
    if (m_pOwner) {
        // Without this schedule the owner's update, and so the update of its components, would not
        // run each frame.
        m_pOwner->scheduleUpdate();
    }
}

void GXComController::onRemovedFromOwner() {}

bool GXComController::isEnabled() const
{
    return m_bEnabled;
}

void GXComController::setEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
}

}  // namespace gx::extension
