#pragma once

#include <set>

#include "engine/foundation/GXObject.h"

namespace gx {

using GXSetIterator = std::set<GXObject*>::iterator;
using GXSetConstIterator = std::set<GXObject*>::const_iterator;

// Distinct objects, one reference held on each, walked in ascending address
// order (so a touch set's order is its touches' addresses, not their arrival).
class GXSet : public GXObject {
public:
    GXSet();
    GXSet(const GXSet& rSetObject);
    GXSet& operator=(const GXSet&) = delete;
    ~GXSet() override;

    // Both give a new set the caller owns; walk one and remove from the other.
    GXSet* copy();
    GXSet* mutableCopy();

    int count() const;
    void addObject(GXObject* pObject);
    void removeObject(GXObject* pObject);
    bool containsObject(GXObject* pObject) const;

    GXSetIterator begin() { return m_pSet->begin(); }
    GXSetIterator end() { return m_pSet->end(); }
    GXSetConstIterator begin() const { return m_pSet->begin(); }
    GXSetConstIterator end() const { return m_pSet->end(); }

    void acceptVisitor(GXDataVisitor& visitor) override;

private:
    void releaseAllObjects();

    std::set<GXObject*>* m_pSet;
};

}  // namespace gx
