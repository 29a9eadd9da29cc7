#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

// The object that one level of an action's copyWithZone fills in. A subclass
// that started the copy hands its object down in the zone; otherwise this
// level makes a new object of its own class (the caller owns its reference)
// and a zone that carries it up the chain for as long as the copy runs.
template <class T>
class GXActionCopy {
public:
    explicit GXActionCopy(GXZone* pZone)
    {
        if (pZone && pZone->m_pCopyObject) {
            m_pCopy = static_cast<T*>(pZone->m_pCopyObject);
            m_pZone = pZone;
        } else {
            m_pCopy = new T();
            m_ownZone.m_pCopyObject = m_pCopy;
            m_pZone = &m_ownZone;
        }
    }
    GXActionCopy(const GXActionCopy&) = delete;
    GXActionCopy& operator=(const GXActionCopy&) = delete;

    T* get() const { return m_pCopy; }
    T* operator->() const { return m_pCopy; }
    GXZone* zone() const { return m_pZone; }

private:
    T* m_pCopy;
    GXZone* m_pZone;
    GXZone m_ownZone;
};

}  // namespace gx
