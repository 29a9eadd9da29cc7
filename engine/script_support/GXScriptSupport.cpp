/*
 * Holds the script hooks: the lazily made manager, assertion forwarding, and handler entries. Each
 * entry takes its id from one shared counter, and when destroyed it hands its handler back to the
 * script engine. With no engine installed, forwarding answers false and destruction releases
 * nothing.
 */
#include "engine/script_support/GXScriptSupport.h"

namespace gx {

namespace {
// Pre-incremented, so the first entry's id is 1 and 0 is never handed out.
int s_nNextEntryId = 0;
}

GXScriptEngineManager* GXScriptEngineManager::sharedManager()
{
    // A function-local static, so the manager is made exactly once even when first calls race.
    static GXScriptEngineManager* s_pManager = new GXScriptEngineManager();
    return s_pManager;
}

bool gxScriptHandlesAssert(const char* msg)
{
    GXScriptEngine* engine = GXScriptEngineManager::sharedManager()->getScriptEngine();
    return engine && engine->handleAssert(msg);
}

GXScriptHandlerEntry::GXScriptHandlerEntry(int nHandler) : m_nHandler(nHandler), m_nEntryId(++s_nNextEntryId) {}

GXScriptHandlerEntry::~GXScriptHandlerEntry()
{
    GXScriptEngine* engine = GXScriptEngineManager::sharedManager()->getScriptEngine();
    // A handler of 0 is skipped, as is any handler when no engine is installed.
    if (m_nHandler != 0 && engine) {
        engine->removeScriptHandler(m_nHandler);
    }
}

GXTouchScriptHandlerEntry::GXTouchScriptHandlerEntry(int nHandler, bool bIsMultiTouches, int nPriority,
                                                     bool bSwallowsTouches)
    : GXScriptHandlerEntry(nHandler),
      m_bIsMultiTouches(bIsMultiTouches),
      m_nPriority(nPriority),
      m_bSwallowsTouches(bSwallowsTouches)
{
}

GXTouchScriptHandlerEntry* GXTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches, int nPriority,
                                                             bool bSwallowsTouches)
{
    auto* entry = new GXTouchScriptHandlerEntry(nHandler, bIsMultiTouches, nPriority, bSwallowsTouches);
    entry->autorelease();
    return entry;
}

}  // namespace gx
