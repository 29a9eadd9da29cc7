#include "engine/foundation/GXSet.h"

#include "engine/foundation/GXDataVisitor.h"

namespace gx {

GXSet::GXSet() : m_pSet(new std::set<GXObject*>()) {}

// The copy is a new object: fresh id and counts, only the members are shared.
GXSet::GXSet(const GXSet& rSetObject) : GXObject(), m_pSet(new std::set<GXObject*>(*rSetObject.m_pSet))
{
    for (GXObject* member : *m_pSet) {
        member->retain();
    }
}

GXSet::~GXSet()
{
    releaseAllObjects();
    delete m_pSet;
}

void GXSet::releaseAllObjects()
{
    // Empty the set before releasing, so a member's destructor never sees itself here.
    std::set<GXObject*> members;
    members.swap(*m_pSet);
    for (GXObject* member : members) {
        member->release();
    }
}

GXSet* GXSet::copy()
{
    return new GXSet(*this);
}

GXSet* GXSet::mutableCopy()
{
    return copy();
}

int GXSet::count() const
{
    return static_cast<int>(m_pSet->size());
}

void GXSet::addObject(GXObject* pObject)
{
    if (pObject && m_pSet->insert(pObject).second) {
        pObject->retain();
    }
}

void GXSet::removeObject(GXObject* pObject)
{
    if (pObject && m_pSet->erase(pObject) > 0) {
        pObject->release();
    }
}

bool GXSet::containsObject(GXObject* pObject) const
{
    return m_pSet->count(pObject) > 0;
}

void GXSet::acceptVisitor(GXDataVisitor& visitor)
{
    visitor.visitSet(this);
}

}  // namespace gx
