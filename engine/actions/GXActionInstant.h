#pragma once

#include "engine/actions/GXAction.h"
#include "engine/platform/GXTypeInfo.h"

namespace gx {

// An action that does its whole work in one update and is done at once.
class GXActionInstant : public GXFiniteTimeAction {
public:
    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;
    bool isDone() override;
    void step(float dt) override;
    GXFiniteTimeAction* reverse() override;
};

// The member functions a call-function action calls on its callback object.
using GXCallFuncSelector = void (GXObject::*)();
using GXCallFuncOSelector = void (GXObject::*)(GXObject*);

// Calls a member function of a callback object, without argument, when the
// action is reached. The callback object is retained by the action.
class GXCallFunc : public GXActionInstant {
public:
    GXCallFunc();
    ~GXCallFunc() override;

    static GXCallFunc* create(GXObject* pSelectorTarget, GXCallFuncSelector selector);

    virtual bool initWithTarget(GXObject* pSelectorTarget);
    virtual void execute();

    GXObject* copyWithZone(GXZone* pZone) override;
    void update(float t) override;

    GXObject* getTargetCallback() { return m_pSelectorTarget; }

protected:
    GXObject* m_pSelectorTarget;
    int m_nScriptHandler;
    GXCallFuncSelector m_pCallFunc;
};

// Calls a member function of a callback object with an object that the
// action holds (retained) until the action itself goes.
class GXCallFuncO : public GXCallFunc, public TypeInfo {
public:
    GXCallFuncO();
    ~GXCallFuncO() override;

    static GXCallFuncO* create(GXObject* pSelectorTarget, GXCallFuncOSelector selector, GXObject* pObject);

    virtual long getClassTypeInfo() override;
    virtual bool initWithTarget(GXObject* pSelectorTarget, GXCallFuncOSelector selector, GXObject* pObject);
    using GXCallFunc::initWithTarget;

    GXObject* copyWithZone(GXZone* pZone) override;
    void execute() override;

protected:
    GXObject* m_pObject;
    GXCallFuncOSelector m_pCallFuncO;
};

}  // namespace gx
