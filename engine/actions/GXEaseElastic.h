/*
 * Declares the elastic eases, which share a period field and two templated helpers.
 * createWithPeriod builds a kind, inits it with an inner action and a period, and autoreleases it.
 * copyWithPeriod copies a kind through copyKind and then sets the period on the copy. The default
 * constructor starts the period at the same default the single-argument create overloads use.
 */
#pragma once

#include "engine/actions/GXActionEase.h"

namespace gx {

// Eases that oscillate with a period around the start or the end: they pass
// values outside 0..1 in between, but 0 and 1 unchanged.
class GXEaseElastic : public GXActionEase {
public:
    GXEaseElastic();
    using GXActionEase::initWithAction;
    bool initWithAction(GXActionInterval* pAction, float fPeriod);

    float getPeriod() const { return m_fPeriod; }

protected:
    template <class T>
    static T* createWithPeriod(GXActionInterval* pAction, float fPeriod)
    {
        auto* pEase = new T();
        // The inner action and the period are both set before the object is autoreleased.
        pEase->initWithAction(pAction, fPeriod);
        pEase->autorelease();
        return pEase;
    }

    template <class T>
    T* copyWithPeriod(GXZone* pZone)
    {
        T* pCopy = copyKind<T>(pZone);
        // The copy gets this ease's current period, which for the in-out kind may be the fallback
        // it took on after a period of 0.
        pCopy->m_fPeriod = m_fPeriod;
        return pCopy;
    }

    // Only the in-out kind's update changes this, and only when it is 0.
    float m_fPeriod;
};

class GXEaseElasticIn : public GXEaseElastic {
public:
    static GXEaseElasticIn* create(GXActionInterval* pAction, float fPeriod);
    static GXEaseElasticIn* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseElasticOut : public GXEaseElastic {
public:
    static GXEaseElasticOut* create(GXActionInterval* pAction, float fPeriod);
    static GXEaseElasticOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseElasticInOut : public GXEaseElastic {
public:
    static GXEaseElasticInOut* create(GXActionInterval* pAction, float fPeriod);
    static GXEaseElasticInOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

}  // namespace gx
