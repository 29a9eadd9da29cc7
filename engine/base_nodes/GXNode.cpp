/*
 * Implements the scene-graph node. Children live in a lazily created, retained array that is
 * re-sorted by z order and arrival ticket only when flagged. Lifecycle callbacks (start running,
 * transition in and out, stop, cleanup) travel down the tree and are forwarded as events to the
 * script engine. Setters mark a cached node-to-parent affine transform stale, and
 * rebuildNodeToParentTransform recomputes it from position, anchor, rotation, scale and skew.
 * Scheduling, actions and components are thin calls on the scheduler, action manager and component
 * container that each node holds for its whole life.
 */
#include "engine/base_nodes/GXNode.h"

#include <cfloat>
#include <cmath>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionManager.h"
#include "engine/base_nodes/GXCamera.h"
#include "engine/base_nodes/GXNodeOrder.h"
#include "engine/effects/GXGrid.h"
#include "engine/foundation/gxCreate.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/platform/GXCommon.h"
#include "engine/script_support/GXScriptSupport.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/support/component/GXComponentContainer.h"

namespace gx {

namespace {

// Ticket handed to each child at addChild and reorderChild; equal z orders
// draw in the order of these tickets. Wraps at 2^32.
unsigned int s_globalOrderOfArrival = 1;

// Pi divided by 180, in float.
constexpr float kDegreesToRadians = 0.0174532924f;

// Whether a getter's two values are one value. A rotation or a scale set
// whole stores the same value twice; when that value is no number it equals
// nothing, itself neither, yet it is not the caller's mix-up of the two axes
// that the getters refuse. The value is the setter's caller's to answer for.
bool sameValue(float first, float second)
{
    return first == second || (std::isnan(first) && std::isnan(second));
}

GXScriptEngine* scriptEngine()
{
    return GXScriptEngineManager::sharedManager()->getScriptEngine();
}

}  // namespace

// Sorts in place by z order, then by arrival ticket; a null array is left alone. Example: (z 1,
// ticket 5), (z 0, ticket 7), (z 0, ticket 3) become (0,3), (0,7), (1,5).
void gxSortNodesByZOrder(GXArray* nodes)
{
    if (!nodes) {
        return;
    }
    GXObject** items = nodes->begin();
    const unsigned int count = nodes->count();
    // Insertion sort: stable, and linear on an array that is already in order.
    for (unsigned int i = 1; i < count; ++i) {
        // Lifts this element out; earlier elements that should follow it shift one slot right
        // until its place is found.
        GXNode* taken = static_cast<GXNode*>(items[i]);
        unsigned int j = i;
        while (j > 0) {
            GXNode* before = static_cast<GXNode*>(items[j - 1]);
            const bool takenFirst =
                taken->getZOrder() < before->getZOrder() ||
                (taken->getZOrder() == before->getZOrder() && taken->getOrderOfArrival() < before->getOrderOfArrival());
            if (!takenFirst) {
                break;
            }
            items[j] = before;
            --j;
        }
        items[j] = taken;
    }
}

// The scheduler and action manager come from the shared director and are retained, so they outlive
// any node using them. A script type of zero, used when no engine exists, makes
// sendScriptNodeEvent skip every event.
GXNode::GXNode()
    : m_fRotationX(0.0f),
      m_fRotationY(0.0f),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_fVertexZ(0.0f),
      m_fSkewX(0.0f),
      m_fSkewY(0.0f),
      m_sAdditionalTransform(GXAffineTransformIdentity),
      m_sTransform(GXAffineTransformIdentity),
      m_sInverse(GXAffineTransformIdentity),
      m_pCamera(nullptr),
      m_pGrid(nullptr),
      m_nZOrder(0),
      m_pChildren(nullptr),
      m_pParent(nullptr),
      m_nTag(kGXNodeTagInvalid),
      m_pUserData(nullptr),
      m_pUserObject(nullptr),
      m_pShaderProgram(nullptr),
      m_eGLServerState(0),
      m_uOrderOfArrival(0),
      m_bRunning(false),
      m_bTransformDirty(true),
      m_bInverseDirty(true),
      m_bAdditionalTransformDirty(false),
      m_bVisible(true),
      m_bIgnoreAnchorPointForPosition(false),
      m_bReorderChildDirty(false),
      m_nScriptHandler(0),
      m_nUpdateScriptHandler(0)
{
    GXDirector* director = GXDirector::sharedDirector();
    m_pScheduler = director->getScheduler();
    GX_SAFE_RETAIN(m_pScheduler);
    m_pActionManager = director->getActionManager();
    GX_SAFE_RETAIN(m_pActionManager);
    GXScriptEngine* engine = scriptEngine();
    m_eScriptType = engine ? engine->getScriptType() : 0;
    m_pComponentContainer = new GXComponentContainer(this);
}

GXNode::~GXNode()
{
    unregisterScriptHandler();
    // unregisterScriptHandler covers only the node-event handler, so the update handler is removed
    // on its own.
    if (m_nUpdateScriptHandler) {
        scriptEngine()->removeScriptHandler(m_nUpdateScriptHandler);
    }
    // Components go before the services: removing them unschedules this
    // node's update, which must not reach a scheduler already released.
    m_pComponentContainer->removeAll();
    GX_SAFE_DELETE(m_pComponentContainer);
    GX_SAFE_RELEASE(m_pActionManager);
    GX_SAFE_RELEASE(m_pScheduler);
    GX_SAFE_RELEASE(m_pCamera);
    GX_SAFE_RELEASE(m_pGrid);
    GX_SAFE_RELEASE(m_pShaderProgram);
    GX_SAFE_RELEASE(m_pUserObject);
    // Children are only unparented here, so none keeps a pointer to this freed node; they get no
    // stop or cleanup callbacks.
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            static_cast<GXNode*>(m_pChildren->objectAtIndex(i))->m_pParent = nullptr;
        }
        m_pChildren->release();
    }
}

GXNode* GXNode::create()
{
    return gxCreate<GXNode>([&](GXNode* p) { return p->init(); });
}

bool GXNode::init()
{
    return true;
}

// reorderChild also stores the value, gives the child a fresh arrival ticket and flags the
// parent's list for sorting. Without a parent, only the value changes.
void GXNode::setZOrder(int nZOrder)
{
    storeZOrder(nZOrder);
    if (m_pParent) {
        m_pParent->reorderChild(this, nZOrder);
    }
}

// Stores the value without telling the parent; addChild and reorderChild use this because
// setZOrder would call reorderChild again.
void GXNode::storeZOrder(int nZOrder)
{
    m_nZOrder = nZOrder;
}

int GXNode::getZOrder()
{
    return m_nZOrder;
}

void GXNode::setVertexZ(float fVertexZ)
{
    m_fVertexZ = fVertexZ;
}

float GXNode::getVertexZ()
{
    return m_fVertexZ;
}

void GXNode::setScaleX(float fScaleX)
{
    m_fScaleX = fScaleX;
    markTransformDirty();
}

float GXNode::getScaleX()
{
    return m_fScaleX;
}

void GXNode::setScaleY(float fScaleY)
{
    m_fScaleY = fScaleY;
    markTransformDirty();
}

float GXNode::getScaleY()
{
    return m_fScaleY;
}

void GXNode::setScale(float fScale)
{
    m_fScaleX = m_fScaleY = fScale;
    markTransformDirty();
}

// Fires after setScale(2, 3); a single setScale(x) always passes, even with a NaN x, through
// sameValue.
float GXNode::getScale()
{
    GXAssert(sameValue(m_fScaleX, m_fScaleY), "GXNode#scale. ScaleX != ScaleY. Don't know which one to return");
    return m_fScaleX;
}

void GXNode::setScale(float fScaleX, float fScaleY)
{
    m_fScaleX = fScaleX;
    m_fScaleY = fScaleY;
    markTransformDirty();
}

const GXPoint& GXNode::getPosition()
{
    return m_obPosition;
}

void GXNode::setPosition(float x, float y)
{
    setPosition(GXPoint(x, y));
}

// Both pointers must be non-null; they are written without a check.
void GXNode::getPosition(float* x, float* y)
{
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}

void GXNode::setPositionX(float x)
{
    setPosition(GXPoint(x, m_obPosition.y));
}

float GXNode::getPositionX()
{
    return m_obPosition.x;
}

void GXNode::setPositionY(float y)
{
    setPosition(GXPoint(m_obPosition.x, y));
}

float GXNode::getPositionY()
{
    return m_obPosition.y;
}

void GXNode::setSkewX(float fSkewX)
{
    m_fSkewX = fSkewX;
    markTransformDirty();
}

float GXNode::getSkewX()
{
    return m_fSkewX;
}

void GXNode::setSkewY(float fSkewY)
{
    m_fSkewY = fSkewY;
    markTransformDirty();
}

float GXNode::getSkewY()
{
    return m_fSkewY;
}

// An unchanged anchor returns early, so the cached transform stays valid. For example, content
// 100×50 with anchor (0.5, 0.5) gives (50, 25) in points.
void GXNode::setAnchorPoint(const GXPoint& anchorPoint)
{
    if (anchorPoint.equals(m_obAnchorPoint)) {
        return;
    }
    m_obAnchorPoint = anchorPoint;
    m_obAnchorPointInPoints =
        GXPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    markTransformDirty();
}

const GXPoint& GXNode::getAnchorPoint()
{
    return m_obAnchorPoint;
}

const GXPoint& GXNode::getAnchorPointInPoints()
{
    return m_obAnchorPointInPoints;
}

// The anchor in points is recomputed here too, so it follows the new size while the normalised
// anchor stays put.
void GXNode::setContentSize(const GXSize& contentSize)
{
    if (contentSize.equals(m_obContentSize)) {
        return;
    }
    m_obContentSize = contentSize;
    m_obAnchorPointInPoints =
        GXPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    markTransformDirty();
}

const GXSize& GXNode::getContentSize()
{
    return m_obContentSize;
}

void GXNode::setVisible(bool visible)
{
    m_bVisible = visible;
}

bool GXNode::isVisible()
{
    return m_bVisible;
}

float GXNode::getRotation()
{
    GXAssert(sameValue(m_fRotationX, m_fRotationY),
             "GXNode#rotation. RotationX != RotationY. Don't know which one to return");
    return m_fRotationX;
}

void GXNode::setRotationX(float fRotationX)
{
    m_fRotationX = fRotationX;
    markTransformDirty();
}

float GXNode::getRotationX()
{
    return m_fRotationX;
}

void GXNode::setRotationY(float fRotationY)
{
    m_fRotationY = fRotationY;
    markTransformDirty();
}

float GXNode::getRotationY()
{
    return m_fRotationY;
}

void GXNode::setOrderOfArrival(unsigned int uOrderOfArrival)
{
    m_uOrderOfArrival = uOrderOfArrival;
}

unsigned int GXNode::getOrderOfArrival()
{
    return m_uOrderOfArrival;
}

void GXNode::setGLServerState(int glServerState)
{
    m_eGLServerState = glServerState;
}

int GXNode::getGLServerState()
{
    return m_eGLServerState;
}

void GXNode::ignoreAnchorPointForPosition(bool ignore)
{
    if (ignore != m_bIgnoreAnchorPointForPosition) {
        m_bIgnoreAnchorPointForPosition = ignore;
        markTransformDirty();
    }
}

bool GXNode::isIgnoreAnchorPointForPosition()
{
    return m_bIgnoreAnchorPointForPosition;
}

// Keeps the child's own z order and tag.
void GXNode::addChild(GXNode* child)
{
    GXAssert(child != nullptr, "Argument must be non-nil");
    addChild(child, child->m_nZOrder, child->m_nTag);
}

void GXNode::addChild(GXNode* child, int zOrder)
{
    GXAssert(child != nullptr, "Argument must be non-nil");
    addChild(child, zOrder, child->m_nTag);
}

// A node has at most one parent, and a child must be removed before it is added elsewhere. The
// array is created with room for four and retained on the first child. The list is flagged for
// sorting, and the child gets the next global ticket; under a running parent it also receives
// start and transition-finished at once, so it joins a live scene fully set up.
void GXNode::addChild(GXNode* child, int zOrder, int tag)
{
    GXAssert(child != nullptr, "Argument must be non-nil");
    GXAssert(child->m_pParent == nullptr, "child already added. It can't be added again");
    if (!m_pChildren) {
        m_pChildren = GXArray::createWithCapacity(4);
        m_pChildren->retain();
    }
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->storeZOrder(zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    if (m_bRunning) {
        child->onStartRunning();
        child->onTransitionInFinished();
    }
}

// Linear search in current array order; with duplicate tags the first match wins, and which one
// that is can change after a sort.
GXNode* GXNode::getChildByTag(int tag)
{
    GXAssert(tag != kGXNodeTagInvalid, "Invalid tag");
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            GXNode* child = static_cast<GXNode*>(m_pChildren->objectAtIndex(i));
            if (child->m_nTag == tag) {
                return child;
            }
        }
    }
    return nullptr;
}

GXArray* GXNode::getChildren()
{
    return m_pChildren;
}

unsigned int GXNode::getChildrenCount() const
{
    return m_pChildren ? m_pChildren->count() : 0;
}

void GXNode::setParent(GXNode* parent)
{
    m_pParent = parent;
}

GXNode* GXNode::getParent()
{
    return m_pParent;
}

void GXNode::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void GXNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent) {
        m_pParent->removeChild(this, cleanup);
    }
}

void GXNode::removeChild(GXNode* child)
{
    removeChild(child, true);
}

// A node that is not a child here is ignored without a message.
void GXNode::removeChild(GXNode* child, bool cleanup)
{
    if (!m_pChildren || !m_pChildren->containsObject(child)) {
        return;
    }
    detachChild(child, cleanup);
}

void GXNode::removeChildByTag(int tag)
{
    removeChildByTag(tag, true);
}

void GXNode::removeChildByTag(int tag, bool cleanup)
{
    GXAssert(tag != kGXNodeTagInvalid, "Invalid tag");
    GXNode* child = getChildByTag(tag);
    if (!child) {
        gxLogDetail("gx: removeChildByTag(tag = %d): child not found!", tag);
        return;
    }
    removeChild(child, cleanup);
}

void GXNode::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

// Each child gets transition-out and stop (only while this node runs), then cleanup if asked, then
// loses its parent; the array is emptied once, after the loop.
void GXNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_pChildren || m_pChildren->count() == 0) {
        return;
    }
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        GXNode* child = static_cast<GXNode*>(m_pChildren->objectAtIndex(i));
        if (m_bRunning) {
            child->onTransitionOutStarted();
            child->onStopRunning();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->setParent(nullptr);
    }
    m_pChildren->removeAllObjects();
}

// Stop callbacks come before cleanup. The parent pointer is cleared before the array drops the
// child, so the child's callbacks still see its parent.
void GXNode::detachChild(GXNode* child, bool doCleanup)
{
    if (m_bRunning) {
        child->onTransitionOutStarted();
        child->onStopRunning();
    }
    if (doCleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    m_pChildren->removeObject(child);
}

// The fresh ticket moves the child behind its equal-z siblings: with three children at z 0,
// reorderChild(first, 0) puts it last at the next sort.
void GXNode::reorderChild(GXNode* child, int zOrder)
{
    GXAssert(child != nullptr, "Child must be non-nil");
    m_bReorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->storeZOrder(zOrder);
}

// Runs from drawSubtreeContent, so a flagged list is sorted once, just before its next draw.
void GXNode::sortAllChildren()
{
    if (!m_bReorderChildDirty) {
        return;
    }
    m_bReorderChildDirty = false;
    gxSortNodesByZOrder(m_pChildren);
}

GXGridBase* GXNode::getGrid()
{
    return m_pGrid;
}

// Retaining before releasing keeps a grid alive when it is set again on the same node.
void GXNode::setGrid(GXGridBase* pGrid)
{
    GX_SAFE_RETAIN(pGrid);
    GX_SAFE_RELEASE(m_pGrid);
    m_pGrid = pGrid;
}

int GXNode::getTag() const
{
    return m_nTag;
}

void GXNode::setTag(int nTag)
{
    m_nTag = nTag;
}

void* GXNode::getUserData()
{
    return m_pUserData;
}

void GXNode::setUserData(void* pUserData)
{
    m_pUserData = pUserData;
}

GXObject* GXNode::getUserObject()
{
    return m_pUserObject;
}

void GXNode::setUserObject(GXObject* pUserObject)
{
    GX_SAFE_RETAIN(pUserObject);
    GX_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = pUserObject;
}

GXGLProgram* GXNode::getShaderProgram()
{
    return m_pShaderProgram;
}

void GXNode::setShaderProgram(GXGLProgram* pShaderProgram)
{
    GX_SAFE_RETAIN(pShaderProgram);
    GX_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = pShaderProgram;
}

// Creates the camera on first request; transform applies a camera only once one exists, so this
// call alone turns on the view matrix.
GXCamera* GXNode::getCamera()
{
    if (!m_pCamera) {
        m_pCamera = new GXCamera();
    }
    return m_pCamera;
}

bool GXNode::isRunning()
{
    return m_bRunning;
}

// Replaces any earlier handler and removes that one from the engine first.
void GXNode::registerScriptHandler(int nHandler)
{
    unregisterScriptHandler();
    m_nScriptHandler = nHandler;
}

void GXNode::unregisterScriptHandler()
{
    if (m_nScriptHandler) {
        scriptEngine()->removeScriptHandler(m_nScriptHandler);
        m_nScriptHandler = 0;
    }
}

// The script type is fixed at construction.
void GXNode::sendScriptNodeEvent(int nEvent)
{
    if (m_eScriptType != 0) {
        scriptEngine()->executeNodeEvent(this, nEvent);
    }
}

// The child loops below re-read the count on every step: a callback may add
// or remove siblings while the walk runs. They count the node's own list,
// whatever a subclass presents as its children.

void GXNode::onStartRunning()
{
    // Running is set before the children start; children already running are skipped, and this
    // node's own timers and actions resume only after the whole subtree has started.
    m_bRunning = true;
    sendScriptNodeEvent(kGXNodeOnEnter);
    for (unsigned int i = 0; i < GXNode::getChildrenCount(); ++i) {
        GXNode* child = static_cast<GXNode*>(m_pChildren->objectAtIndex(i));
        if (!child->isRunning()) {
            child->onStartRunning();
        }
    }
    resumeSchedulerAndActions();
}

void GXNode::onTransitionInFinished()
{
    sendScriptNodeEvent(kGXNodeOnEnterTransitionDidFinish);
    for (unsigned int i = 0; i < GXNode::getChildrenCount(); ++i) {
        static_cast<GXNode*>(m_pChildren->objectAtIndex(i))->onTransitionInFinished();
    }
}

// Children are told first and this node last, the reverse of the enter order.
void GXNode::onTransitionOutStarted()
{
    for (unsigned int i = 0; i < GXNode::getChildrenCount(); ++i) {
        static_cast<GXNode*>(m_pChildren->objectAtIndex(i))->onTransitionOutStarted();
    }
    sendScriptNodeEvent(kGXNodeOnExitTransitionDidStart);
}

void GXNode::onStopRunning()
{
    // Mirrors onStartRunning in reverse: pause, clear the flag, stop the children, then send the
    // exit event.
    pauseSchedulerAndActions();
    m_bRunning = false;
    for (unsigned int i = 0; i < GXNode::getChildrenCount(); ++i) {
        static_cast<GXNode*>(m_pChildren->objectAtIndex(i))->onStopRunning();
    }
    sendScriptNodeEvent(kGXNodeOnExit);
}

// Stops this node's own actions and selectors before its children's.
void GXNode::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    sendScriptNodeEvent(kGXNodeOnCleanup);
    for (unsigned int i = 0; i < GXNode::getChildrenCount(); ++i) {
        static_cast<GXNode*>(m_pChildren->objectAtIndex(i))->cleanup();
    }
}

void GXNode::draw() {}

void GXNode::drawSubtree()
{
    drawSubtreeFrame(false);
}

// An invisible node skips its whole subtree, children included. With an active grid, beforeDraw
// runs before any transform; when the flag is set, the ancestors' transforms are applied from the
// root down before this node's own.
void GXNode::drawSubtreeFrame(bool bGridTransformsAncestors)
{
    if (!m_bVisible) {
        return;
    }
    mtGLPushMatrix();
    const bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive) {
        m_pGrid->beforeDraw();
        if (bGridTransformsAncestors) {
            transformAncestors();
        }
    }
    transform();
    drawSubtreeContent();
    // Zeroes the ticket after each draw. Because the sort is stable, equal-z siblings keep their
    // places, and only nodes ticketed since then (through addChild or reorderChild) sort after
    // them.
    m_uOrderOfArrival = 0;
    if (gridActive) {
        m_pGrid->afterDraw(this);
    }
    mtGLPopMatrix();
}

// Children are sorted ascending, so negative z draws behind the node and zero or above draws in
// front. For z values -1, 0 and 2: the -1 child, then draw(), then 0 and 2.
void GXNode::drawSubtreeContent()
{
    if (GXNode::getChildrenCount() == 0) {
        draw();
        return;
    }
    sortAllChildren();
    unsigned int i = 0;
    for (; i < m_pChildren->count(); ++i) {
        GXNode* child = static_cast<GXNode*>(m_pChildren->objectAtIndex(i));
        if (child->m_nZOrder >= 0) {
            break;
        }
        child->drawSubtree();
    }
    draw();
    for (; i < m_pChildren->count(); ++i) {
        static_cast<GXNode*>(m_pChildren->objectAtIndex(i))->drawSubtree();
    }
}

// Places the 2D affine into a column-major 4×4: a and b fill the first column, c and d the second,
// tx, ty and the vertex z the translation.
void GXNode::transform()
{
    const GXAffineTransform t = getNodeToParentTransform();
    mtMat4 matrix = {};
    matrix.mat[0] = t.a;
    matrix.mat[1] = t.b;
    matrix.mat[4] = t.c;
    matrix.mat[5] = t.d;
    matrix.mat[10] = 1.0f;
    matrix.mat[12] = t.tx;
    matrix.mat[13] = t.ty;
    matrix.mat[14] = m_fVertexZ;
    matrix.mat[15] = 1.0f;
    mtGLMultMatrix(&matrix);

    // The camera pivots about the anchor point and is skipped while a grid is active; a zero
    // anchor saves the two translations.
    if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
        const float ax = m_obAnchorPointInPoints.x;
        const float ay = m_obAnchorPointInPoints.y;
        if (ax == 0.0f && ay == 0.0f) {
            m_pCamera->applyViewMatrix();
        } else {
            mtGLTranslatef(ax, ay, 0.0f);
            m_pCamera->applyViewMatrix();
            mtGLTranslatef(-ax, -ay, 0.0f);
        }
    }
}

// Recursing before transforming applies the root's transform first and the parent's last.
void GXNode::transformAncestors()
{
    if (m_pParent) {
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

// The content rectangle mapped into the parent's space, as the box around the transformed corners.
GXRect GXNode::getBoundingBox()
{
    const GXRect rect(0.0f, 0.0f, m_obContentSize.width, m_obContentSize.height);
    return GXRectApplyAffineTransform(rect, getNodeToParentTransform());
}

// Actions are stopped on the old manager before switching; otherwise they would keep running
// there.
void GXNode::setActionManager(GXActionManager* actionManager)
{
    if (actionManager == m_pActionManager) {
        return;
    }
    stopAllActions();
    GX_SAFE_RETAIN(actionManager);
    GX_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

GXActionManager* GXNode::getActionManager()
{
    return m_pActionManager;
}

// Selectors are unscheduled from the old scheduler before switching, for the same reason.
void GXNode::setScheduler(GXScheduler* scheduler)
{
    if (scheduler == m_pScheduler) {
        return;
    }
    unscheduleAllSelectors();
    GX_SAFE_RETAIN(scheduler);
    GX_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

GXScheduler* GXNode::getScheduler()
{
    return m_pScheduler;
}

void GXNode::updateTransform()
{
    // Runs for every batched sprite every frame, most of them without
    // children: the array is read directly rather than through the virtual count.
    if (!m_pChildren) {
        return;
    }
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        static_cast<GXNode*>(m_pChildren->objectAtIndex(i))->updateTransform();
    }
}

// Positive degrees turn clockwise: at 90 on both axes, cx is 0 and sx is -1, giving a = 0, b = -1,
// c = 1, d = 0 at scale 1. The anchor offset is folded into the translation so that the anchor
// lands on the position. With no rotation, scale 2, anchor (50, 25) and position (100, 100), x is
// 100 - 50·2 = 0 and y is 100 - 25·2 = 50.
void GXNode::rebuildNodeToParentTransform()
{
    // The sine and cosine come first: the fields are read after the call,
    // rather than held across it.
    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
        // sin(-a) is -sin(a) exactly, so one sine and one cosine serve an
        // axis; and a plain rotation (both axes equal, the common case of a
        // spinning node) needs only one pair.
        const float radiansX = m_fRotationX * kDegreesToRadians;
        cx = std::cos(radiansX);
        sx = -std::sin(radiansX);
        if (m_fRotationY == m_fRotationX) {
            cy = cx;
            sy = sx;
        } else {
            const float radiansY = m_fRotationY * kDegreesToRadians;
            cy = std::cos(radiansY);
            sy = -std::sin(radiansY);
        }
    }

    float x = m_obPosition.x;
    float y = m_obPosition.y;
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;
    // Adding the anchor back cancels the offset below; at scale 1 with no rotation, the node's
    // origin sits on the position.
    if (m_bIgnoreAnchorPointForPosition) {
        x += ax;
        y += ay;
    }

    const bool needsSkewMatrix = m_fSkewX != 0.0f || m_fSkewY != 0.0f;
    const bool anchorIsZero = m_obAnchorPointInPoints.equals(GXPointZero);
    if (!needsSkewMatrix && !anchorIsZero) {
        x += sx * ay * m_fScaleY - cy * ax * m_fScaleX;
        y += -sy * ax * m_fScaleX - cx * ay * m_fScaleY;
    }

    m_sTransform = GXAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);

    // The skew fold cannot use the closed-form offset above, so the anchor is subtracted by
    // translating in node space after the skew.
    if (needsSkewMatrix) {
        const GXAffineTransform skew = GXAffineTransformMake(1.0f, tanf(m_fSkewY * kDegreesToRadians),
                                                             tanf(m_fSkewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
        m_sTransform = GXAffineTransformConcat(skew, m_sTransform);
        if (!anchorIsZero) {
            m_sTransform = GXAffineTransformTranslate(m_sTransform, -ax, -ay);
        }
    }

    if (m_bAdditionalTransformDirty) {
        m_sTransform = GXAffineTransformConcat(m_sTransform, m_sAdditionalTransform);
        m_bAdditionalTransformDirty = false;
    }
    m_bTransformDirty = false;
}

// The inverse is cached under its own flag, separate from the forward transform.
GXAffineTransform GXNode::getParentToNodeTransform()
{
    if (m_bInverseDirty) {
        m_sInverse = GXAffineTransformInvert(getNodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

// The node's transform is concatenated with each ancestor's up to the root, so a point maps node,
// parent, and so on to the world. Nothing is cached.
GXAffineTransform GXNode::getNodeToWorldTransform()
{
    GXAffineTransform t = getNodeToParentTransform();
    for (GXNode* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->getParent()) {
        t = GXAffineTransformConcat(t, ancestor->getNodeToParentTransform());
    }
    return t;
}

// Inverted afresh on every call.
GXAffineTransform GXNode::getWorldToNodeTransform()
{
    return GXAffineTransformInvert(getNodeToWorldTransform());
}

void GXNode::setAdditionalTransform(const GXAffineTransform& additionalTransform)
{
    m_sAdditionalTransform = additionalTransform;
    m_bTransformDirty = true;
    m_bInverseDirty = true;
    m_bAdditionalTransformDirty = true;
}

GXPoint GXNode::convertToNodeSpace(const GXPoint& worldPoint)
{
    return GXPointApplyAffineTransform(worldPoint, getWorldToNodeTransform());
}

GXPoint GXNode::convertToWorldSpace(const GXPoint& nodePoint)
{
    return GXPointApplyAffineTransform(nodePoint, getNodeToWorldTransform());
}

// Takes the point relative to the anchor: (0, 0) yields the anchor's world position.
GXPoint GXNode::convertToWorldSpaceAR(const GXPoint& nodePoint)
{
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

bool GXNode::addComponent(GXComponent* pComponent)
{
    return m_pComponentContainer->add(pComponent);
}

bool GXNode::removeComponent(const char* pName)
{
    return m_pComponentContainer->remove(pName);
}

bool GXNode::removeComponent(GXComponent* pComponent)
{
    return m_pComponentContainer->remove(pComponent);
}

void GXNode::removeAllComponents()
{
    m_pComponentContainer->removeAll();
}

// The script update runs before the components; an empty container is skipped.
void GXNode::update(float dt)
{
    if (m_nUpdateScriptHandler) {
        scriptEngine()->executeSchedule(m_nUpdateScriptHandler, dt, this);
    }
    if (!m_pComponentContainer->isEmpty()) {
        m_pComponentContainer->visit(dt);
    }
}

GXAction* GXNode::runAction(GXAction* action)
{
    GXAssert(action != nullptr, "Argument must be non-nil");
    // Actions added to a node that is not running start paused and resume in onStartRunning.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void GXNode::stopAllActions()
{
    m_pActionManager->removeAllActionsFromTarget(this);
}

void GXNode::stopAction(GXAction* action)
{
    m_pActionManager->removeAction(action);
}

unsigned int GXNode::numberOfRunningActions()
{
    return m_pActionManager->numberOfRunningActionsInTarget(this);
}

void GXNode::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void GXNode::scheduleUpdateWithPriority(int priority)
{
    // The same rule holds for timers: paused until the node runs.
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void GXNode::unscheduleUpdate()
{
    m_pScheduler->unscheduleUpdateForTarget(this);
    if (m_nUpdateScriptHandler) {
        scriptEngine()->removeScriptHandler(m_nUpdateScriptHandler);
        m_nUpdateScriptHandler = 0;
    }
}

void GXNode::schedule(GXScheduleSelector selector, float interval, unsigned int repeat, float delay)
{
    GXAssert(selector != nullptr, "Argument must be non-nil");
    GXAssert(interval >= 0.0f, "Argument must be positive");
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void GXNode::schedule(GXScheduleSelector selector, float interval)
{
    schedule(selector, interval, kGXRepeatForever, 0.0f);
}

void GXNode::scheduleOnce(GXScheduleSelector selector, float delay)
{
    // Zero interval and zero repeat, after the given delay.
    schedule(selector, 0.0f, 0, delay);
}

void GXNode::unschedule(GXScheduleSelector selector)
{
    // A null selector is ignored rather than passed on.
    if (selector == nullptr) {
        return;
    }
    m_pScheduler->unscheduleSelector(selector, this);
}

void GXNode::unscheduleAllSelectors()
{
    m_pScheduler->unscheduleAllForTarget(this);
}

void GXNode::pauseSchedulerAndActions()
{
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

void GXNode::resumeSchedulerAndActions()
{
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

}  // namespace gx
