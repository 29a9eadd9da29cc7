/*
 * Implements deferred release. Each autorelease moves one reference into the current pool, and a
 * drain gives them all back. The manager keeps a stack of pools in a GXArray, with
 * m_pCurReleasePool pointing at the top. It creates the first pool lazily on the first
 * autorelease. Objects count their own autoreleases in m_uAutoreleaseCount, which clear lowers and
 * removeObject uses to take out every entry of an object.
 */
#include "engine/foundation/GXAutoreleasePool.h"

#include "engine/foundation/GXArray.h"

namespace gx {

namespace {
// Created on the first sharedManager call and destroyed only by purgeSharedManager.
GXAutoreleasePoolManager* s_pPoolManager = nullptr;
}

GXAutoreleasePool::GXAutoreleasePool() : m_pManagedObjects(new GXArray())
{
    m_pManagedObjects->initWithCapacity(1);
}

GXAutoreleasePool::~GXAutoreleasePool()
{
    delete m_pManagedObjects;
}

void GXAutoreleasePool::addObject(GXObject* pObject)
{
    m_pManagedObjects->addObject(pObject);
    // The array has just taken a reference. The caller's reference must also still be there for
    // the release below to hand it over rather than free the object.
    GXAssert(pObject->m_uReference > 1, "reference count should be greater than 1");
    ++pObject->m_uAutoreleaseCount;
    // The pool's array now holds the reference the caller gave up.
    pObject->release();
}

void GXAutoreleasePool::removeObject(GXObject* pObject)
{
    // Takes out one entry per recorded autorelease and releases none of them.
    for (unsigned int i = 0; i < pObject->m_uAutoreleaseCount; ++i) {
        m_pManagedObjects->removeObject(pObject, false);
    }
}

void GXAutoreleasePool::clear()
{
    gxArray* entries = m_pManagedObjects->data;
    if (entries->num == 0) {
        return;
    }
    // Every count is lowered before the first release, so an object destroyed
    // by its release does not try to leave the pool a second time.
    for (unsigned int i = entries->num; i > 0; --i) {
        GXObject* object = entries->items[i - 1];
        if (!object) {
            // A null slot ends the walk. Entries below it keep their counts.
            break;
        }
        --object->m_uAutoreleaseCount;
    }
    // The array releases each entry here, last added first.
    gxArrayRemoveAllObjects(entries);
}

GXAutoreleasePoolManager* GXAutoreleasePoolManager::sharedManager()
{
    if (!s_pPoolManager) {
        s_pPoolManager = new GXAutoreleasePoolManager();
    }
    return s_pPoolManager;
}

void GXAutoreleasePoolManager::purgeSharedManager()
{
    delete s_pPoolManager;
    s_pPoolManager = nullptr;
}

GXAutoreleasePoolManager::GXAutoreleasePoolManager() : m_pPoolStack(new GXArray()), m_pCurReleasePool(nullptr)
{
    m_pPoolStack->initWithCapacity(1);
}

GXAutoreleasePoolManager::~GXAutoreleasePoolManager()
{
    clearAllPools();
    m_pCurReleasePool = nullptr;
    if (m_pPoolStack->count() > 0) {
        m_pPoolStack->removeObjectAtIndex(0, true);
    }
    delete m_pPoolStack;
}

void GXAutoreleasePoolManager::pushPool()
{
    // The pool starts with a reference count of 1. addObject raises it to 2, and the release below
    // leaves the stack as the pool's only owner.
    auto* pool = new GXAutoreleasePool();
    m_pCurReleasePool = pool;
    m_pPoolStack->addObject(pool);
    pool->release();
}

void GXAutoreleasePoolManager::popPool()
{
    if (!m_pCurReleasePool) {
        return;
    }
    unsigned int count = m_pPoolStack->count();
    // The pool is drained before it is removed, so its objects are released while the pool is
    // still alive.
    m_pCurReleasePool->clear();
    // The bottom pool is drained but never popped, so a current pool always remains.
    if (count > 1) {
        m_pPoolStack->removeObjectAtIndex(count - 1, true);
        m_pCurReleasePool = static_cast<GXAutoreleasePool*>(m_pPoolStack->objectAtIndex(count - 2));
    }
}

void GXAutoreleasePoolManager::clearAllPools()
{
    gxArray* pools = m_pPoolStack->data;
    for (unsigned int i = 0; i < pools->num; ++i) {
        static_cast<GXAutoreleasePool*>(pools->items[i])->clear();
    }
}

GXAutoreleasePool* GXAutoreleasePoolManager::getCurReleasePool()
{
    if (!m_pCurReleasePool) {
        // The first use after start-up creates the bottom pool.
        pushPool();
    }
    GXAssert(m_pCurReleasePool, "current auto release pool should not be null");
    return m_pCurReleasePool;
}

void GXAutoreleasePoolManager::addObject(GXObject* pObject)
{
    getCurReleasePool()->addObject(pObject);
}

void GXAutoreleasePoolManager::removeObject(GXObject* pObject)
{
    GXAssert(m_pCurReleasePool, "current auto release pool should not be null");
    m_pCurReleasePool->removeObject(pObject);
}

}  // namespace gx
