/*
 * Keeps a node's components in a dictionary keyed by each component's name at the moment it was
 * added. The dictionary is created and retained on the first add and released with the container,
 * so every method first handles its absence. Adding sets the owner before onAddedToOwner runs;
 * removal runs onRemovedFromOwner and then clears the owner; visit passes each frame's delta to
 * every stored component.
 */
#include "engine/support/component/GXComponentContainer.h"

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/support/component/GXComponent.h"

namespace gx {

GXComponentContainer::GXComponentContainer(GXNode* pNode) : m_pComponents(nullptr), m_pOwner(pNode) {}

GXComponentContainer::~GXComponentContainer()
{
    GX_SAFE_RELEASE(m_pComponents);
}

GXComponent* GXComponentContainer::get(const char* pName) const
{
    GXAssert(pName != nullptr, "Argument must be non-nil");
    if (!m_pComponents) {
        return nullptr;
    }
    // A stored object that is not a GXComponent also gives null.
    return dynamic_cast<GXComponent*>(m_pComponents->objectForKey(std::string(pName)));
}

bool GXComponentContainer::add(GXComponent* pComponent)
{
    GXAssert(pComponent != nullptr, "Argument must be non-nil");
    GXAssert(pComponent->getOwner() == nullptr, "Component already added. It can't be added again");
    if (!m_pComponents) {
        m_pComponents = GXDictionary::create();
        m_pComponents->retain();
    }
    // The name is copied here, so a later rename does not move the entry.
    const std::string name = pComponent->getName();
    GXAssert(m_pComponents->objectForKey(name) == nullptr, "Component already added. It can't be added again");
    pComponent->setOwner(m_pOwner);
    m_pComponents->setObject(pComponent, name);
    pComponent->onAddedToOwner();
    return true;
}

// Runs while the component is still stored: its onRemovedFromOwner sees
// itself in the container. The entry goes by the key it is stored under,
// which a component renamed since it was added no longer carries.
void GXComponentContainer::detach(GXComponent* pComponent, const std::string& key)
{
    pComponent->onRemovedFromOwner();
    pComponent->setOwner(nullptr);
    m_pComponents->removeObjectForKey(key);
}

bool GXComponentContainer::remove(const char* pName)
{
    GXAssert(pName != nullptr, "Argument must be non-nil");
    GXComponent* component = get(pName);
    if (!component) {
        return false;
    }
    detach(component, pName);
    return true;
}

bool GXComponentContainer::remove(GXComponent* pComponent)
{
    if (!m_pComponents) {
        return false;
    }
    GXDictElement* element = nullptr;
    // Matched by pointer, so the component is found under whatever name it now carries.
    GXDICT_FOREACH(m_pComponents, element)
    {
        if (element->getObject() == pComponent) {
            detach(pComponent, element->getStrKey());
            break;
        }
    }
    return true;
}

void GXComponentContainer::removeAll()
{
    if (!m_pComponents) {
        return;
    }
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(m_pComponents, element)
    {
        GXComponent* component = static_cast<GXComponent*>(element->getObject());
        // This retain, undone by the release below, spans the removal and both callbacks. Unlike
        // detach, here the entry is already gone when onRemovedFromOwner runs.
        component->retain();
        m_pComponents->removeObjectForKey(std::string(element->getStrKey()));
        component->onRemovedFromOwner();
        component->setOwner(nullptr);
        component->release();
    }
    // Runs whenever the dictionary exists, even when it held nothing.
    m_pOwner->unscheduleUpdate();
}

void GXComponentContainer::visit(float fDelta)
{
    if (!m_pComponents) {
        return;
    }
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(m_pComponents, element)
    {
        static_cast<GXComponent*>(element->getObject())->update(fDelta);
    }
}

bool GXComponentContainer::isEmpty() const
{
    // A dictionary emptied by removals still counts as empty.
    return !m_pComponents || m_pComponents->count() == 0;
}

}  // namespace gx
