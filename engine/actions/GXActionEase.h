/*
 * Declares the ease actions. A base class owns an inner interval action and forwards start, stop
 * and update to it; a middle class holds the rate for the power curves; and each curve has its own
 * class. Every create goes through the shared templates, which build, initialise and autorelease.
 * The rate kinds set m_fRate by hand after copyKind, because copyKind re-initialises only from the
 * inner action.
 */
#pragma once

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXActionInterval.h"

namespace gx {

// Wraps an interval action and reshapes its time: each update hands the
// inner action f(t) instead of t. The plain ease passes t unchanged.
class GXActionEase : public GXActionInterval {
public:
    GXActionEase();
    ~GXActionEase() override;

    static GXActionEase* create(GXActionInterval* pAction);
    // Takes the ease's duration from pAction and retains it as the inner action; pAction must not
    // be null.
    bool initWithAction(GXActionInterval* pAction);

    GXObject* copyWithZone(GXZone* pZone) override;
    void startWithTarget(GXNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    GXActionInterval* reverse() override;
    // Returns the inner action without retaining it.
    virtual GXActionInterval* getInnerAction();

protected:
    // The kinds' copies carry no tag: they start from the inner action's copy
    // alone, unlike the plain ease.
    template <class T>
    T* copyKind(GXZone* pZone)
    {
        GXActionCopy<T> copy(pZone);
        copy->initWithAction(static_cast<GXActionInterval*>(m_pInner->copy()->autorelease()));
        return copy.get();
    }

    template <class T>
    static T* createKind(GXActionInterval* pAction)
    {
        // The ease is handed back autoreleased, so a caller must retain it to keep it past the
        // current pool.
        auto* pEase = new T();
        pEase->initWithAction(pAction);
        pEase->autorelease();
        return pEase;
    }

    // Null until initWithAction runs; after that it is retained by this ease and released in the
    // destructor.
    GXActionInterval* m_pInner;
};

// Eases that raise t to a power, the rate.
class GXEaseRateAction : public GXActionEase {
public:
    GXEaseRateAction();
    using GXActionEase::initWithAction;
    // Runs the one-argument init first, which also sets the duration, and then stores the rate.
    bool initWithAction(GXActionInterval* pAction, float fRate);

    float getRate() const { return m_fRate; }

protected:
    template <class T>
    static T* createWithRate(GXActionInterval* pAction, float fRate)
    {
        // The same build steps as createKind, but passing the rate to the two-argument init.
        auto* pEase = new T();
        pEase->initWithAction(pAction, fRate);
        pEase->autorelease();
        return pEase;
    }

    // The exponent used by the power curves; it is 0 until the two-argument init sets it.
    float m_fRate;
};

class GXEaseIn : public GXEaseRateAction {
public:
    static GXEaseIn* create(GXActionInterval* pAction, float fRate);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseOut : public GXEaseRateAction {
public:
    static GXEaseOut* create(GXActionInterval* pAction, float fRate);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseInOut : public GXEaseRateAction {
public:
    static GXEaseInOut* create(GXActionInterval* pAction, float fRate);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseExponentialIn : public GXActionEase {
public:
    static GXEaseExponentialIn* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseExponentialOut : public GXActionEase {
public:
    static GXEaseExponentialOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseExponentialInOut : public GXActionEase {
public:
    static GXEaseExponentialInOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseSineIn : public GXActionEase {
public:
    static GXEaseSineIn* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseSineOut : public GXActionEase {
public:
    static GXEaseSineOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

class GXEaseSineInOut : public GXActionEase {
public:
    static GXEaseSineInOut* create(GXActionInterval* pAction);
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    GXActionInterval* reverse() override;
};

}  // namespace gx
