/*
 * Implements instant actions and the call-function actions built on them. An instant action
 * ignores elapsed time: every step calls update with 1 and the action reports itself done at once.
 * The call-function actions do their work in update by calling execute. execute calls a member
 * function of the retained callback object and, when a script handler is set, also raises a script
 * event.
 */
#include "engine/actions/GXActionInstant.h"

#include "engine/actions/GXActionCopy.h"
#include "engine/script_support/GXScriptSupport.h"

namespace gx {

GXObject* GXActionInstant::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXActionInstant> copy(pZone);
    GXAction::copyWithZone(copy.zone());
    return copy.get();
}

void GXActionInstant::update(float) {}

bool GXActionInstant::isDone()
{
    return true;
}

// dt is ignored and t is always 1, so whatever update does happens in full on the first step.
void GXActionInstant::step(float)
{
    update(1);
}

GXFiniteTimeAction* GXActionInstant::reverse()
{
    // With no duration to run backwards, an instant action's reverse is an autoreleased copy of
    // itself.
    return static_cast<GXFiniteTimeAction*>(copy()->autorelease());
}

GXCallFunc::GXCallFunc() : m_pSelectorTarget(nullptr), m_nScriptHandler(0), m_pCallFunc(nullptr) {}

GXCallFunc::~GXCallFunc()
{
    // A handler of 0 means none is set; only a set handler is removed from the script engine, and
    // only if there is an engine.
    if (m_nScriptHandler != 0) {
        if (GXScriptEngine* pEngine = GXScriptEngineManager::sharedManager()->getScriptEngine()) {
            pEngine->removeScriptHandler(m_nScriptHandler);
        }
    }
    GX_SAFE_RELEASE(m_pSelectorTarget);
}

GXCallFunc* GXCallFunc::create(GXObject* pSelectorTarget, GXCallFuncSelector selector)
{
    auto* pAction = new GXCallFunc();
    // initWithTarget retains the callback object; the selector is stored directly afterwards.
    pAction->initWithTarget(pSelectorTarget);
    pAction->m_pCallFunc = selector;
    pAction->autorelease();
    return pAction;
}

bool GXCallFunc::initWithTarget(GXObject* pSelectorTarget)
{
    // The new target is retained before the old one is released, so passing the current target
    // again keeps it alive.
    GX_SAFE_RETAIN(pSelectorTarget);
    GX_SAFE_RELEASE(m_pSelectorTarget);
    m_pSelectorTarget = pSelectorTarget;
    return true;
}

GXObject* GXCallFunc::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXCallFunc> copy(pZone);
    GXActionInstant::copyWithZone(copy.zone());
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    if (m_nScriptHandler > 0) {
        if (GXScriptEngine* pEngine = GXScriptEngineManager::sharedManager()->getScriptEngine()) {
            // The copy gets a handler of its own from the script engine. Without a handler or an
            // engine, it keeps the 0 set by its constructor.
            copy->m_nScriptHandler = pEngine->reallocateScriptHandler(m_nScriptHandler);
        }
    }
    return copy.get();
}

void GXCallFunc::update(float)
{
    execute();
}

void GXCallFunc::execute()
{
    // The native selector and the script handler are independent, so either, both or neither may
    // fire.
    if (m_pCallFunc) {
        (m_pSelectorTarget->*m_pCallFunc)();
    }
    if (m_nScriptHandler != 0) {
        if (GXScriptEngine* pEngine = GXScriptEngineManager::sharedManager()->getScriptEngine()) {
            pEngine->executeCallFuncActionEvent(this, nullptr);
        }
    }
}

GXCallFuncO::GXCallFuncO() : m_pObject(nullptr), m_pCallFuncO(nullptr) {}

GXCallFuncO::~GXCallFuncO()
{
    GX_SAFE_RELEASE(m_pObject);
}

GXCallFuncO* GXCallFuncO::create(GXObject* pSelectorTarget, GXCallFuncOSelector selector, GXObject* pObject)
{
    auto* pAction = new GXCallFuncO();
    pAction->initWithTarget(pSelectorTarget, selector, pObject);
    pAction->autorelease();
    return pAction;
}

long GXCallFuncO::getClassTypeInfo()
{
    // The base class's name: a call-function-with-object action identifies
    // itself as a call-function action.
    static const uint32_t s_uId = gxHashTypeName("N2gx10GXCallFuncE");
    return s_uId;
}

bool GXCallFuncO::initWithTarget(GXObject* pSelectorTarget, GXCallFuncOSelector selector, GXObject* pObject)
{
    GXCallFunc::initWithTarget(pSelectorTarget);
    m_pObject = pObject;
    GX_SAFE_RETAIN(m_pObject);
    m_pCallFuncO = selector;
    return true;
}

GXObject* GXCallFuncO::copyWithZone(GXZone* pZone)
{
    GXActionCopy<GXCallFuncO> copy(pZone);
    GXCallFunc::copyWithZone(copy.zone());
    // Re-initialised with the same callback object, selector and argument object, each of which
    // the copy retains again.
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncO, m_pObject);
    return copy.get();
}

void GXCallFuncO::execute()
{
    // Only the object-taking selector is called here; this execute never calls the base selector
    // or the script handler.
    if (m_pCallFuncO) {
        (m_pSelectorTarget->*m_pCallFuncO)(m_pObject);
    }
}

}  // namespace gx
