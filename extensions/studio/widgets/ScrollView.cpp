/*
 * Scrolls a clipped window over one ScrollInnerContainer, which holds every child added through
 * the view, by changing that container's position. Presses, moves and releases come from the
 * view's own touches or from children through interceptChildTouch. Each move calls scrollChildren,
 * which trims the step so the content's edges stop at the window's edges, or up to a third of the
 * window inward when bounce is on. On release, endSlide starts either a bounce back or a
 * decelerating inertia scroll. update advances both each frame once onStartRunning has scheduled
 * it, and edge events go to the listener set by addEventListenerScrollView.
 */
#include "extensions/studio/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/gxCreate.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/ScrollInnerContainer.h"

namespace gx::ui {

namespace {

// Inertia never starts faster than this, in points per second.
constexpr float kAutoScrollMaxSpeed = 1000.0f;
// Deceleration of inertia, in points per second squared.
constexpr float kAutoScrollAcceleration = -1000.0f;
// A press no longer than a frame is a tap: it gives no inertia.
constexpr float kInertiaMinSlideTime = 0.016f;
// Every bounce takes this long, however far the edge strayed.
constexpr float kBounceTime = 0.2f;
// The inner container's own tag and z order under the view.
constexpr int kInnerContainerTag = 1;
constexpr int kInnerContainerZOrder = 1;

// Unit steps for one-axis inertia. Positive y points up, as the boundaries show: the top boundary
// is the height and the bottom one is 0.
const GXPoint kScrollUp(0.0f, 1.0f);
const GXPoint kScrollDown(0.0f, -1.0f);
const GXPoint kScrollLeft(-1.0f, 0.0f);
const GXPoint kScrollRight(1.0f, 0.0f);

// Lets ObjectFactory build a ScrollView from the type name "ScrollView" by way of the static
// registration below.
GXObject* createScrollView()
{
    return ScrollView::create();
}

const extension::ObjectFactory::TInfo s_scrollViewRegistration("ScrollView", createScrollView);

}  // namespace

// m_pInnerContainer stays null until initRenderer runs. The defaults are vertical scrolling,
// bounce off, inertia on, and a 5-point jitter allowance before a child loses its press.
ScrollView::ScrollView()
    : m_pInnerContainer(nullptr),
      m_eDirection(kScrollViewDirVertical),
      m_fTopBoundary(0.0f),
      m_fBottomBoundary(0.0f),
      m_fLeftBoundary(0.0f),
      m_fRightBoundary(0.0f),
      m_fBounceTopBoundary(0.0f),
      m_fBounceBottomBoundary(0.0f),
      m_fBounceLeftBoundary(0.0f),
      m_fBounceRightBoundary(0.0f),
      m_bAutoScroll(false),
      m_fAutoScrollAddUpTime(0.0f),
      m_fAutoScrollOriginalSpeed(0.0f),
      m_fAutoScrollAcceleration(kAutoScrollAcceleration),
      m_bIsAutoScrollSpeedAttenuated(false),
      m_bNeedCheckAutoScrollDestination(false),
      m_bPressed(false),
      m_fSlidTime(0.0f),
      m_fChildFocusCancelOffset(5.0f),
      m_bLeftBounceNeeded(false),
      m_bTopBounceNeeded(false),
      m_bRightBounceNeeded(false),
      m_bBottomBounceNeeded(false),
      m_bBounceEnabled(false),
      m_bBouncing(false),
      m_fBounceOriginalSpeed(0.0f),
      m_bInertiaScrollEnabled(true),
      m_pScrollViewEventListener(nullptr),
      m_pfnScrollViewEventSelector(nullptr)
{
}

// Only forgets the listener and its selector; nothing is released here.
ScrollView::~ScrollView()
{
    m_pScrollViewEventListener = nullptr;
    m_pfnScrollViewEventSelector = nullptr;
}

ScrollView* ScrollView::create()
{
    return gxCreate<ScrollView>([](ScrollView* view) { return view->init(); });
}

// Auto scroll runs before bounce, so a bounce that advanceAutoScroll starts when it stops already
// moves in the same frame. Slide time grows only while a press is held.
void ScrollView::update(float dt)
{
    if (m_bAutoScroll) {
        advanceAutoScroll(dt);
    }
    if (m_bBouncing) {
        advanceBounce(dt);
    }
    accumulateSlideTime(dt);
}

bool ScrollView::init()
{
    if (!Layout::init()) {
        return false;
    }
    setTouchEnabled(true);
    setClippingEnabled(true);
    m_pInnerContainer->setTouchEnabled(false);
    return true;
}

// Every child goes into the inner container so it moves with the scrolling. Only initRenderer uses
// Layout::addChild directly, for the container itself.
void ScrollView::addChild(GXNode* child)
{
    addChild(child, child->getZOrder(), child->getTag());
}

void ScrollView::addChild(GXNode* child, int zOrder)
{
    addChild(child, zOrder, child->getTag());
}

void ScrollView::addChild(GXNode* child, int zOrder, int tag)
{
    m_pInnerContainer->addChild(child, zOrder, tag);
}

// Lookups, counts and removals below are forwarded the same way, so they see the inner container's
// children and never the container itself.
GXNode* ScrollView::getChildByTag(int tag)
{
    return m_pInnerContainer->getChildByTag(tag);
}

GXArray* ScrollView::getChildren()
{
    return m_pInnerContainer->getChildren();
}

unsigned int ScrollView::getChildrenCount() const
{
    return m_pInnerContainer->getChildrenCount();
}

void ScrollView::removeChild(GXNode* child)
{
    removeChild(child, true);
}

void ScrollView::removeChild(GXNode* child, bool cleanup)
{
    m_pInnerContainer->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    m_pInnerContainer->removeAllChildrenWithCleanup(cleanup);
}

// Without the scheduled update, auto scroll, bounce and slide timing would never advance.
void ScrollView::onStartRunning()
{
    Layout::onStartRunning();
    scheduleUpdate();
}

Widget* ScrollView::getChildByName(const char* name)
{
    return m_pInnerContainer->getChildByName(name);
}

// Plain nodes are also kept in the inner container, so they scroll with the widgets.
void ScrollView::addNode(GXNode* node)
{
    addNode(node, node->getZOrder(), node->getTag());
}

void ScrollView::addNode(GXNode* node, int zOrder)
{
    addNode(node, zOrder, node->getTag());
}

void ScrollView::addNode(GXNode* node, int zOrder, int tag)
{
    m_pInnerContainer->addNode(node, zOrder, tag);
}

GXNode* ScrollView::getNodeByTag(int tag)
{
    return m_pInnerContainer->getNodeByTag(tag);
}

GXArray* ScrollView::getNodes()
{
    return m_pInnerContainer->getNodes();
}

void ScrollView::removeNode(GXNode* node)
{
    m_pInnerContainer->removeNode(node);
}

void ScrollView::removeNodeByTag(int tag)
{
    m_pInnerContainer->removeNodeByTag(tag);
}

void ScrollView::removeAllNodes()
{
    m_pInnerContainer->removeAllNodes();
}

// A drag that starts on a child still scrolls the view, because the child reports its touch here.
void ScrollView::handleChildTouchEvent(int eventType, Widget* sender, const GXPoint& touchPoint)
{
    interceptChildTouch(eventType, sender, touchPoint);
}

// The press is recorded only when the hit test succeeded; the return value is whatever Widget
// decided.
bool ScrollView::onTouchBegan(GXTouch* touch, GXEvent* event)
{
    const bool taken = Widget::onTouchBegan(touch, event);
    if (m_bHit) {
        handlePress(m_obTouchStartPos);
    }
    return taken;
}

void ScrollView::onTouchMoved(GXTouch* touch, GXEvent* event)
{
    Widget::onTouchMoved(touch, event);
    handleMove(m_obTouchMovePos);
}

void ScrollView::onTouchEnded(GXTouch* touch, GXEvent* event)
{
    Widget::onTouchEnded(touch, event);
    handleRelease(m_obTouchEndPos);
}

void ScrollView::onTouchCancelled(GXTouch* touch, GXEvent* event)
{
    Widget::onTouchCancelled(touch, event);
    // A cancelled touch ends like a release, using the touch's current location, so bounce or
    // inertia still follow.
    handleRelease(touch->getLocation());
}

std::string ScrollView::getDescription() const
{
    return "ScrollView";
}

// With a height of 300, the top boundary is 300, the bounce top is 200 and the bounce bottom is
// 100; the bottom and left boundaries stay 0. The content grows to at least the window's size, so
// there is always an edge to stop at.
void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    const float width = m_obSize.width;
    const float height = m_obSize.height;
    m_fTopBoundary = height;
    m_fRightBoundary = width;
    m_fBounceTopBoundary = height - height / 3.0f;
    m_fBounceBottomBoundary = height / 3.0f;
    m_fBounceLeftBoundary = width / 3.0f;
    m_fBounceRightBoundary = width - width / 3.0f;
    const GXSize& inner = m_pInnerContainer->getSize();
    m_pInnerContainer->setSize(GXSize(std::max(width, inner.width), std::max(height, inner.height)));
    // The content's top-left corner at the window's top-left corner.
    m_pInnerContainer->setPosition(GXPoint(0.0f, height - m_pInnerContainer->getSize().height));
}

// Layout::addChild is used on purpose, because this class's own addChild would forward the
// container into itself.
void ScrollView::initRenderer()
{
    Widget::initRenderer();
    m_pInnerContainer = ScrollInnerContainer::create();
    Layout::addChild(m_pInnerContainer, kInnerContainerZOrder, kInnerContainerTag);
}

Widget* ScrollView::createEmptyCopy()
{
    return ScrollView::create();
}

// Models that are not ScrollViews are ignored completely.
void ScrollView::copyOwnProperties(Widget* model)
{
    auto* view = dynamic_cast<ScrollView*>(model);
    if (!view) {
        return;
    }
    Layout::copyOwnProperties(model);
    // Layout's copy passes on the type it keeps itself, which a scroll view
    // never uses: the placement lives in the inner container.
    setLayoutType(view->getLayoutType());
    setInnerContainerSize(view->getInnerContainerSize());
    setDirection(view->m_eDirection);
    setBounceEnabled(view->m_bBounceEnabled);
    setInertiaScrollEnabled(view->m_bInertiaScrollEnabled);
}

// The model's getChildren returns its inner container's children, and addChild puts each clone
// into this view's container.
void ScrollView::cloneChildrenFrom(Widget* model)
{
    // The model's children are those of its inner container.
    for (GXObject* child : *model->getChildren()) {
        addChild(static_cast<Widget*>(child)->clone());
    }
}

void ScrollView::setLayoutType(int type)
{
    m_pInnerContainer->setLayoutType(type);
}

int ScrollView::getLayoutType()
{
    return m_pInnerContainer->getLayoutType();
}

// The view places nothing itself. Children are placed by the inner container, whose layout type
// setLayoutType sets, so only the dirty flag is cleared here.
void ScrollView::doLayout()
{
    m_bDoLayoutDirty = false;
}

// The value is not checked; an unknown direction makes scrollChildren and handleMove move nothing.
void ScrollView::setDirection(int direction)
{
    m_eDirection = direction;
}

// Sends Scrolling on every call, even if the step is then trimmed to zero. Example: vertical,
// bounce off, window height 300, content top at 300, bottom at -600, dy = -50. The bottom test
// passes, but the top test finds 300 - 50 <= 300, so dy becomes 0, ScrollToTop is sent and false
// is returned. With bounce on, the top may instead sink to 200 before stopping.
bool ScrollView::scrollChildren(float dx, float dy)
{
    sendScrollEvent(kScrollViewEventScrolling);
    bool unhindered = true;
    const float top = m_bBounceEnabled ? m_fBounceTopBoundary : m_fTopBoundary;
    const float bottom = m_bBounceEnabled ? m_fBounceBottomBoundary : m_fBottomBoundary;
    const float left = m_bBounceEnabled ? m_fBounceLeftBoundary : m_fLeftBoundary;
    const float right = m_bBounceEnabled ? m_fBounceRightBoundary : m_fRightBoundary;
    ScrollInnerContainer* inner = m_pInnerContainer;
    // Each test shortens the move so the edge stops on its boundary.
    auto stopBottom = [&]() {
        if (inner->getBottomEdgeInParent() + dy >= bottom) {
            dy = bottom - inner->getBottomEdgeInParent();
            sendScrollEvent(kScrollViewEventScrollToBottom);
            unhindered = false;
        }
    };
    auto stopTop = [&]() {
        if (inner->getTopEdgeInParent() + dy <= top) {
            dy = top - inner->getTopEdgeInParent();
            sendScrollEvent(kScrollViewEventScrollToTop);
            unhindered = false;
        }
    };
    auto stopRight = [&]() {
        if (inner->getRightEdgeInParent() + dx <= right) {
            dx = right - inner->getRightEdgeInParent();
            sendScrollEvent(kScrollViewEventScrollToRight);
            unhindered = false;
        }
    };
    auto stopLeft = [&]() {
        if (inner->getLeftEdgeInParent() + dx >= left) {
            dx = left - inner->getLeftEdgeInParent();
            sendScrollEvent(kScrollViewEventScrollToLeft);
            unhindered = false;
        }
    };
    switch (m_eDirection) {
    case kScrollViewDirVertical:
        stopBottom();
        stopTop();
        moveInnerContainer(0.0f, dy);
        break;
    case kScrollViewDirHorizontal:
        stopRight();
        stopLeft();
        moveInnerContainer(dx, 0.0f);
        break;
    // In both directions at once, only the edge facing the move is tested on each axis.
    case kScrollViewDirBoth:
        if (dx > 0.0f) {
            stopLeft();
        } else if (dx < 0.0f) {
            stopRight();
        }
        if (dy > 0.0f) {
            stopBottom();
        } else if (dy < 0.0f) {
            stopTop();
        }
        moveInnerContainer(dx, dy);
        break;
    default:
        break;
    }
    return unhindered;
}

// A bounce takes priority over inertia, and a press of one frame or less counts as a tap, not a
// flick. Example: a horizontal drag from x 100 to 400 over 0.25 s gives 1200 points per second,
// capped to 1000, heading right.
void ScrollView::endSlide()
{
    if (startBounceIfNeeded()) {
        return;
    }
    if (!m_bInertiaScrollEnabled || m_fSlidTime <= kInertiaMinSlideTime) {
        return;
    }
    float distance = 0.0f;
    GXPoint direction(0.0f, 0.0f);
    switch (m_eDirection) {
    case kScrollViewDirBoth: {
        const GXPoint drag = m_obTouchEndedPoint - m_obTouchBeganPoint;
        distance = drag.getLength();
        direction = drag.normalize();
        break;
    }
    case kScrollViewDirHorizontal:
        distance = m_obTouchEndedPoint.x - m_obTouchBeganPoint.x;
        direction = distance >= 0.0f ? kScrollRight : kScrollLeft;
        break;
    case kScrollViewDirVertical:
        distance = m_obTouchEndedPoint.y - m_obTouchBeganPoint.y;
        direction = distance >= 0.0f ? kScrollUp : kScrollDown;
        break;
    default:
        break;
    }
    // The average speed of the whole drag, not of its last move.
    const float speed = std::min(std::fabs(distance) / m_fSlidTime, kAutoScrollMaxSpeed);
    startAutoScroll(direction, speed, true, kAutoScrollAcceleration);
    m_fSlidTime = 0.0f;
}

// The moving point starts at the press point, so the first move is measured from it. Pressing also
// stops any auto scroll or bounce.
void ScrollView::handlePress(const GXPoint& touchPoint)
{
    m_obTouchBeganPoint = convertToNodeSpace(touchPoint);
    m_obTouchMovingPoint = m_obTouchBeganPoint;
    startSlideRecord();
    m_bPressed = true;
}

// Each call scrolls only by the distance since the previous move: points at y 100 then 130 scroll
// the content 30 up.
void ScrollView::handleMove(const GXPoint& touchPoint)
{
    m_obTouchMovedPoint = convertToNodeSpace(touchPoint);
    const GXPoint delta = m_obTouchMovedPoint - m_obTouchMovingPoint;
    m_obTouchMovingPoint = m_obTouchMovedPoint;
    switch (m_eDirection) {
    case kScrollViewDirVertical:
        scrollChildren(0.0f, delta.y);
        break;
    case kScrollViewDirHorizontal:
        scrollChildren(delta.x, 0.0f);
        break;
    case kScrollViewDirBoth:
        scrollChildren(delta.x, delta.y);
        break;
    default:
        break;
    }
}

// endSlide must run while m_bPressed is still set, because it reads the slide time that
// accumulates only while pressed.
void ScrollView::handleRelease(const GXPoint& touchPoint)
{
    m_obTouchEndedPoint = convertToNodeSpace(touchPoint);
    endSlide();
    m_bPressed = false;
}

// Moves within the jitter allowance leave m_obTouchMovingPoint untouched. So the first move past
// the allowance scrolls the whole distance since the press, and none of the drag is lost.
void ScrollView::interceptChildTouch(int eventType, Widget* sender, const GXPoint& touchPoint)
{
    switch (eventType) {
    case kTouchEventBegan:
        handlePress(touchPoint);
        break;
    case kTouchEventMoved:
        // A small jitter neither scrolls nor takes the press from the child.
        if (sender->getTouchBeganPoint().getDistance(touchPoint) > m_fChildFocusCancelOffset) {
            sender->setFocused(false);
            handleMove(touchPoint);
        }
        break;
    case kTouchEventEnded:
    case kTouchEventCancelled:
        handleRelease(touchPoint);
        break;
    default:
        break;
    }
}

// Example, with the anchor at zero: the window is 300 tall and the content is 900 tall at y -600.
// The new height is 1200, which lifts the top to 600; scrollChildren(0, -300) then brings it back
// to 300. The checks after the switch pull any edge that now lies inside the window back to the
// window's edge. For instance, x = anchor.x * width puts the left edge at 0 whatever the anchor.
void ScrollView::setInnerContainerSize(const GXSize& size)
{
    const float width = m_obSize.width;
    const float height = m_obSize.height;
    const GXSize old = m_pInnerContainer->getSize();
    const GXSize fitted(size.width >= width ? size.width : width, size.height >= height ? size.height : height);
    m_pInnerContainer->setSize(fitted);
    // The part in view stays in view: a vertical content keeps its top edge.
    const bool rightEdgeIn = m_pInnerContainer->getRightEdgeInParent() <= width;
    switch (m_eDirection) {
    case kScrollViewDirVertical:
        scrollChildren(0.0f, old.height - fitted.height);
        break;
    case kScrollViewDirHorizontal:
        if (rightEdgeIn) {
            scrollChildren(old.width - fitted.width, 0.0f);
        }
        break;
    case kScrollViewDirBoth:
        scrollChildren(rightEdgeIn ? old.width - fitted.width : 0.0f, old.height - fitted.height);
        break;
    default:
        break;
    }
    const GXPoint anchor = m_pInnerContainer->getAnchorPoint();
    if (m_pInnerContainer->getLeftEdgeInParent() > 0.0f) {
        m_pInnerContainer->setPosition(GXPoint(anchor.x * fitted.width, m_pInnerContainer->getPosition().y));
    }
    if (m_pInnerContainer->getRightEdgeInParent() < width) {
        m_pInnerContainer->setPosition(
            GXPoint(width - (1.0f - anchor.x) * fitted.width, m_pInnerContainer->getPosition().y));
    }
    if (m_pInnerContainer->getPosition().y > 0.0f) {
        m_pInnerContainer->setPosition(GXPoint(m_pInnerContainer->getPosition().x, anchor.y * fitted.height));
    }
    if (m_pInnerContainer->getTopEdgeInParent() < height) {
        m_pInnerContainer->setPosition(
            GXPoint(m_pInnerContainer->getPosition().x, height - (1.0f - anchor.y) * fitted.height));
    }
}

const GXSize& ScrollView::getInnerContainerSize() const
{
    return m_pInnerContainer->getSize();
}

// percent runs from 0 to 100 over the part wider than the window. With content 900 wide in a
// window 300 wide, the travel is 600, so 50 gives x -300. y is kept.
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated)
{
    const float travel = m_pInnerContainer->getSize().width - m_obSize.width;
    startAutoScrollToDestination(GXPoint(-(percent * travel) / 100.0f, m_pInnerContainer->getPosition().y), time,
                                 attenuated);
}

void ScrollView::jumpToLeft()
{
    jumpToDestination(GXPoint(0.0f, m_pInnerContainer->getPosition().y));
}

// If either the target or the selector is null, sendScrollEvent sends nothing.
void ScrollView::addEventListenerScrollView(GXObject* target, ScrollViewEventSelector selector)
{
    m_pScrollViewEventListener = target;
    m_pfnScrollViewEventSelector = selector;
}

// The new position is kept in m_obMoveChildPoint as well as applied.
void ScrollView::moveInnerContainer(float dx, float dy)
{
    m_obMoveChildPoint = m_pInnerContainer->getPosition() + GXPoint(dx, dy);
    m_pInnerContainer->setPosition(m_obMoveChildPoint);
}

// There are three modes: a decelerating flick, a constant speed that stops at a destination, and a
// constant speed that stops only at an edge. Example of the first, with speed 1000 and
// acceleration -1000: the frame from 0.5 s to 0.6 s moves at the 0.55 s speed of 450, which is 45
// points. The flick ends at 1 s, or earlier at an edge. When the scroll stops, a bounce starts if
// an edge strayed.
void ScrollView::advanceAutoScroll(float dt)
{
    const float previous = m_fAutoScrollAddUpTime;
    m_fAutoScrollAddUpTime += dt;
    bool carryOn = true;
    if (m_bIsAutoScrollSpeedAttenuated) {
        if (m_fAutoScrollOriginalSpeed + m_fAutoScrollAcceleration * m_fAutoScrollAddUpTime <= 0.0f) {
            carryOn = false;
        } else {
            // The exact distance of uniformly decelerated motion over the frame.
            const float distance =
                (m_fAutoScrollOriginalSpeed + m_fAutoScrollAcceleration * (previous * 2.0f + dt) * 0.5f) * dt;
            const GXPoint offset = m_obAutoScrollDir * distance;
            carryOn = scrollChildren(offset.x, offset.y);
        }
    } else if (m_bNeedCheckAutoScrollDestination) {
        GXPoint offset = m_obAutoScrollDir * (dt * m_fAutoScrollOriginalSpeed);
        const bool ahead = clampToDestination(offset.x, offset.y);
        const bool unhindered = scrollChildren(offset.x, offset.y);
        carryOn = ahead && unhindered;
    } else {
        const GXPoint offset = m_obAutoScrollDir * (dt * m_fAutoScrollOriginalSpeed);
        carryOn = scrollChildren(offset.x, offset.y);
    }
    if (!carryOn) {
        stopAutoScroll();
        startBounceIfNeeded();
    }
}

// Direction, acceleration and the destination flag are left as they are; the next start sets them
// again.
void ScrollView::stopAutoScroll()
{
    m_bAutoScroll = false;
    m_fAutoScrollOriginalSpeed = 0.0f;
    m_fAutoScrollAddUpTime = 0.0f;
}

// Restarts the clock at zero, so the deceleration counts from this call.
void ScrollView::startAutoScroll(const GXPoint& direction, float speed, bool attenuated, float acceleration)
{
    stopAutoScroll();
    m_obAutoScrollDir = direction;
    m_bIsAutoScrollSpeedAttenuated = attenuated;
    m_fAutoScrollOriginalSpeed = speed;
    m_fAutoScrollAcceleration = acceleration;
    m_bAutoScroll = true;
}

// The flag is cleared first, so a decelerating call also cancels an earlier destination check. A
// time of zero or less sets the position directly, with no boundary check and no events. When
// decelerating, a distance of 300 in 1 s gives a start speed of 600 and an acceleration of -600.
// The speed then reaches zero at 1 s, after 600 - 300 = 300 points.
void ScrollView::startAutoScrollToDestination(const GXPoint& destination, float time, bool attenuated)
{
    m_bNeedCheckAutoScrollDestination = false;
    m_obAutoScrollDestination = destination;
    // No time to travel in: arrive at once, rather than at an infinite speed.
    if (time <= 0.0f) {
        stopAutoScroll();
        m_pInnerContainer->setPosition(destination);
        return;
    }
    const GXPoint travel = destination - m_pInnerContainer->getPosition();
    const GXPoint direction = travel.normalize();
    const float distance = travel.getLength();
    float acceleration = m_fAutoScrollAcceleration;
    float speed = 0.0f;
    if (attenuated) {
        // Arrives with speed 0 after exactly the given time.
        acceleration = -(2.0f * distance) / (time * time);
        speed = 2.0f * distance / time;
    } else {
        m_bNeedCheckAutoScrollDestination = true;
        speed = distance / time;
    }
    startAutoScroll(direction, speed, attenuated, acceleration);
}

// Trims the step so the bottom or left edge lands exactly on the goal, and returns false once it
// gets there. Example: bottom at -100, goal -300, dy -250: -350 <= -300, so dy becomes -200. On a
// single axis, the side to compare comes from the auto scroll direction; in both directions, it
// comes from the sign of the step.
bool ScrollView::clampToDestination(float& dx, float& dy)
{
    bool ahead = true;
    const float bottom = m_pInnerContainer->getBottomEdgeInParent();
    const float left = m_pInnerContainer->getLeftEdgeInParent();
    const GXPoint& goal = m_obAutoScrollDestination;
    auto clampY = [&](bool upwards) {
        if (upwards ? bottom + dy >= goal.y : bottom + dy <= goal.y) {
            dy = goal.y - bottom;
            ahead = false;
        }
    };
    auto clampX = [&](bool rightwards) {
        if (rightwards ? left + dx >= goal.x : left + dx <= goal.x) {
            dx = goal.x - left;
            ahead = false;
        }
    };
    switch (m_eDirection) {
    case kScrollViewDirVertical:
        clampY(m_obAutoScrollDir.y > 0.0f);
        break;
    case kScrollViewDirHorizontal:
        clampX(m_obAutoScrollDir.x > 0.0f);
        break;
    case kScrollViewDirBoth:
        if (dx != 0.0f) {
            clampX(dx > 0.0f);
        }
        if (dy != 0.0f) {
            clampY(dy > 0.0f);
        }
        break;
    default:
        break;
    }
    return ahead;
}

// Only non-positive values on a scrolling axis are limited, so the content cannot pass its far
// end. With a window of 300 and content of 900, x -800 becomes -600. The position is set at once,
// without events.
void ScrollView::jumpToDestination(const GXPoint& destination)
{
    float x = destination.x;
    float y = destination.y;
    const GXSize& inner = m_pInnerContainer->getSize();
    if ((m_eDirection == kScrollViewDirHorizontal || m_eDirection == kScrollViewDirBoth) && x <= 0.0f) {
        x = std::max(x, m_obSize.width - inner.width);
    }
    if ((m_eDirection == kScrollViewDirVertical || m_eDirection == kScrollViewDirBoth) && y <= 0.0f) {
        y = std::max(y, m_obSize.height - inner.height);
    }
    m_pInnerContainer->setPosition(GXPoint(x, y));
}

// Returns false when bounce is off or no edge lies inside the window. Otherwise it heads back at a
// speed that covers the gap in 0.2 s. Example: with the top edge at 250 in a window 300 tall, back
// is (0, 50) at 250 points per second. Corners are tested first, so a stray corner returns
// diagonally.
bool ScrollView::startBounceIfNeeded()
{
    if (!m_bBounceEnabled) {
        return false;
    }
    markBounceEdges();
    const float width = m_obSize.width;
    const float height = m_obSize.height;
    ScrollInnerContainer* inner = m_pInnerContainer;
    const float left = inner->getLeftEdgeInParent();
    const float right = inner->getRightEdgeInParent();
    const float top = inner->getTopEdgeInParent();
    const float bottom = inner->getBottomEdgeInParent();
    // From the stray corner or edge to the window's matching one.
    GXPoint back;
    if (m_bTopBounceNeeded && m_bLeftBounceNeeded) {
        back = GXPoint(0.0f, height) - GXPoint(left, top);
    } else if (m_bTopBounceNeeded && m_bRightBounceNeeded) {
        back = GXPoint(width, height) - GXPoint(right, top);
    } else if (m_bBottomBounceNeeded && m_bLeftBounceNeeded) {
        back = GXPoint(0.0f, 0.0f) - GXPoint(left, bottom);
    } else if (m_bBottomBounceNeeded && m_bRightBounceNeeded) {
        back = GXPoint(width, 0.0f) - GXPoint(right, bottom);
    } else if (m_bTopBounceNeeded) {
        back = GXPoint(0.0f, height - top);
    } else if (m_bBottomBounceNeeded) {
        back = GXPoint(0.0f, -bottom);
    } else if (m_bLeftBounceNeeded) {
        back = GXPoint(-left, 0.0f);
    } else if (m_bRightBounceNeeded) {
        back = GXPoint(width - right, 0.0f);
    } else {
        return false;
    }
    startBounce(back.normalize(), back.getLength() / kBounceTime);
    return true;
}

// Uses the plain boundaries, not the bounce ones. An edge counts as stray when it lies inside the
// window, such as a bottom edge above 0, and each stray edge also sends its event.
void ScrollView::markBounceEdges()
{
    ScrollInnerContainer* inner = m_pInnerContainer;
    m_bBottomBounceNeeded = inner->getBottomEdgeInParent() > m_fBottomBoundary;
    if (m_bBottomBounceNeeded) {
        sendScrollEvent(kScrollViewEventScrollToBottom);
    }
    m_bTopBounceNeeded = inner->getTopEdgeInParent() < m_fTopBoundary;
    if (m_bTopBounceNeeded) {
        sendScrollEvent(kScrollViewEventScrollToTop);
    }
    m_bRightBounceNeeded = inner->getRightEdgeInParent() < m_fRightBoundary;
    if (m_bRightBounceNeeded) {
        sendScrollEvent(kScrollViewEventScrollToRight);
    }
    m_bLeftBounceNeeded = inner->getLeftEdgeInParent() > m_fLeftBoundary;
    if (m_bLeftBounceNeeded) {
        sendScrollEvent(kScrollViewEventScrollToLeft);
    }
}

void ScrollView::startBounce(const GXPoint& direction, float speed)
{
    m_obBounceDir = direction;
    m_fBounceOriginalSpeed = speed;
    m_bBouncing = true;
}

// Moves at a constant speed until bounceMove reports that an edge has reached its boundary.
void ScrollView::advanceBounce(float dt)
{
    if (m_fBounceOriginalSpeed <= 0.0f) {
        stopBounce();
    }
    const GXPoint offset = m_obBounceDir * (dt * m_fBounceOriginalSpeed);
    if (!bounceMove(offset.x, offset.y)) {
        stopBounce();
    }
}

// Only the edge facing the move is tested on each axis, against the plain boundaries, so the last
// frame lands it exactly. Example: top at 290 of 300 with dy 50 gives dy 10, sends BounceTop and
// returns false. A zero step moves nothing and returns true.
bool ScrollView::bounceMove(float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f) {
        return true;
    }
    bool unhindered = true;
    ScrollInnerContainer* inner = m_pInnerContainer;
    if (dx > 0.0f) {
        if (inner->getRightEdgeInParent() + dx >= m_fRightBoundary) {
            dx = m_fRightBoundary - inner->getRightEdgeInParent();
            sendScrollEvent(kScrollViewEventBounceRight);
            unhindered = false;
        }
    } else if (dx < 0.0f) {
        if (inner->getLeftEdgeInParent() + dx <= m_fLeftBoundary) {
            dx = m_fLeftBoundary - inner->getLeftEdgeInParent();
            sendScrollEvent(kScrollViewEventBounceLeft);
            unhindered = false;
        }
    }
    if (dy > 0.0f) {
        if (inner->getTopEdgeInParent() + dy >= m_fTopBoundary) {
            dy = m_fTopBoundary - inner->getTopEdgeInParent();
            sendScrollEvent(kScrollViewEventBounceTop);
            unhindered = false;
        }
    } else if (dy < 0.0f) {
        if (inner->getBottomEdgeInParent() + dy <= m_fBottomBoundary) {
            dy = m_fBottomBoundary - inner->getBottomEdgeInParent();
            sendScrollEvent(kScrollViewEventBounceBottom);
            unhindered = false;
        }
    }
    moveInnerContainer(dx, dy);
    return unhindered;
}

// Clears the edge flags as well, so a later bounce starts from fresh edge tests.
void ScrollView::stopBounce()
{
    m_bBouncing = false;
    m_fBounceOriginalSpeed = 0.0f;
    m_bLeftBounceNeeded = false;
    m_bTopBounceNeeded = false;
    m_bRightBounceNeeded = false;
    m_bBottomBounceNeeded = false;
}

// Resetting the time here means each drag's inertia speed is measured from its own press.
void ScrollView::startSlideRecord()
{
    // A press stops a moving content at once.
    if (m_bAutoScroll) {
        stopAutoScroll();
    }
    if (m_bBouncing) {
        stopBounce();
    }
    m_fSlidTime = 0.0f;
}

void ScrollView::accumulateSlideTime(float dt)
{
    if (m_bPressed) {
        m_fSlidTime += dt;
    }
}

// The view itself is passed as the sender.
void ScrollView::sendScrollEvent(ScrollViewEventType event)
{
    if (m_pScrollViewEventListener && m_pfnScrollViewEventSelector) {
        (m_pScrollViewEventListener->*m_pfnScrollViewEventSelector)(this, event);
    }
}

}  // namespace gx::ui
