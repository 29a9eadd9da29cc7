/*
 * Registers a factory creator for "PageView" and shows its pages as a horizontal strip, each page
 * sized to the view. Page i sits at x = width·(i − current). Presses and drags, whether on the
 * view or intercepted from its children, move the strip by each drag's step. The first and last
 * pages keep it from passing the 0 and width boundaries. On release the view picks the current or
 * a neighbouring page, and scrollToPage starts a fixed-time slide that update advances every
 * frame. When the slide stops, the page-view listener is told. The layout type is fixed to
 * absolute and doLayout places nothing.
 */
#include "extensions/studio/widgets/PageView.h"

#include <cmath>

#include "engine/foundation/gxCreate.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::ui {

namespace {

// Which way the last drag went, and which way a slide moves the strip.
constexpr int kMoveLeft = 0;
constexpr int kMoveRight = 1;
// Every slide takes this long, however far it goes.
constexpr float kPageSlideTime = 0.2f;

GXObject* createPageView()
{
    return PageView::create();
}

// Built during static initialization, so the factory can create a page view by name.
const extension::ObjectFactory::TInfo s_pageViewRegistration("PageView", createPageView);

}  // namespace

PageView::PageView()
    : m_nCurPageIdx(0),
      m_pPages(nullptr),
      m_eTouchMoveDir(kMoveLeft),
      m_fTouchStartLocation(0.0f),
      m_fTouchMoveStartLocation(0.0f),
      m_pLeftChild(nullptr),
      m_pRightChild(nullptr),
      m_fLeftBoundary(0.0f),
      m_fRightBoundary(0.0f),
      m_bIsAutoScrolling(false),
      m_fAutoScrollDistance(0.0f),
      m_fAutoScrollSpeed(0.0f),
      m_nAutoScrollDir(kMoveLeft),
      m_fChildFocusCancelOffset(5.0f),
      m_pPageViewEventListener(nullptr),
      m_pfnPageViewEventSelector(nullptr)
{
}

PageView::~PageView()
{
    if (m_pPages) {
        m_pPages->removeAllObjects();
    }
    GX_SAFE_RELEASE(m_pPages);
    m_pPageViewEventListener = nullptr;
    m_pfnPageViewEventSelector = nullptr;
}

PageView* PageView::create()
{
    return gxCreate<PageView>([](PageView* view) { return view->init(); });
}

void PageView::update(float dt)
{
    if (!m_bIsAutoScrolling) {
        return;
    }
    // Example: a distance of −300 at a speed of 1500 and dt = 0.016 gives a step of 24, leaving
    // −276 after scrollPages(−24). A frame that would overshoot moves only the remainder, stops
    // and sends the turned event. The clamp in scrollPages uses the last drag direction, not
    // m_nAutoScrollDir.
    const float step = m_fAutoScrollSpeed * dt;
    float move = step;
    if (m_nAutoScrollDir == kMoveRight) {
        if (m_fAutoScrollDistance - step > 0.0f) {
            m_fAutoScrollDistance -= step;
        } else {
            move = m_fAutoScrollDistance;
            m_fAutoScrollDistance = 0.0f;
            m_bIsAutoScrolling = false;
        }
        scrollPages(move);
    } else {
        if (m_fAutoScrollDistance + step < 0.0f) {
            m_fAutoScrollDistance += step;
        } else {
            move = -m_fAutoScrollDistance;
            m_fAutoScrollDistance = 0.0f;
            m_bIsAutoScrolling = false;
        }
        scrollPages(-move);
    }
    if (!m_bIsAutoScrolling) {
        sendPageTurnedEvent();
    }
}

bool PageView::init()
{
    if (!Layout::init()) {
        return false;
    }
    m_pPages = GXArray::create();
    m_pPages->retain();
    // Clipping hides the neighbouring pages that lie outside the view's bounds.
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::removeChild(GXNode* child, bool cleanup)
{
    const bool page = m_pPages->containsObject(child);
    if (page) {
        m_pPages->removeObject(child);
    }
    Layout::removeChild(child, cleanup);
    if (page) {
        // The edge pages must not point at the removed page, and the
        // current index must stay within the strip.
        updateEdgePages();
        placePages();
    }
}

void PageView::removeAllChildrenWithCleanup(bool cleanup)
{
    m_pPages->removeAllObjects();
    Layout::removeAllChildrenWithCleanup(cleanup);
    // Clears the edge pages, and placePages resets the index to 0.
    updateEdgePages();
    placePages();
}

void PageView::onStartRunning()
{
    Layout::onStartRunning();
    // Without this, update never runs and slides never move.
    scheduleUpdate();
}

void PageView::handleChildTouchEvent(int eventType, Widget* sender, const GXPoint& touchPoint)
{
    interceptChildTouch(eventType, sender, touchPoint);
}

bool PageView::onTouchBegan(GXTouch* touch, GXEvent* event)
{
    const bool taken = Widget::onTouchBegan(touch, event);
    // m_bHit is set by the base handler when the touch falls inside the widget.
    if (m_bHit) {
        handlePress(touch->getLocation());
    }
    return taken;
}

void PageView::onTouchMoved(GXTouch* touch, GXEvent*)
{
    // The focus stays as it is while the strip is dragged.
    m_obTouchMovePos = touch->getLocation();
    handleMove(m_obTouchMovePos);
    if (Widget* parent = getWidgetParent()) {
        parent->handleChildTouchEvent(kTouchEventMoved, this, m_obTouchMovePos);
    }
    callTouchListener(kTouchEventMoved);
}

void PageView::onTouchEnded(GXTouch* touch, GXEvent* event)
{
    Widget::onTouchEnded(touch, event);
    // handleRelease does not use its point. The page is chosen from where the current page sits.
    handleRelease(m_obTouchEndPos);
}

void PageView::onTouchCancelled(GXTouch* touch, GXEvent* event)
{
    Widget::onTouchCancelled(touch, event);
    handleRelease(touch->getLocation());
}

std::string PageView::getDescription() const
{
    return "PageView";
}

void PageView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Drags clamp the last page's right edge to this value and the first page's left edge to 0.
    m_fRightBoundary = m_obSize.width;
    // Layout's init sizes the view before the page list exists.
    if (!m_pPages) {
        return;
    }
    for (GXObject* page : *m_pPages) {
        static_cast<Widget*>(page)->setSize(m_obSize);
    }
    placePages();
}

Widget* PageView::createEmptyCopy()
{
    return PageView::create();
}

void PageView::copyOwnProperties(Widget* model)
{
    if (dynamic_cast<PageView*>(model)) {
        Layout::copyOwnProperties(model);
    }
}

void PageView::cloneChildrenFrom(Widget* model)
{
    auto* view = dynamic_cast<PageView*>(model);
    if (!view) {
        return;
    }
    for (GXObject* page : *view->m_pPages) {
        // addPage rejects a clone that is not a container widget.
        addPage(static_cast<Layout*>(static_cast<Widget*>(page)->clone()));
    }
}

void PageView::setLayoutType(int) {}

int PageView::getLayoutType()
{
    return kLayoutAbsolute;
}

// Pages are placed only by this class, so the layout pass just clears its flag.
void PageView::doLayout()
{
    m_bDoLayoutDirty = false;
}

void PageView::handlePress(const GXPoint& touchPoint)
{
    const GXPoint local = convertToNodeSpace(touchPoint);
    m_fTouchStartLocation = local.x;
    // The press sets both the drag origin and the base for the first move step.
    m_fTouchMoveStartLocation = local.x;
}

void PageView::handleMove(const GXPoint& touchPoint)
{
    const float x = convertToNodeSpace(touchPoint).x;
    // The step is measured from the previous move, not from the press. A zero step keeps the old
    // direction.
    const float dx = x - m_fTouchMoveStartLocation;
    m_fTouchMoveStartLocation = x;
    if (dx < 0.0f) {
        m_eTouchMoveDir = kMoveLeft;
    } else if (dx > 0.0f) {
        m_eTouchMoveDir = kMoveRight;
    }
    scrollPages(dx);
}

void PageView::handleRelease(const GXPoint&)
{
    const unsigned int count = m_pPages->count();
    if (count == 0) {
        return;
    }
    auto* current = static_cast<Widget*>(m_pPages->objectAtIndex(static_cast<unsigned int>(m_nCurPageIdx)));
    const float x = current->getPosition().x;
    // Example: a width of 320 gives a threshold of 160. A current page at x = −200 goes to the
    // next page. On the last page, scrollPages(200) snaps straight back with no slide and no
    // turned event. Any x inside ±160 slides back to the current page.
    const float threshold = m_obSize.width / 2.0f;
    if (x <= -threshold) {
        if (m_nCurPageIdx + 1 < static_cast<int>(count)) {
            scrollToPage(m_nCurPageIdx + 1);
        } else {
            scrollPages(-x);
        }
    } else if (x >= threshold) {
        if (m_nCurPageIdx > 0) {
            scrollToPage(m_nCurPageIdx - 1);
        } else {
            scrollPages(-x);
        }
    } else {
        scrollToPage(m_nCurPageIdx);
    }
}

void PageView::interceptChildTouch(int eventType, Widget* sender, const GXPoint& touchPoint)
{
    switch (eventType) {
    case kTouchEventBegan:
        handlePress(touchPoint);
        break;
    case kTouchEventMoved:
        // Only sideways drags count: a child keeps its press through vertical ones.
        if (std::fabs(sender->getTouchBeganPoint().x - touchPoint.x) > m_fChildFocusCancelOffset) {
            // Removing the child's focus cancels its own press once the strip starts dragging.
            sender->setFocused(false);
            handleMove(touchPoint);
        }
        break;
    case kTouchEventEnded:
        handleRelease(touchPoint);
        break;
    default:
        break;
    }
}

bool PageView::scrollPages(float dx)
{
    if (m_pPages->count() == 0 || !m_pLeftChild || !m_pRightChild) {
        return false;
    }
    if (m_eTouchMoveDir == kMoveRight) {
        const float left = m_pLeftChild->getLeftEdgeInParent();
        // Example: when dragging right with the first page's left edge at −10 and dx = 30, the
        // strip moves only 10 and the method returns false.
        if (left + dx >= m_fLeftBoundary) {
            movePages(m_fLeftBoundary - left);
            return false;
        }
    } else {
        const float right = m_pRightChild->getRightEdgeInParent();
        if (right + dx <= m_fRightBoundary) {
            movePages(m_fRightBoundary - right);
            return false;
        }
    }
    movePages(dx);
    return true;
}

void PageView::addPage(Layout* page)
{
    // Null pages, non-container widgets and pages already present are ignored.
    if (!page || page->getWidgetType() != kWidgetTypeContainer || m_pPages->containsObject(page)) {
        return;
    }
    if (!page->getSize().equals(m_obSize)) {
        page->setSize(m_obSize);
    }
    // Placed before it is added, at index count, so the new page lands to the right of the last
    // page.
    page->setPosition(GXPoint(pagePositionX(static_cast<int>(m_pPages->count())), 0.0f));
    m_pPages->addObject(page);
    addChild(page);
    updateEdgePages();
}

void PageView::scrollToPage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pPages->count())) {
        return;
    }
    m_nCurPageIdx = index;
    auto* page = static_cast<Widget*>(m_pPages->objectAtIndex(static_cast<unsigned int>(index)));
    // The distance is how far the strip must move to bring the page to x = 0. Example: a page at
    // 320 gives −320, a speed of 1600 and a leftward slide. A page already at 0 gives 0, and the
    // next update stops the slide at once and sends the turned event.
    m_fAutoScrollDistance = -page->getPosition().x;
    m_fAutoScrollSpeed = std::fabs(m_fAutoScrollDistance) / kPageSlideTime;
    m_nAutoScrollDir = m_fAutoScrollDistance > 0.0f ? kMoveRight : kMoveLeft;
    m_bIsAutoScrolling = true;
}

void PageView::addEventListenerPageView(GXObject* target, PageViewEventSelector selector)
{
    m_pPageViewEventListener = target;
    m_pfnPageViewEventSelector = selector;
}

float PageView::pagePositionX(int index) const
{
    // Example: with a width of 320 and current page 1, page 0 sits at −320 and page 2 at 320.
    return m_obSize.width * static_cast<float>(index - m_nCurPageIdx);
}

void PageView::updateEdgePages()
{
    const unsigned int count = m_pPages->count();
    // Scroll clamping only uses the first and last pages.
    m_pLeftChild = count > 0 ? static_cast<Widget*>(m_pPages->objectAtIndex(0)) : nullptr;
    m_pRightChild = count > 0 ? static_cast<Widget*>(m_pPages->lastObject()) : nullptr;
}

void PageView::placePages()
{
    const int count = static_cast<int>(m_pPages->count());
    if (count == 0) {
        m_nCurPageIdx = 0;
        return;
    }
    // Keeps the index inside the strip after removals. Example: removing one of 3 pages while on
    // index 2 leaves the index at 1.
    if (m_nCurPageIdx > count - 1) {
        m_nCurPageIdx = count - 1;
    }
    for (int i = 0; i < count; ++i) {
        static_cast<Widget*>(m_pPages->objectAtIndex(static_cast<unsigned int>(i)))
            ->setPosition(GXPoint(pagePositionX(i), 0.0f));
    }
}

void PageView::movePages(float dx)
{
    for (GXObject* object : *m_pPages) {
        auto* page = static_cast<Widget*>(object);
        // Every page shifts by the same dx and keeps its y.
        m_obMovePagePoint = GXPoint(page->getPosition().x + dx, page->getPosition().y);
        page->setPosition(m_obMovePagePoint);
    }
}

void PageView::sendPageTurnedEvent()
{
    // Sent whenever a slide finishes, including a slide back to the same page.
    if (m_pPageViewEventListener && m_pfnPageViewEventSelector) {
        (m_pPageViewEventListener->*m_pfnPageViewEventSelector)(this, kPageViewEventTurning);
    }
}

}  // namespace gx::ui
