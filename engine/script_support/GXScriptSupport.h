/*
 * The interface between the engine and an optional script engine. It holds the event codes and an
 * abstract engine whose execute methods cover node, menu item, action, schedule, touch, keypad and
 * accelerometer events. A singleton manager hands out the installed engine, and reference-counted
 * handler entries tie a script handler number to an id. Callers ask the manager for the engine and
 * test it for null before each hook.
 */
#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

class GXNode;
class GXLayer;
class GXMenuItem;
class GXAction;
class GXSet;
class GXTouch;
struct GXAcceleration;

// Node events and touch events handed to a script engine.
enum {
    kGXNodeOnEnter = 0,
    kGXNodeOnExit = 1,
    kGXNodeOnEnterTransitionDidFinish = 2,
    kGXNodeOnExitTransitionDidStart = 3,
    kGXNodeOnCleanup = 4,
};

enum {
    kGXTouchBegan = 0,
    kGXTouchMoved = 1,
    kGXTouchEnded = 2,
    kGXTouchCancelled = 3,
};

// What the engine asks of an optional script engine. None is installed in this
// system, so every hook finds no engine and does nothing.
class GXScriptEngine {
public:
    virtual ~GXScriptEngine() = default;
    virtual int getScriptType() = 0;
    virtual void removeScriptObjectByGXObject(GXObject* pObj) = 0;
    virtual void removeScriptHandler(int nHandler) = 0;
    virtual int reallocateScriptHandler(int nHandler) = 0;
    virtual int executeNodeEvent(GXNode* pNode, int nAction) = 0;
    virtual int executeMenuItemEvent(GXMenuItem* pMenuItem) = 0;
    virtual int executeCallFuncActionEvent(GXAction* pAction, GXObject* pTarget) = 0;
    virtual int executeSchedule(int nHandler, float dt, GXNode* pNode) = 0;
    virtual int executeLayerTouchesEvent(GXLayer* pLayer, int eventType, GXSet* pTouches) = 0;
    virtual int executeLayerTouchEvent(GXLayer* pLayer, int eventType, GXTouch* pTouch) = 0;
    virtual int executeLayerKeypadEvent(GXLayer* pLayer, int eventType) = 0;
    virtual int executeAccelerometerEvent(GXLayer* pLayer, GXAcceleration* pAccelerationValue) = 0;
    virtual int executeEvent(int nHandler, const char* pEventName, GXObject* pEventSource,
                             const char* pEventSourceClassName) = 0;
    // Returning true makes gxScriptHandlesAssert report that the script side took the message.
    virtual bool handleAssert(const char* msg) = 0;
};

class GXScriptEngineManager {
public:
    static GXScriptEngineManager* sharedManager();
    // Null while no engine is installed, so callers test it before each hook.
    GXScriptEngine* getScriptEngine() const { return m_pScriptEngine; }

private:
    GXScriptEngineManager() = default;
    // Starts null, and nothing in this class sets it.
    GXScriptEngine* m_pScriptEngine = nullptr;
};

// True when an installed script engine took over the assertion's message.
bool gxScriptHandlesAssert(const char* msg);

// A GXObject holding one script handler number. Its destructor asks the script engine to remove
// that handler, and each entry's id is one past the previous entry's.
class GXScriptHandlerEntry : public GXObject {
public:
    ~GXScriptHandlerEntry() override;
    int getHandler() const { return m_nHandler; }
    int getEntryId() const { return m_nEntryId; }

protected:
    // Protected: entries are made only through a subclass, each with its own create.
    explicit GXScriptHandlerEntry(int nHandler);
    int m_nHandler;
    int m_nEntryId;
};

// A handler entry for touches that carries the registration options: one or many touches, a
// priority, and whether the touch is swallowed.
class GXTouchScriptHandlerEntry : public GXScriptHandlerEntry {
public:
    static GXTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches);
    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    // Private, so create, which autoreleases the entry, is the only way to make one.
    GXTouchScriptHandlerEntry(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches);
    bool m_bIsMultiTouches;
    int m_nPriority;
    bool m_bSwallowsTouches;
};

}  // namespace gx
