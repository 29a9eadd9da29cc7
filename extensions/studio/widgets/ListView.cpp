/*
 * Registers a factory creator for the name "ListView" and keeps a scrolling row or column of
 * items, each held both in the retained item array and as a child. Adding an item, or changing
 * gravity, margin or size, only sets the refresh flag. The next sortAllChildren then gives every
 * item a z-order in array order, rewrites its linear margin and gravity, and resizes the inner
 * container to fit. A child's touch reaches interceptChildTouch, which finds the item under it,
 * stores that item's index and tells the list listener.
 */
#include "extensions/studio/widgets/ListView.h"

#include "engine/foundation/gxCreate.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/ScrollInnerContainer.h"

namespace gx::ui {

namespace {

GXObject* createListView()
{
    return ListView::create();
}

// Built during static initialization, so the factory can create a list view from the name alone.
const extension::ObjectFactory::TInfo s_listViewRegistration("ListView", createListView);

// The linear gravity an item gets for the list's gravity, or none when the
// gravity does not belong to the direction.
int linearGravityFor(int listGravity, int direction)
{
    // A vertical list maps left, right and centre-horizontal. Any other direction falls to the
    // second switch. For example, a vertical list with kListViewGravityTop gets
    // kLinearGravityNone, so its items keep whatever gravity they already had.
    if (direction == kScrollViewDirVertical) {
        switch (listGravity) {
        case kListViewGravityLeft:
            return kLinearGravityLeft;
        case kListViewGravityRight:
            return kLinearGravityRight;
        case kListViewGravityCenterHorizontal:
            return kLinearGravityCenterHorizontal;
        default:
            return kLinearGravityNone;
        }
    }
    switch (listGravity) {
    case kListViewGravityTop:
        return kLinearGravityTop;
    case kListViewGravityBottom:
        return kLinearGravityBottom;
    case kListViewGravityCenterVertical:
        return kLinearGravityCenterVertical;
    default:
        return kLinearGravityNone;
    }
}

}  // namespace

// The refresh flag starts set, so the first sortAllChildren lays out the items.
ListView::ListView()
    : m_pModel(nullptr),
      m_eGravity(kListViewGravityCenterHorizontal),
      m_fItemMargin(0.0f),
      m_pListViewEventListener(nullptr),
      m_pfnListViewEventSelector(nullptr),
      m_nCurSelectedIndex(0),
      m_bRefreshViewDirty(true),
      m_pItems(nullptr)
{
}

ListView::~ListView()
{
    m_pListViewEventListener = nullptr;
    m_pfnListViewEventSelector = nullptr;
    // The array is null when init failed before creating it.
    if (m_pItems) {
        m_pItems->removeAllObjects();
    }
    GX_SAFE_RELEASE(m_pItems);
    GX_SAFE_RELEASE(m_pModel);
}

ListView* ListView::create()
{
    return gxCreate<ListView>([](ListView* view) { return view->init(); });
}

bool ListView::init()
{
    if (!ScrollView::init()) {
        return false;
    }
    m_pItems = GXArray::create();
    // Retained so the array outlives the autorelease that create() hands back.
    m_pItems->retain();
    setLayoutType(kLayoutLinearVertical);
    return true;
}

void ListView::sortAllChildren()
{
    ScrollView::sortAllChildren();
    // Deferred to this point so that many changes made in one frame cost a single refresh pass.
    if (m_bRefreshViewDirty) {
        refreshItems();
        m_bRefreshViewDirty = false;
    }
}

std::string ListView::getDescription() const
{
    return "ListView";
}

void ListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    // The inner container's cross length is copied from m_obSize, so a resize needs a refresh.
    m_bRefreshViewDirty = true;
}

Widget* ListView::createEmptyCopy()
{
    return ListView::create();
}

void ListView::copyOwnProperties(Widget* model)
{
    auto* list = dynamic_cast<ListView*>(model);
    // A model of another type copies nothing, not even the ScrollView properties.
    if (!list) {
        return;
    }
    ScrollView::copyOwnProperties(model);
    // The same model object is retained and shared, not cloned.
    setItemModel(list->m_pModel);
    setItemMargin(list->m_fItemMargin);
    setGravity(list->m_eGravity);
}

void ListView::cloneChildrenFrom(Widget* model)
{
    auto* list = dynamic_cast<ListView*>(model);
    if (!list) {
        return;
    }
    // Only widgets in the item array are cloned. Each clone goes through addItem, so it picks up
    // this list's margin and gravity.
    for (GXObject* item : *list->m_pItems) {
        addItem(static_cast<Widget*>(item)->clone());
    }
}

void ListView::setDirection(int direction)
{
    if (direction == kScrollViewDirHorizontal) {
        setLayoutType(kLayoutLinearHorizontal);
    } else if (direction == kScrollViewDirVertical) {
        setLayoutType(kLayoutLinearVertical);
    } else {
        // Any other direction returns before the base call, so the scroll direction stays as it
        // was.
        return;
    }
    ScrollView::setDirection(direction);
}

void ListView::interceptChildTouch(int eventType, Widget* sender, const GXPoint& touchPoint)
{
    ScrollView::interceptChildTouch(eventType, sender, touchPoint);
    // Drags do not change the selection.
    if (eventType == kTouchEventMoved) {
        return;
    }
    // The touched item is the sender's ancestor that sits in the inner container.
    for (Widget* widget = sender; widget; widget = widget->getWidgetParent()) {
        // The sender can sit deep inside an item. If no ancestor sits in the inner container, the
        // old index is kept. A child added without addItem gives -1.
        if (widget->getParent() == m_pInnerContainer) {
            m_nCurSelectedIndex = getIndex(widget);
            break;
        }
    }
    // Sent for began, ended and cancelled events alike. Only began maps to the start event.
    sendSelectedItemEvent(eventType);
}

void ListView::addItem(Widget* item)
{
    // The item goes into the array first, so getIndex can find it below. The first item is then
    // recognised and gets no leading gap.
    m_pItems->addObject(item);
    applyItemLayoutParameter(item);
    addChild(item);
    m_bRefreshViewDirty = true;
}

int ListView::getIndex(Widget* item) const
{
    // A linear search of the array.
    if (!item || !m_pItems->containsObject(item)) {
        return -1;
    }
    return static_cast<int>(m_pItems->indexOfObject(item));
}

void ListView::setGravity(int gravity)
{
    if (m_eGravity == gravity) {
        return;
    }
    m_eGravity = gravity;
    m_bRefreshViewDirty = true;
}

void ListView::setItemMargin(float margin)
{
    if (m_fItemMargin == margin) {
        return;
    }
    m_fItemMargin = margin;
    m_bRefreshViewDirty = true;
}

void ListView::setItemModel(Widget* model)
{
    if (!model) {
        return;
    }
    model->retain();
    // Retaining before releasing keeps a model alive when the same model is set again.
    GX_SAFE_RELEASE(m_pModel);
    m_pModel = model;
}

void ListView::addEventListenerListView(GXObject* target, ListViewEventSelector selector)
{
    // Replaces any previous listener. Nothing is retained.
    m_pListViewEventListener = target;
    m_pfnListViewEventSelector = selector;
}

void ListView::applyItemLayoutParameter(Widget* item)
{
    // The item's existing linear parameter is reused. If it has none, one is created and attached.
    if (!item || (m_eDirection != kScrollViewDirVertical && m_eDirection != kScrollViewDirHorizontal)) {
        return;
    }
    auto* parameter = static_cast<LinearLayoutParameter*>(item->getLayoutParameter(kLayoutParameterLinear));
    if (!parameter) {
        parameter = LinearLayoutParameter::create();
        item->setLayoutParameter(parameter);
    }
    // The gap goes before every item but the first.
    Margin margin;
    // Any margin the item had is overwritten. With a gap of 10 in a vertical list, items 1 and up
    // get 10 in the second Margin component, and item 0 gets a default Margin.
    if (getIndex(item) != 0) {
        margin = m_eDirection == kScrollViewDirHorizontal ? Margin(m_fItemMargin, 0.0f, 0.0f, 0.0f)
                                                          : Margin(0.0f, m_fItemMargin, 0.0f, 0.0f);
    }
    parameter->setMargin(margin);
    const int gravity = linearGravityFor(m_eGravity, m_eDirection);
    // Gravity is written only when the list's gravity matches its direction.
    if (gravity != kLinearGravityNone) {
        parameter->setGravity(gravity);
    }
}

void ListView::updateInnerContainerSize()
{
    if (m_eDirection != kScrollViewDirVertical && m_eDirection != kScrollViewDirHorizontal) {
        return;
    }
    const bool horizontal = m_eDirection == kScrollViewDirHorizontal;
    float length = 0.0f;
    for (GXObject* object : *m_pItems) {
        const GXSize& size = static_cast<Widget*>(object)->getSize();
        length += horizontal ? size.width : size.height;
    }
    const unsigned int count = m_pItems->count();
    // The count check stops `count - 1` from wrapping for an empty list. Example: item heights 40,
    // 50 and 60 with a gap of 10 give 150 + 2·10 = 170, and the width stays the list's width.
    if (count > 0) {
        length += static_cast<float>(count - 1) * m_fItemMargin;
    }
    setInnerContainerSize(horizontal ? GXSize(length, m_obSize.height) : GXSize(m_obSize.width, length));
}

void ListView::refreshItems()
{
    int zOrder = 0;
    for (GXObject* object : *m_pItems) {
        auto* item = static_cast<Widget*>(object);
        // Items get z-orders 0, 1, 2… in array order.
        item->setZOrder(zOrder++);
        applyItemLayoutParameter(item);
    }
    updateInnerContainerSize();
}

void ListView::sendSelectedItemEvent(int touchEvent)
{
    if (m_pListViewEventListener && m_pfnListViewEventSelector) {
        // The member function pointer is invoked on the stored target, with this list as the
        // sender.
        const ListViewEventType event =
            touchEvent == kTouchEventBegan ? kListViewOnSelectedItemStart : kListViewOnSelectedItemEnd;
        (m_pListViewEventListener->*m_pfnListViewEventSelector)(this, event);
    }
}

}  // namespace gx::ui
