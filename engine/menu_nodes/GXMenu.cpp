/*
 * Lays out and drives a touch menu whose children must be menu items. The menu registers as a
 * swallowing targeted delegate and works as a two-state machine. A touch that begins on a visible,
 * enabled item switches to tracking and selects that item; moves pass the selection between items;
 * and the touch's end activates the item under the finger. The alignment helpers place the items
 * in a row or column centred on the menu's origin.
 */
#include "engine/menu_nodes/GXMenu.h"

#include "engine/GXDirector.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "engine/menu_nodes/GXMenuItem.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"

namespace gx {

namespace {

const float kDefaultPadding = 5.0f;

// Places the children one after another along an axis, padding apart, the
// whole row centred on 0: place receives each child's centre, counted from
// the first child's side.
template <typename Extent, typename Place>
void lineUp(GXArray* children, float padding, Extent extent, Place place)
{
    // Starts at minus one padding so that n items count n - 1 gaps. Heights of 10, 20 and 30 with
    // padding 5 give a total of 70, an offset of -35 and centres at -30, -10 and 20.
    float total = -padding;
    GXObject* object = nullptr;
    GXARRAY_FOREACH(children, object)
    {
        total += extent(static_cast<GXNode*>(object)) + padding;
    }
    float offset = -total / 2.0f;
    GXARRAY_FOREACH(children, object)
    {
        auto* child = static_cast<GXNode*>(object);
        const float size = extent(child);
        place(child, offset + size / 2.0f);
        offset += size + padding;
    }
}

}  // namespace

GXMenu::GXMenu() : m_bEnabled(false), m_eState(kGXMenuStateWaiting), m_pSelectedItem(nullptr) {}

GXMenu* GXMenu::create(GXMenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    GXMenu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

// The list ends at the first null. A null first item makes an empty menu without reading any
// further arguments.
GXMenu* GXMenu::createWithItems(GXMenuItem* firstItem, va_list args)
{
    GXArray* items = nullptr;
    if (firstItem) {
        items = GXArray::create(firstItem, nullptr);
        while (GXMenuItem* item = va_arg(args, GXMenuItem*)) {
            items->addObject(item);
        }
    }
    return createWithArray(items);
}

GXMenu* GXMenu::createWithArray(GXArray* pArrayOfItems)
{
    return gxCreate<GXMenu>([pArrayOfItems](GXMenu* menu) { return menu->initWithArray(pArrayOfItems); });
}

bool GXMenu::init()
{
    return initWithArray(nullptr);
}

bool GXMenu::initWithArray(GXArray* pArrayOfItems)
{
    if (!GXLayer::init()) {
        return false;
    }
    // Priority and mode are set before touches are enabled, and all three come after
    // GXLayer::init, which clears the touch flag. While the menu is not running this only records
    // the flag; registration happens in onStartRunning.
    setTouchPriority(kGXMenuHandlerPriority);
    setTouchMode(kGXTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;

    const GXSize winSize = GXDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(GXPoint(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(GXPoint(winSize.width / 2, winSize.height / 2));

    if (pArrayOfItems) {
        for (unsigned int z = 0; z < pArrayOfItems->count(); ++z) {
            // Each item's z-order is its index in the array.
            addChild(static_cast<GXNode*>(pArrayOfItems->objectAtIndex(z)), static_cast<int>(z));
        }
    }
    m_pSelectedItem = nullptr;
    m_eState = kGXMenuStateWaiting;

    // Colour and opacity changes on the menu pass down to its items.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void GXMenu::addChild(GXNode* child)
{
    GXLayerRGBA::addChild(child);
}

void GXMenu::addChild(GXNode* child, int zOrder)
{
    GXLayerRGBA::addChild(child, zOrder);
}

void GXMenu::addChild(GXNode* child, int zOrder, int tag)
{
    // Only this overload checks the child's type.
    GXAssert(dynamic_cast<GXMenuItem*>(child) != nullptr, "Menu only supports MenuItem objects as children");
    GXLayerRGBA::addChild(child, zOrder, tag);
}

void GXMenu::removeChild(GXNode* child, bool cleanup)
{
    GXAssert(dynamic_cast<GXMenuItem*>(child) != nullptr, "Menu only supports MenuItem objects as children");
    // Forgets the selection so that no later touch event reaches a removed item.
    if (m_pSelectedItem == child) {
        m_pSelectedItem = nullptr;
    }
    GXLayerRGBA::removeChild(child, cleanup);
}

void GXMenu::removeAllChildrenWithCleanup(bool cleanup)
{
    m_pSelectedItem = nullptr;
    GXLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void GXMenu::onStopRunning()
{
    // A touch cut off by stopping would leave the menu tracking and refusing new touches, so the
    // item is unselected and the state reset.
    if (m_eState == kGXMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = nullptr;
        }
        m_eState = kGXMenuStateWaiting;
    }
    GXLayerRGBA::onStopRunning();
}

void GXMenu::registerWithTouchDispatcher()
{
    // Always targeted and swallowing at the menu's priority, whatever the touch mode or script
    // entry.
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

GXMenuItem* GXMenu::itemForTouch(GXTouch* touch)
{
    const GXPoint location = touch->getLocation();
    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pChildren, object)
    {
        // Children are tried in array order and the first hit wins; hidden or disabled items are
        // skipped.
        auto* item = dynamic_cast<GXMenuItem*>(object);
        if (item && item->isVisible() && item->isEnabled()) {
            const GXPoint local = item->convertToNodeSpace(location);
            GXRect r = item->rect();
            // The rect is tested in the item's own space, so its origin is moved to zero.
            r.origin = GXPointZero;
            if (r.containsPoint(local)) {
                return item;
            }
        }
    }
    return nullptr;
}

bool GXMenu::gxTouchBegan(GXTouch* touch, GXEvent*)
{
    if (m_eState != kGXMenuStateWaiting || !m_bVisible || !m_bEnabled) {
        return false;
    }
    // A hidden ancestor hides the menu too, so its touches are refused.
    for (GXNode* ancestor = m_pParent; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem) {
        // Returning false leaves the touch unclaimed, so other delegates can take it.
        return false;
    }
    m_eState = kGXMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void GXMenu::gxTouchMoved(GXTouch* touch, GXEvent*)
{
    GXAssert(m_eState == kGXMenuStateTrackingTouch, "[Menu gxTouchMoved] -- invalid state");
    GXMenuItem* current = itemForTouch(touch);
    // Dragging off an item unselects it; dragging onto another item selects that one instead.
    if (current != m_pSelectedItem) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
        }
        m_pSelectedItem = current;
        if (m_pSelectedItem) {
            m_pSelectedItem->selected();
        }
    }
}

void GXMenu::gxTouchEnded(GXTouch*, GXEvent*)
{
    GXAssert(m_eState == kGXMenuStateTrackingTouch, "[Menu gxTouchEnded] -- invalid state");
    m_eState = kGXMenuStateWaiting;
    if (m_pSelectedItem) {
        m_pSelectedItem->unselected();
        // Only the item under the finger at the end is activated. Lifting outside every item
        // activates nothing.
        m_pSelectedItem->activate();
    }
}

void GXMenu::gxTouchCancelled(GXTouch*, GXEvent*)
{
    GXAssert(m_eState == kGXMenuStateTrackingTouch, "[Menu gxTouchCancelled] -- invalid state");
    if (m_pSelectedItem) {
        // A cancelled touch unselects the item without activating it.
        m_pSelectedItem->unselected();
    }
    m_eState = kGXMenuStateWaiting;
}

void GXMenu::alignItemsVertically()
{
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void GXMenu::alignItemsVerticallyWithPadding(float padding)
{
    // Scaled heights are used, so a scaled item takes up its drawn size in the column.
    const auto height = [](GXNode* child) { return child->getContentSize().height * child->getScaleY(); };
    // From the top down: the first item is the highest.
    lineUp(m_pChildren, padding, height, [](GXNode* child, float centre) { child->setPosition(GXPoint(0, -centre)); });
}

void GXMenu::alignItemsHorizontallyWithPadding(float padding)
{
    const auto width = [](GXNode* child) { return child->getContentSize().width * child->getScaleX(); };
    // Left to right: the first item is leftmost, with its centre at the most negative x.
    lineUp(m_pChildren, padding, width, [](GXNode* child, float centre) { child->setPosition(GXPoint(centre, 0)); });
}

}  // namespace gx
