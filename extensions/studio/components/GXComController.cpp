#include "extensions/studio/components/GXComController.h"

#include "engine/base_nodes/GXNode.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {
namespace {

GXObject* createComController()
{
    return GXComController::create();
}

const ObjectFactory::TInfo s_controllerRegistration("GXComController", createComController);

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
    auto* pRet = new GXComController();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

void GXComController::update(float) {}

bool GXComController::init()
{
    return true;
}

void GXComController::onAddedToOwner()
{
    if (m_pOwner) {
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
