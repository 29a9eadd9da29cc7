/*
 * Fits a design resolution onto the surface and maps platform touches onto five touch slots shared
 * by every view. setDesignResolutionSize computes the scales and the centred viewport rectangle
 * that the viewport, scissor and touch conversions all use. Touch ids are looked up in one
 * process-wide map from id to slot, and a bitmask records which slots are taken, so a touch must
 * begin before its moves and end can be matched. Each handler gathers its touches into a new set,
 * hands it to the delegate if one is set, and releases it.
 */
#include "engine/platform/GXEGLViewProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GXDirector.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXSet.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

namespace gx {

namespace {

constexpr int kMaxTouches = 5;

// The touch slots are shared by every view: a finger is a finger, whichever
// view reports it.
GXTouch* s_pTouches[kMaxTouches] = {};
// Bit i is set while slot i holds a touch: claimUnusedIndex sets it and collectEndedTouches clears
// it, in step with s_pTouches and the id map.
unsigned int s_uIndexBitsUsed = 0;

// Platform touch identifier -> GXInteger holding the slot number.
GXDictionary* touchIdReorderMap()
{
    // Created on first use and kept for the life of the process.
    static GXDictionary* map = new GXDictionary();
    return map;
}

int claimUnusedIndex()
{
    // The lowest free slot is taken first: with slots 0 and 2 busy (bits 101) it returns 1; with
    // all five busy it returns -1.
    for (int i = 0; i < kMaxTouches; ++i) {
        if (!(s_uIndexBitsUsed & (1u << i))) {
            s_uIndexBitsUsed |= 1u << i;
            return i;
        }
    }
    return -1;
}

// The slot of a touch that is down, or -1.
int slotOfTouch(int id)
{
    // The platform id is the dictionary key; an id that is not down has no entry and yields -1.
    auto* index = static_cast<GXInteger*>(touchIdReorderMap()->objectForKey(static_cast<intptr_t>(id)));
    return index ? index->getValue() : -1;
}

// The same for a touch that should be down: a later phase of one that never began is logged.
int slotOfDownTouch(int id)
{
    const int slot = slotOfTouch(id);
    if (slot < 0) {
        gxLogDetail("if the index doesn't exist, it is an error");
    }
    return slot;
}

}  // namespace

// The scales stay at 1 and the policy unknown until setDesignResolutionSize runs.
GXEGLViewProtocol::GXEGLViewProtocol()
    : m_pDelegate(nullptr), m_szViewName{}, m_fScaleX(1.0f), m_fScaleY(1.0f), m_eResolutionPolicy(kResolutionUnKnown)
{
}

GXEGLViewProtocol::~GXEGLViewProtocol() = default;

const GXSize& GXEGLViewProtocol::getFrameSize() const
{
    return m_obScreenSize;
}

void GXEGLViewProtocol::setFrameSize(float width, float height)
{
    // Also resets the design size, but leaves the scales and viewport as they are until
    // setDesignResolutionSize is called again.
    m_obDesignResolutionSize = m_obScreenSize = GXSize(width, height);
}

GXSize GXEGLViewProtocol::getVisibleSize() const
{
    // Under no-border the scaled design area overflows the surface. For a 1136x640 surface and a
    // 960x640 design, both scales are 1.183, so the visible size is about 960x541 and the origin's
    // y is about 49.6.
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        return GXSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

GXPoint GXEGLViewProtocol::getVisibleOrigin() const
{
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        return GXPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return GXPointZero;
}

void GXEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    GXAssert(resolutionPolicy != kResolutionUnKnown, "should set resolutionPolicy");
    // A zero dimension returns before anything changes, so the divisions below never see it.
    if (width == 0.0f || height == 0.0f) {
        return;
    }
    m_obDesignResolutionSize = GXSize(width, height);
    // Example: a 1136x640 surface with a 480x320 design gives 2.367 and 2. Show-all keeps 2, which
    // makes a 960x640 viewport at x 88.
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    switch (resolutionPolicy) {
    case kResolutionNoBorder:
        m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
        break;
    case kResolutionShowAll:
        m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
        break;
    case kResolutionFixedHeight:
        m_fScaleX = m_fScaleY;
        // With the same numbers, fixed height keeps scale 2 and widens the design to ceil(1136 /
        // 2) = 568.
        m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
        break;
    case kResolutionFixedWidth:
        m_fScaleY = m_fScaleX;
        m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
        break;
    default:
        break;
    }

    // The viewport is centred on the surface. Under no-border it is larger than the surface, so
    // its origin is negative: 640 x 1.183 = 757, giving a y of about -58.7.
    const float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect.setRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2, viewPortW,
                             viewPortH);
    m_eResolutionPolicy = resolutionPolicy;

    // The director's window size in points follows the design size, and its stats label and GL
    // defaults are rebuilt to match.
    GXDirector* director = GXDirector::sharedDirector();
    director->m_obWinSizeInPoints = m_obDesignResolutionSize;
    director->createStatsLabel();
    director->setGLDefaultValues();
}

const GXSize& GXEGLViewProtocol::getDesignResolutionSize() const
{
    return m_obDesignResolutionSize;
}

void GXEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* pDelegate)
{
    m_pDelegate = pDelegate;
}

void GXEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    // Design points become pixels by scaling and adding the viewport origin. The casts truncate
    // toward zero.
    glViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
               static_cast<GLsizei>(h * m_fScaleY));
}

void GXEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
              static_cast<GLsizei>(h * m_fScaleY));
}

bool GXEGLViewProtocol::isScissorEnabled()
{
    return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

GXRect GXEGLViewProtocol::getScissorRect()
{
    GLfloat params[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, params);
    // The inverse of setScissorInPoints, so a box set in points reads back in points, up to the
    // truncation done when it was set.
    return GXRect((params[0] - m_obViewPortRect.origin.x) / m_fScaleX,
                  (params[1] - m_obViewPortRect.origin.y) / m_fScaleY, params[2] / m_fScaleX, params[3] / m_fScaleY);
}

void GXEGLViewProtocol::setViewName(const char* pszViewName)
{
    // A null or empty name keeps the previous one, and a longer name is cut to 50 characters,
    // leaving room for the terminator.
    if (pszViewName && pszViewName[0] != '\0') {
        std::strncpy(m_szViewName, pszViewName, sizeof(m_szViewName) - 1);
        m_szViewName[sizeof(m_szViewName) - 1] = '\0';
    }
}

GXTouch* GXEGLViewProtocol::placeTouch(int slot, float x, float y) const
{
    // The slot must lie in 0..4, which every caller gets from claimUnusedIndex or the id map.
    GXTouch* touch = s_pTouches[slot];
    if (touch) {
        // Surface pixels become design points. In the show-all example, x 88 maps to 0 and x 1048
        // maps to 480.
        touch->setTouchInfo(slot, (x - m_obViewPortRect.origin.x) / m_fScaleX,
                            (y - m_obViewPortRect.origin.y) / m_fScaleY);
    }
    return touch;
}

void GXEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[])
{
    GXSet* set = new GXSet();
    for (int i = 0; i < num; ++i) {
        // An id that is already down is skipped, so a repeated begin never takes a second slot.
        if (slotOfTouch(ids[i]) >= 0) {
            continue;
        }
        const int unusedIndex = claimUnusedIndex();
        // A sixth finger gets no slot, and its later phases are then logged as unknown by
        // slotOfDownTouch.
        if (unusedIndex == -1) {
            gxLogDetail("The touches is more than MAX_TOUCHES, nUnusedIndex = %d", unusedIndex);
            continue;
        }
        // The slot array holds this reference until collectEndedTouches releases it.
        s_pTouches[unusedIndex] = new GXTouch();
        GXTouch* touch = placeTouch(unusedIndex, xs[i], ys[i]);
        GXInteger* index = new GXInteger(unusedIndex);
        touchIdReorderMap()->setObject(index, static_cast<intptr_t>(ids[i]));
        // Only the local reference is dropped here; the index stays reachable through the map.
        index->release();
        set->addObject(touch);
    }
    // An empty begin is not passed on, unlike end and cancel, which always call the delegate.
    if (set->count() == 0) {
        gxLogDetail("touchesBegan: count = 0");
    } else if (m_pDelegate) {
        m_pDelegate->touchesBegan(set, nullptr);
    }
    set->release();
}

void GXEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[])
{
    GXSet* set = new GXSet();
    for (int i = 0; i < num; ++i) {
        const int slot = slotOfDownTouch(ids[i]);
        if (slot < 0) {
            continue;
        }
        GXTouch* touch = placeTouch(slot, xs[i], ys[i]);
        // A mapped id whose slot is empty stops the whole call, so the delegate hears nothing of
        // the entries already gathered.
        if (!touch) {
            gxLogDetail("Moving touches with id: %d error", ids[i]);
            set->release();
            return;
        }
        set->addObject(touch);
    }
    if (set->count() == 0) {
        gxLogDetail("touchesMoved: count = 0");
    } else if (m_pDelegate) {
        m_pDelegate->touchesMoved(set, nullptr);
    }
    set->release();
}

void GXEGLViewProtocol::collectEndedTouches(GXSet* pSet, int num, int ids[], float xs[], float ys[])
{
    for (int i = 0; i < num; ++i) {
        const int slot = slotOfDownTouch(ids[i]);
        if (slot < 0) {
            continue;
        }
        GXTouch* touch = placeTouch(slot, xs[i], ys[i]);
        if (!touch) {
            gxLogDetail("Ending touches with id: %d error", ids[i]);
            // Unlike a move, touches ended before this entry stay in the set and are still handed
            // on by the caller.
            return;
        }
        // The set's reference keeps the touch alive through the delegate call.
        pSet->addObject(touch);
        touch->release();
        // The slot, its bit and the id's map entry are cleared together, so both the id and the
        // slot can be reused by the next begin.
        s_pTouches[slot] = nullptr;
        s_uIndexBitsUsed &= ~(1u << slot);
        touchIdReorderMap()->removeObjectForKey(static_cast<intptr_t>(ids[i]));
    }
    if (pSet->count() == 0) {
        gxLogDetail("touchesEnded or touchesCancel: count = 0");
    }
}

void GXEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[])
{
    GXSet* set = new GXSet();
    collectEndedTouches(set, num, ids, xs, ys);
    // Called even with an empty set, so the delegate hears every end and cancel the platform
    // reports.
    if (m_pDelegate) {
        m_pDelegate->touchesEnded(set, nullptr);
    }
    set->release();
}

void GXEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[])
{
    GXSet* set = new GXSet();
    collectEndedTouches(set, num, ids, xs, ys);
    if (m_pDelegate) {
        m_pDelegate->touchesCancelled(set, nullptr);
    }
    set->release();
}

}  // namespace gx
