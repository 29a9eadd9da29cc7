/*
 * A base widget node that keeps its own list of widget children next to the engine's children,
 * plus a list of plain nodes and layout parameters keyed by layout type. Its size is either the
 * content size or the custom size, depending on the ignore flag. Percent size and percent position
 * are recomputed against the parent in adaptToParentSize, which cascades to children through
 * onSizeChanged. A touch is hit-tested against the widget's rectangle and its clipping layout
 * ancestors. Focus then drives the bright state and the show*State hooks, the parent chain hears
 * through handleChildTouchEvent, and the listener is called last. clone chains createEmptyCopy,
 * copyCommonProperties and cloneChildrenFrom.
 */
#include "extensions/studio/widgets/Widget.h"

#include "engine/base_nodes/GXNodeOrder.h"
#include "engine/foundation/gxCreate.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "extensions/studio/widgets/Layout.h"

namespace gx::ui {

namespace {

// Each component of size over the parent's, 0 where the parent has none.
GXPoint fractionOf(const GXSize& size, const GXSize& parent)
{
    // Example: size 50x20 over parent 200x0 gives (0.25, 0).
    return GXPoint(parent.width > 0.0f ? size.width / parent.width : 0.0f,
                   parent.height > 0.0f ? size.height / parent.height : 0.0f);
}

Widget* widgetAt(GXArray* widgets, unsigned int index)
{
    return static_cast<Widget*>(widgets->objectAtIndex(index));
}

}  // namespace

// Starts enabled and bright, not touch-enabled, named "default", white and fully opaque.
Widget::Widget()
    : m_bEnabled(true),
      m_bBright(true),
      m_bTouchEnabled(false),
      m_bFocus(false),
      m_nBrightStyle(kBrightStyleNone),
      m_pTouchEventListener(nullptr),
      m_pfnTouchEventSelector(nullptr),
      m_strName("default"),
      m_nWidgetType(kWidgetTypeWidget),
      m_nActionTag(0),
      m_bIgnoreSize(false),
      m_bAffectByClipping(false),
      m_eSizeType(kSizeAbsolute),
      m_ePositionType(kPositionAbsolute),
      m_bReorderWidgetChildDirty(true),
      m_bHit(false),
      m_pWidgetChildren(nullptr),
      m_pLayoutParameterDictionary(nullptr),
      m_pNodes(nullptr),
      m_tColor{255, 255, 255},
      m_cOpacity(255),
      m_bFlipX(false),
      m_bFlipY(false),
      m_pExtraObject(nullptr)
{
}

Widget::~Widget()
{
    if (m_pWidgetChildren) {
        m_pWidgetChildren->removeAllObjects();
    }
    if (m_pLayoutParameterDictionary) {
        m_pLayoutParameterDictionary->removeAllObjects();
    }
    if (m_pNodes) {
        m_pNodes->removeAllObjects();
    }
    GX_SAFE_RELEASE(m_pWidgetChildren);
    GX_SAFE_RELEASE(m_pLayoutParameterDictionary);
    GX_SAFE_RELEASE(m_pNodes);
    GX_SAFE_RELEASE(m_pExtraObject);
}

Widget* Widget::create()
{
    return gxCreate<Widget>([](Widget* widget) { return widget->init(); });
}

// The three containers exist before initRenderer, which subclasses override, runs.
bool Widget::init()
{
    if (!GXNodeRGBA::init()) {
        return false;
    }
    m_pWidgetChildren = GXArray::create();
    m_pWidgetChildren->retain();
    m_pLayoutParameterDictionary = GXDictionary::create();
    m_pLayoutParameterDictionary->retain();
    m_pNodes = GXArray::create();
    m_pNodes->retain();
    initRenderer();
    setBright(true);
    // The constructor leaves the flag false, so this call takes effect and sets the size from
    // getContentSize, then runs onSizeChanged.
    setIgnoreSize(true);
    setAnchorPoint(GXPoint(0.5f, 0.5f));
    return true;
}

void Widget::setPosition(const GXPoint& pos)
{
    // Only a running widget with a widget parent refreshes its percent. Example: parent 200x100
    // and position (50,25) give (0.25,0.25). A parent with no area gives 0.
    if (m_bRunning) {
        if (Widget* parent = getWidgetParent()) {
            const GXSize& size = parent->getSize();
            m_obPositionPercent = size.width > 0.0f && size.height > 0.0f
                                      ? GXPoint(pos.x / size.width, pos.y / size.height)
                                      : GXPoint(0.0f, 0.0f);
        }
    }
    GXNodeRGBA::setPosition(pos);
}

const GXSize& Widget::getContentSize()
{
    // Reports the widget's layout size, not the engine's content size.
    return m_obSize;
}

void Widget::addChild(GXNode* child)
{
    addChild(child, child->getZOrder(), child->getTag());
}

void Widget::addChild(GXNode* child, int zOrder)
{
    addChild(child, zOrder, child->getTag());
}

void Widget::addChild(GXNode* child, int zOrder, int tag)
{
    GXNodeRGBA::addChild(child, zOrder, tag);
    // Code that reads this list casts its entries to Widget, so plain nodes belong in addNode.
    m_pWidgetChildren->addObject(child);
}

GXNode* Widget::getChildByTag(int tag)
{
    // Returns the first match in list order. Only widget children are searched.
    for (GXObject* object : *m_pWidgetChildren) {
        auto* child = static_cast<Widget*>(object);
        if (child->getTag() == tag) {
            return child;
        }
    }
    return nullptr;
}

GXArray* Widget::getChildren()
{
    return m_pWidgetChildren;
}

unsigned int Widget::getChildrenCount() const
{
    return m_pWidgetChildren ? m_pWidgetChildren->count() : 0;
}

void Widget::removeChild(GXNode* child)
{
    removeChild(child, true);
}

void Widget::removeChild(GXNode* child, bool cleanup)
{
    GXNodeRGBA::removeChild(child, cleanup);
    m_pWidgetChildren->removeObject(child);
}

void Widget::removeChildByTag(int tag, bool cleanup)
{
    if (GXNode* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Widget::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Widget::removeAllChildrenWithCleanup(bool cleanup)
{
    // Detaches each child through the base class, so this list is not changed while it is being
    // iterated, then clears it once.
    for (GXObject* child : *m_pWidgetChildren) {
        GXNodeRGBA::removeChild(static_cast<GXNode*>(child), cleanup);
    }
    m_pWidgetChildren->removeAllObjects();
}

void Widget::sortAllChildren()
{
    // Copies the base's dirty flag before the base sort runs, so the widget list is re-sorted on
    // the same frames as the node list.
    m_bReorderWidgetChildDirty = m_bReorderChildDirty;
    GXNodeRGBA::sortAllChildren();
    if (m_bReorderWidgetChildDirty) {
        gxSortNodesByZOrder(m_pWidgetChildren);
        m_bReorderWidgetChildDirty = false;
    }
}

void Widget::onStartRunning()
{
    // Before the children start, so that they adapt to this widget's new size.
    adaptToParentSize();
    GXNodeRGBA::onStartRunning();
}

void Widget::onStopRunning()
{
    unscheduleUpdate();
    GXNodeRGBA::onStopRunning();
}

void Widget::drawSubtree()
{
    // A disabled widget draws neither itself nor its children.
    if (!m_bEnabled) {
        return;
    }
    GXNodeRGBA::drawSubtree();
}

std::uint8_t Widget::getOpacity()
{
    return m_cOpacity;
}

void Widget::setOpacity(std::uint8_t opacity)
{
    m_cOpacity = opacity;
    updateRendererOpacity();
}

const _gxColor3B& Widget::getColor()
{
    return m_tColor;
}

void Widget::setColor(const _gxColor3B& color)
{
    m_tColor = color;
    updateRendererColor();
}

void Widget::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
    // Recurses, so enabling a widget also re-enables children that were disabled on their own.
    for (GXObject* child : *m_pWidgetChildren) {
        static_cast<Widget*>(child)->setEnabled(enabled);
    }
}

void Widget::setTouchEnabled(bool enabled)
{
    m_bTouchEnabled = enabled;
}

Widget* Widget::getChildByName(const char* name)
{
    if (!name) {
        return nullptr;
    }
    for (GXObject* object : *m_pWidgetChildren) {
        auto* child = static_cast<Widget*>(object);
        // Exact name match in widget children only.
        if (child->m_strName == name) {
            return child;
        }
    }
    return nullptr;
}

void Widget::addNode(GXNode* node)
{
    addNode(node, node->getZOrder(), node->getTag());
}

void Widget::addNode(GXNode* node, int zOrder)
{
    addNode(node, zOrder, node->getTag());
}

void Widget::addNode(GXNode* node, int zOrder, int tag)
{
    // Nodes are engine children but not widget children, so they are never hit-tested, resized or
    // cloned.
    GXNodeRGBA::addChild(node, zOrder, tag);
    m_pNodes->addObject(node);
}

GXNode* Widget::getNodeByTag(int tag)
{
    for (GXObject* object : *m_pNodes) {
        auto* node = static_cast<GXNode*>(object);
        if (node->getTag() == tag) {
            return node;
        }
    }
    return nullptr;
}

GXArray* Widget::getNodes()
{
    return m_pNodes;
}

void Widget::removeNode(GXNode* node)
{
    GXNodeRGBA::removeChild(node, true);
    m_pNodes->removeObject(node);
}

void Widget::removeNodeByTag(int tag)
{
    if (GXNode* node = getNodeByTag(tag)) {
        removeNode(node);
    }
}

void Widget::removeAllNodes()
{
    for (GXObject* node : *m_pNodes) {
        GXNodeRGBA::removeChild(static_cast<GXNode*>(node), true);
    }
    m_pNodes->removeAllObjects();
}

void Widget::setFlipX(bool flipX)
{
    m_bFlipX = flipX;
    updateRendererFlipX();
}

bool Widget::isFlipX()
{
    return m_bFlipX;
}

void Widget::setFlipY(bool flipY)
{
    m_bFlipY = flipY;
    updateRendererFlipY();
}

bool Widget::isFlipY()
{
    return m_bFlipY;
}

void Widget::handleChildTouchEvent(int eventType, Widget* sender, const GXPoint& touchPoint)
{
    // Climbs the chain until a widget parent overrides this or a non-widget parent ends it.
    if (Widget* parent = getWidgetParent()) {
        parent->handleChildTouchEvent(eventType, sender, touchPoint);
    }
}

void Widget::setSize(const GXSize& size)
{
    m_obCustomSize = size;
    // With the ignore flag on, the request is kept as the custom size while the current size stays
    // the content size.
    m_obSize = m_bIgnoreSize ? getContentSize() : size;
    if (m_bRunning) {
        // Example: custom 100x50 in a 400x200 parent gives a percent of (0.25, 0.25).
        m_obSizePercent = fractionOf(m_obCustomSize, parentSize());
    }
    onSizeChanged();
}

void Widget::setSizePercent(const GXPoint& percent)
{
    m_obSizePercent = percent;
    // When not running, the old custom size is kept and the percent waits for adaptToParentSize.
    GXSize candidate = m_obCustomSize;
    if (m_bRunning) {
        const GXSize parent = parentSize();
        candidate = GXSize(parent.width * percent.x, parent.height * percent.y);
    }
    m_obSize = m_bIgnoreSize ? getContentSize() : candidate;
    m_obCustomSize = candidate;
    onSizeChanged();
}

const GXSize& Widget::getSizeForLayout()
{
    return m_obSize;
}

bool Widget::hitTest(const GXPoint& pt)
{
    const GXPoint local = convertToNodeSpace(pt);
    // The rectangle is placed around the local origin by the anchor. Size 100x40 with anchor 0.5
    // accepts x in [-50,50] and y in [-20,20], edges included.
    const float left = -m_obSize.width * m_obAnchorPoint.x;
    const float bottom = -m_obSize.height * m_obAnchorPoint.y;
    return local.x >= left && local.x <= left + m_obSize.width && local.y >= bottom &&
           local.y <= bottom + m_obSize.height;
}

bool Widget::onTouchBegan(GXTouch* touch, GXEvent*)
{
    // Reset on every begin, so a hit from an earlier touch never selects this widget.
    m_bHit = false;
    if (m_bEnabled && m_bTouchEnabled) {
        m_obTouchStartPos = touch->getLocation();
        m_bHit = hitTest(m_obTouchStartPos) && isInsideClippingAncestors(m_obTouchStartPos);
    }
    if (!m_bHit) {
        return false;
    }
    setFocused(true);
    if (Widget* parent = getWidgetParent()) {
        parent->handleChildTouchEvent(kTouchEventBegan, this, m_obTouchStartPos);
    }
    callTouchListener(kTouchEventBegan);
    return true;
}

void Widget::onTouchMoved(GXTouch* touch, GXEvent*)
{
    m_obTouchMovePos = touch->getLocation();
    // Focus, and with it the pressed look, follows whether the finger is inside. Clipping is not
    // checked on a move.
    setFocused(hitTest(m_obTouchMovePos));
    if (Widget* parent = getWidgetParent()) {
        parent->handleChildTouchEvent(kTouchEventMoved, this, m_obTouchMovePos);
    }
    callTouchListener(kTouchEventMoved);
}

void Widget::onTouchEnded(GXTouch* touch, GXEvent*)
{
    m_obTouchEndPos = touch->getLocation();
    // Read before it is cleared: a release inside reports Ended, a release outside reports
    // Cancelled.
    const bool focused = m_bFocus;
    setFocused(false);
    if (Widget* parent = getWidgetParent()) {
        parent->handleChildTouchEvent(kTouchEventEnded, this, m_obTouchEndPos);
    }
    callTouchListener(focused ? kTouchEventEnded : kTouchEventCancelled);
}

void Widget::onTouchCancelled(GXTouch*, GXEvent*)
{
    // Unlike the other steps, a cancel does not notify the parent chain.
    setFocused(false);
    callTouchListener(kTouchEventCancelled);
}

void Widget::setIgnoreSize(bool ignore)
{
    // An unchanged flag returns early, so no resize cascade runs.
    if (m_bIgnoreSize == ignore) {
        return;
    }
    m_bIgnoreSize = ignore;
    m_obSize = ignore ? getContentSize() : m_obCustomSize;
    onSizeChanged();
}

GXNode* Widget::getRendererNode()
{
    return this;
}

std::string Widget::getDescription() const
{
    return "Widget";
}

GXObject* Widget::getExtraObject()
{
    return m_pExtraObject;
}

void Widget::setExtraObject(GXObject* object)
{
    // Retaining the new object before releasing the old one keeps a re-set of the same object
    // alive.
    GX_SAFE_RETAIN(object);
    GX_SAFE_RELEASE(m_pExtraObject);
    m_pExtraObject = object;
}

void Widget::onSizeChanged()
{
    for (unsigned int i = 0; i < m_pWidgetChildren->count(); ++i) {
        // Each child recomputes from this widget's new size, and that in turn recurses into its
        // children.
        widgetAt(m_pWidgetChildren, i)->adaptToParentSize();
    }
}

void Widget::initRenderer() {}

void Widget::showNormalState() {}

void Widget::showPressedState() {}

void Widget::showDisabledState() {}

void Widget::updateRendererColor() {}

void Widget::updateRendererOpacity() {}

void Widget::updateRendererColorAndOpacity() {}

void Widget::updateRendererFlipX() {}

void Widget::updateRendererFlipY() {}

Widget* Widget::createEmptyCopy()
{
    // Subclasses override this so clone produces their own type.
    return Widget::create();
}

void Widget::copyOwnProperties(Widget*) {}

void Widget::cloneChildrenFrom(Widget* model)
{
    // Only widget children are cloned. Plain nodes are not copied.
    for (GXObject* child : *model->m_pWidgetChildren) {
        addChild(static_cast<Widget*>(child)->clone());
    }
}

void Widget::setTouchEventListener(GXObject* target, TouchEventSelector selector)
{
    m_pTouchEventListener = target;
    m_pfnTouchEventSelector = selector;
}

void Widget::setBright(bool bright)
{
    m_bBright = bright;
    if (bright) {
        // The style is reset first so that setBrightState(Normal) is not skipped as unchanged, and
        // showNormalState runs.
        m_nBrightStyle = kBrightStyleNone;
        setBrightState(kBrightStyleNormal);
    } else {
        // A dimmed widget shows the disabled look and keeps its style.
        showDisabledState();
    }
}

void Widget::setFocused(bool focus)
{
    if (m_bFocus == focus) {
        return;
    }
    m_bFocus = focus;
    if (m_bBright) {
        // A dimmed widget keeps the disabled look whatever the focus.
        setBrightState(focus ? kBrightStyleHighlight : kBrightStyleNormal);
    } else {
        showDisabledState();
    }
}

void Widget::setBrightState(int style)
{
    if (m_nBrightStyle == style) {
        return;
    }
    m_nBrightStyle = style;
    // Any other style, such as None, shows nothing.
    if (style == kBrightStyleHighlight) {
        showPressedState();
    } else if (style == kBrightStyleNormal) {
        showNormalState();
    }
}

void Widget::setPositionPercent(const GXPoint& percent)
{
    m_obPositionPercent = percent;
    // When not running, the percent is only stored. adaptToParentSize applies it when the position
    // type is percent.
    if (m_bRunning) {
        if (Widget* parent = getWidgetParent()) {
            const GXSize& size = parent->getSize();
            setPosition(GXPoint(size.width * percent.x, size.height * percent.y));
        }
    }
}

void Widget::adaptToParentSize()
{
    GXNode* parent = getParent();
    if (!parent) {
        return;
    }
    // A widget parent supplies its layout size; any other node supplies its content size.
    auto* widgetParent = dynamic_cast<Widget*>(parent);
    adaptToParentSize(widgetParent ? widgetParent->getSizeForLayout() : parent->getContentSize());
}

void Widget::adaptToParentSize(const GXSize& parentSize)
{
    // Percent type derives the size from the percent. Absolute type derives the percent from the
    // custom size.
    if (m_eSizeType == kSizePercent) {
        const GXSize candidate(parentSize.width * m_obSizePercent.x, parentSize.height * m_obSizePercent.y);
        m_obSize = m_bIgnoreSize ? getContentSize() : candidate;
        m_obCustomSize = candidate;
    } else {
        m_obSize = m_bIgnoreSize ? getContentSize() : m_obCustomSize;
        m_obSizePercent = fractionOf(m_obCustomSize, parentSize);
    }
    // Children adapt to the new size before this widget moves.
    onSizeChanged();

    GXPoint position = getPosition();
    if (m_ePositionType == kPositionPercent) {
        // Example: a 300x200 parent with percent (0.5, 0.5) places the widget at (150, 100).
        position = GXPoint(parentSize.width * m_obPositionPercent.x, parentSize.height * m_obPositionPercent.y);
    } else if (parentSize.width > 0.0f && parentSize.height > 0.0f) {
        m_obPositionPercent = GXPoint(position.x / parentSize.width, position.y / parentSize.height);
    } else {
        m_obPositionPercent = GXPoint(0.0f, 0.0f);
    }
    setPosition(position);
}

Widget* Widget::getWidgetParent()
{
    return dynamic_cast<Widget*>(getParent());
}

float Widget::getLeftEdgeInParent()
{
    // Example: x 100, anchor 0.5, width 40 gives a left edge of 80 and a right edge of 120.
    return getPosition().x - getAnchorPoint().x * m_obSize.width;
}

float Widget::getBottomEdgeInParent()
{
    return getPosition().y - getAnchorPoint().y * m_obSize.height;
}

float Widget::getRightEdgeInParent()
{
    return getLeftEdgeInParent() + m_obSize.width;
}

float Widget::getTopEdgeInParent()
{
    return getBottomEdgeInParent() + m_obSize.height;
}

void Widget::setName(const char* name)
{
    // A null name is stored as an empty string.
    m_strName = name ? name : "";
}

void Widget::setLayoutParameter(LayoutParameter* parameter)
{
    if (parameter) {
        // The key is the layout type, so each type holds one parameter and a new one replaces the
        // old.
        m_pLayoutParameterDictionary->setObject(parameter, static_cast<intptr_t>(parameter->getLayoutType()));
    }
}

LayoutParameter* Widget::getLayoutParameter(int type)
{
    return static_cast<LayoutParameter*>(m_pLayoutParameterDictionary->objectForKey(static_cast<intptr_t>(type)));
}

Widget* Widget::clone()
{
    Widget* copy = createEmptyCopy();
    copy->copyCommonProperties(this);
    copy->cloneChildrenFrom(this);
    return copy;
}

void Widget::copyCommonProperties(Widget* model)
{
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setZOrder(model->getZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    // The size fields are written directly, so no resize cascade runs until onSizeChanged at the
    // end.
    m_bIgnoreSize = model->m_bIgnoreSize;
    m_obSize = model->m_obSize;
    m_obCustomSize = model->m_obCustomSize;
    copyOwnProperties(model);
    m_eSizeType = model->m_eSizeType;
    m_obSizePercent = model->m_obSizePercent;
    m_ePositionType = model->m_ePositionType;
    m_obPositionPercent = model->m_obPositionPercent;
    // While the copy is not running, setPosition leaves the copied percent untouched.
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    // The two rotations one by one: a skewed model has no single rotation.
    setRotationX(model->getRotationX());
    setRotationY(model->getRotationY());
    setFlipX(model->isFlipX());
    setFlipY(model->isFlipY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(model->m_pLayoutParameterDictionary, element)
    {
        // Each parameter is cloned, so the copy shares none with the model.
        setLayoutParameter(static_cast<LayoutParameter*>(element->getObject())->clone());
    }
    onSizeChanged();
}

void Widget::updateAnchorPoint()
{
    setAnchorPoint(getAnchorPoint());
}

void Widget::applyColor(GXNode* node)
{
    // Nodes without the RGBA protocol are skipped.
    if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(node)) {
        rgba->setColor(m_tColor);
    }
}

void Widget::applyOpacity(GXNode* node)
{
    if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(node)) {
        rgba->setOpacity(m_cOpacity);
    }
}

void Widget::applyColorAndOpacity(GXNode* node)
{
    applyColor(node);
    applyOpacity(node);
}

void Widget::addRendererNode(GXNode* renderer, int zOrder)
{
    // Renderers are in neither list and carry an invalid tag, so tag and node lookups never return
    // them.
    GXNodeRGBA::addChild(renderer, zOrder, kGXNodeTagInvalid);
}

GXSize Widget::parentSize()
{
    GXNode* parent = getParent();
    if (!parent) {
        // With no parent the size is zero, so fractionOf gives 0 percents.
        return GXSizeZero;
    }
    if (auto* widgetParent = dynamic_cast<Widget*>(parent)) {
        return widgetParent->getSize();
    }
    return parent->getContentSize();
}

bool Widget::isInsideClippingAncestors(const GXPoint& pt)
{
    // Reset on each call and set only when a clipping layout ancestor is found.
    m_bAffectByClipping = false;
    Widget* ancestor = getWidgetParent();
    while (ancestor) {
        auto* layout = dynamic_cast<Layout*>(ancestor);
        // Stops at the nearest ancestor that is a Layout with clipping turned on.
        if (layout && layout->isClippingEnabled()) {
            break;
        }
        ancestor = ancestor->getWidgetParent();
    }
    if (!ancestor) {
        return true;
    }
    m_bAffectByClipping = true;
    // The point must lie in that layout's rectangle and, recursively, inside every clipping layout
    // above it. This also rewrites that layout's own clipping flag.
    return ancestor->hitTest(pt) && ancestor->isInsideClippingAncestors(pt);
}

void Widget::callTouchListener(TouchEventType event)
{
    // Both the target and the selector must be set, or no listener is called.
    if (m_pTouchEventListener && m_pfnTouchEventSelector) {
        (m_pTouchEventListener->*m_pfnTouchEventSelector)(this, event);
    }
}

}  // namespace gx::ui
