/*
 * Supplies the default component behaviour: every hook does nothing and reports success. A new
 * component starts enabled with no owner, and the owner pointer is only stored here; the node's
 * component container sets it.
 */
#include "engine/support/component/GXComponent.h"

namespace gx {

GXComponent::GXComponent() : m_pOwner(nullptr), m_bEnabled(true) {}

void GXComponent::update(float) {}

bool GXComponent::init()
{
    return true;
}

void GXComponent::onAddedToOwner() {}

void GXComponent::onRemovedFromOwner() {}

bool GXComponent::readFromData(void*)
{
    return true;
}

bool GXComponent::readProperties(void* pProperties)
{
    return readFromData(pProperties);
}

bool GXComponent::isEnabled() const
{
    return m_bEnabled;
}

void GXComponent::setEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
}

const char* GXComponent::getName() const
{
    return m_strName.c_str();
}

void GXComponent::setName(const char* pName)
{
    // A null name is stored as empty.
    m_strName = pName ? pName : "";
}

GXNode* GXComponent::getOwner() const
{
    return m_pOwner;
}

void GXComponent::setOwner(GXNode* pOwner)
{
    m_pOwner = pOwner;
}

}  // namespace gx
