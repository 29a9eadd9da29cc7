/*
 * A layer that holds a widget tree under one plain root widget and passes engine touches to it.
 * When a touch begins, checkTouchEvent walks the tree depth first, starting with the last child,
 * and adds the first widget that reports a hit to the selected list. The touch is claimed only
 * while that list is not empty. Moves go to every selected widget. An end or cancel empties the
 * list and ends or cancels the touch on each widget. init must run before any touch, because it
 * creates both the list and the root.
 */
#include "extensions/studio/widgets/TouchGroup.h"

#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::ui {

// Both pointers stay null until init, so the destructor still works when init failed early.
TouchGroup::TouchGroup() : m_pRootWidget(nullptr), m_pSelectedWidgets(nullptr) {}

TouchGroup::~TouchGroup()
{
    if (m_pSelectedWidgets) {
        m_pSelectedWidgets->removeAllObjects();
    }
    GX_SAFE_RELEASE(m_pSelectedWidgets);
    GX_SAFE_RELEASE(m_pRootWidget);
}

TouchGroup* TouchGroup::create()
{
    return gxCreate<TouchGroup>([](TouchGroup* group) { return group->init(); });
}

bool TouchGroup::init()
{
    // If the base layer fails, neither the list nor the root is made, and the destructor sees two
    // nulls.
    if (!GXLayer::init()) {
        return false;
    }
    m_pSelectedWidgets = GXArray::create();
    m_pSelectedWidgets->retain();
    m_pRootWidget = Widget::create();
    m_pRootWidget->retain();
    GXLayer::addChild(m_pRootWidget, 0);
    return true;
}

void TouchGroup::onStartRunning()
{
    // The mode is set before touches are enabled, so each touch comes in with its own
    // began/moved/ended calls.
    setTouchMode(kGXTouchesOneByOne);
    setTouchEnabled(true);
    GXLayer::onStartRunning();
}

void TouchGroup::onStopRunning()
{
    setTouchEnabled(false);
    GXLayer::onStopRunning();
}

bool TouchGroup::gxTouchBegan(GXTouch* pTouch, GXEvent* pEvent)
{
    // The result is ignored: the claim depends only on the list, so a touch that hits nothing is
    // still claimed while widgets from an earlier touch are still selected.
    checkTouchEvent(m_pRootWidget, pTouch, pEvent);
    return m_pSelectedWidgets->count() > 0;
}

void TouchGroup::gxTouchMoved(GXTouch* pTouch, GXEvent* pEvent)
{
    // Every selected widget gets the move, in the order it was selected, not only the widget under
    // the finger.
    for (unsigned int i = 0; i < m_pSelectedWidgets->count(); ++i) {
        static_cast<Widget*>(m_pSelectedWidgets->objectAtIndex(i))->onTouchMoved(pTouch, pEvent);
    }
}

void TouchGroup::gxTouchEnded(GXTouch* pTouch, GXEvent* pEvent)
{
    releaseSelectedWidgets(pTouch, pEvent, false);
}

void TouchGroup::gxTouchCancelled(GXTouch* pTouch, GXEvent* pEvent)
{
    releaseSelectedWidgets(pTouch, pEvent, true);
}

void TouchGroup::clear()
{
    m_pRootWidget->removeAllChildrenWithCleanup(true);
}

void TouchGroup::addWidget(Widget* widget)
{
    m_pRootWidget->addChild(widget);
}

void TouchGroup::removeWidget(Widget* widget)
{
    m_pRootWidget->removeChild(widget, true);
}

bool TouchGroup::checkTouchEvent(Widget* root, GXTouch* pTouch, GXEvent* pEvent)
{
    GXArray* children = root->getChildren();
    // Counts down from count to 1 and reads index i-1, so three children are offered indices 2, 1,
    // 0. An empty list skips the loop without unsigned underflow.
    for (unsigned int i = children->count(); i > 0; --i) {
        if (checkTouchEvent(static_cast<Widget*>(children->objectAtIndex(i - 1)), pTouch, pEvent)) {
            return true;
        }
    }
    // The listener may take the widget out of the tree; it must live until
    // the group has read whether it was hit.
    root->retain();
    const bool taken = root->onTouchBegan(pTouch, pEvent);
    const bool hit = root->isHit();
    if (hit) {
        m_pSelectedWidgets->addObject(root);
    }
    root->release();
    // True stops the search, so siblings and ancestors of this widget are never offered the touch.
    return hit || taken;
}

void TouchGroup::releaseSelectedWidgets(GXTouch* pTouch, GXEvent* pEvent, bool cancelled)
{
    const unsigned int count = m_pSelectedWidgets->count();
    // The count taken at the start caps the loop, so widgets a handler adds now stay for a later
    // touch. The second test stops early if a handler empties the list.
    for (unsigned int i = 0; i < count && m_pSelectedWidgets->count() > 0; ++i) {
        auto* widget = static_cast<Widget*>(m_pSelectedWidgets->objectAtIndex(0));
        // The list may hold the last reference: keep the widget for its handler.
        widget->retain();
        m_pSelectedWidgets->removeObjectAtIndex(0);
        if (cancelled) {
            widget->onTouchCancelled(pTouch, pEvent);
        } else {
            widget->onTouchEnded(pTouch, pEvent);
        }
        widget->release();
    }
}

}  // namespace gx::ui
