#pragma once

#include <cstdint>
#include <string>

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXGeometry.h"
#include "extensions/studio/widgets/LayoutParameter.h"

namespace gx {
class GXEvent;
class GXTouch;
}  // namespace gx

namespace gx::ui {

// What a widget tells its touch listener.
enum TouchEventType {
    kTouchEventBegan = 0,
    kTouchEventMoved = 1,
    // Released over the widget.
    kTouchEventEnded = 2,
    // Released elsewhere, or the touch was cancelled.
    kTouchEventCancelled = 3,
};

enum BrightStyle {
    kBrightStyleNone = -1,
    kBrightStyleNormal = 0,
    kBrightStyleHighlight = 1,
};

enum SizeType {
    kSizeAbsolute = 0,
    kSizePercent = 1,
};

enum PositionType {
    kPositionAbsolute = 0,
    kPositionPercent = 1,
};

enum WidgetType {
    kWidgetTypeWidget = 0,
    kWidgetTypeContainer = 1,
};

// A member operation of the listener's target, called with the widget and the event.
using TouchEventSelector = void (GXObject::*)(GXObject*, TouchEventType);

// The base of every user-interface element. Child widgets are kept apart
// from plain nodes (addNode) and from the renderer nodes that draw a
// widget (node children of tag -1 in neither list). Size and position are
// given in points or as fractions of the parent's size, and follow every
// size change of the parent. A disabled widget and its subtree are neither
// drawn nor touched; visibility plays no part in touches.
class Widget : public GXNodeRGBA {
public:
    Widget();
    ~Widget() override;

    static Widget* create();

    bool init() override;

    using GXNodeRGBA::setPosition;
    void setPosition(const GXPoint& pos) override;
    // The size field; widgets with a renderer give the renderer's size, which
    // is what an ignored size follows.
    const GXSize& getContentSize() override;

    // Widgets only: plain nodes go through addNode.
    void addChild(GXNode* child) override;
    void addChild(GXNode* child, int zOrder) override;
    void addChild(GXNode* child, int zOrder, int tag) override;
    // Searches child widgets only.
    GXNode* getChildByTag(int tag) override;
    // The child widgets, without plain nodes and renderers.
    GXArray* getChildren() override;
    unsigned int getChildrenCount() const override;
    void removeChild(GXNode* child) override;
    void removeChild(GXNode* child, bool cleanup) override;
    using GXNodeRGBA::removeChildByTag;
    void removeChildByTag(int tag, bool cleanup) override;
    // Child widgets only: plain nodes and renderers stay.
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Keeps the child-widget list in z order too.
    void sortAllChildren() override;
    void onStartRunning() override;
    void onStopRunning() override;
    void drawSubtree() override;
    std::uint8_t getOpacity() override;
    void setOpacity(std::uint8_t opacity) override;
    const _gxColor3B& getColor() override;
    void setColor(const _gxColor3B& color) override;

    // Passed on to every child widget, recursively.
    virtual void setEnabled(bool enabled);
    virtual void setTouchEnabled(bool enabled);
    // The first direct child widget of that exact name; grandchildren are not searched.
    virtual Widget* getChildByName(const char* name);
    virtual void addNode(GXNode* node);
    virtual void addNode(GXNode* node, int zOrder);
    virtual void addNode(GXNode* node, int zOrder, int tag);
    virtual GXNode* getNodeByTag(int tag);
    virtual GXArray* getNodes();
    virtual void removeNode(GXNode* node);
    virtual void removeNodeByTag(int tag);
    virtual void removeAllNodes();
    virtual void setFlipX(bool flipX);
    virtual bool isFlipX();
    virtual void setFlipY(bool flipY);
    virtual bool isFlipY();
    // A descendant's touch; passed up unchanged unless a container intercepts it.
    virtual void handleChildTouchEvent(int eventType, Widget* sender, const GXPoint& touchPoint);
    virtual void setSize(const GXSize& size);
    virtual void setSizePercent(const GXPoint& percent);
    // What child widgets measure themselves against.
    virtual const GXSize& getSizeForLayout();
    // A world point inside the widget's rectangle, edges included.
    virtual bool hitTest(const GXPoint& pt);
    virtual bool onTouchBegan(GXTouch* touch, GXEvent* event);
    virtual void onTouchMoved(GXTouch* touch, GXEvent* event);
    virtual void onTouchEnded(GXTouch* touch, GXEvent* event);
    virtual void onTouchCancelled(GXTouch* touch, GXEvent* event);
    virtual void setIgnoreSize(bool ignore);
    virtual GXNode* getRendererNode();
    virtual std::string getDescription() const;
    virtual GXObject* getExtraObject();
    virtual void setExtraObject(GXObject* object);
    // Called after every size change: child widgets adapt to the new size.
    virtual void onSizeChanged();
    virtual void initRenderer();
    virtual void showNormalState();
    virtual void showPressedState();
    virtual void showDisabledState();
    virtual void updateRendererColor();
    virtual void updateRendererOpacity();
    virtual void updateRendererColorAndOpacity();
    virtual void updateRendererFlipX();
    virtual void updateRendererFlipY();
    virtual Widget* createEmptyCopy();
    virtual void copyOwnProperties(Widget* model);
    virtual void cloneChildrenFrom(Widget* model);

    // Null target switches the listener off. The target is not retained.
    void setTouchEventListener(GXObject* target, TouchEventSelector selector);

    bool isEnabled() const { return m_bEnabled; }
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    bool isBright() const { return m_bBright; }
    bool isFocused() const { return m_bFocus; }
    bool isIgnoreSize() const { return m_bIgnoreSize; }
    int getBrightState() const { return m_nBrightStyle; }
    void setBright(bool bright);
    void setFocused(bool focus);
    void setBrightState(int style);

    const GXSize& getSize() const { return m_obSize; }
    const GXSize& getCustomSize() const { return m_obCustomSize; }
    // Types take effect at the next adaptation to the parent.
    void setSizeType(int type) { m_eSizeType = type; }
    int getSizeType() const { return m_eSizeType; }
    const GXPoint& getSizePercent() const { return m_obSizePercent; }
    void setPositionType(int type) { m_ePositionType = type; }
    int getPositionType() const { return m_ePositionType; }
    void setPositionPercent(const GXPoint& percent);
    const GXPoint& getPositionPercent() const { return m_obPositionPercent; }

    void adaptToParentSize();
    void adaptToParentSize(const GXSize& parentSize);

    // The parent when it is a widget, else null.
    Widget* getWidgetParent();
    // The widget's rectangle in its parent's coordinates.
    float getLeftEdgeInParent();
    float getBottomEdgeInParent();
    float getRightEdgeInParent();
    float getTopEdgeInParent();

    const GXPoint& getTouchBeganPoint() const { return m_obTouchStartPos; }
    const GXPoint& getTouchMovePoint() const { return m_obTouchMovePos; }
    const GXPoint& getTouchEndPoint() const { return m_obTouchEndPos; }
    // The last touch began on this widget.
    bool isHit() const { return m_bHit; }
    bool isAffectByClipping() const { return m_bAffectByClipping; }

    // Null is taken as the empty name.
    void setName(const char* name);
    const char* getName() const { return m_strName.c_str(); }
    int getWidgetType() const { return m_nWidgetType; }
    void setActionTag(int tag) { m_nActionTag = tag; }
    int getActionTag() const { return m_nActionTag; }

    // Replaces the parameter of the same type; null is ignored.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter(int type);

    // A deep copy: children and properties, without the listener, the
    // extra object and the plain nodes.
    Widget* clone();
    void copyCommonProperties(Widget* model);

    // Sets the anchor point again, so renderers that follow it are refreshed.
    void updateAnchorPoint();
    // Give the node the widget's colour and/or opacity when it has them;
    // other nodes are left alone.
    void applyColor(GXNode* node);
    void applyOpacity(GXNode* node);
    void applyColorAndOpacity(GXNode* node);

protected:
    // Renderers are node children of tag -1 in neither list.
    void addRendererNode(GXNode* renderer, int zOrder);
    // The parent's size as setSize measures against: a parent widget's size,
    // or the content size of a plain parent node.
    GXSize parentSize();
    // The point lies inside every clipping layout above this widget.
    bool isInsideClippingAncestors(const GXPoint& pt);
    void callTouchListener(TouchEventType event);

    bool m_bEnabled;
    bool m_bBright;
    bool m_bTouchEnabled;
    bool m_bFocus;
    int m_nBrightStyle;
    GXPoint m_obTouchStartPos;
    GXPoint m_obTouchMovePos;
    GXPoint m_obTouchEndPos;
    GXObject* m_pTouchEventListener;
    TouchEventSelector m_pfnTouchEventSelector;
    std::string m_strName;
    int m_nWidgetType;
    int m_nActionTag;
    GXSize m_obSize;
    GXSize m_obCustomSize;
    bool m_bIgnoreSize;
    bool m_bAffectByClipping;
    int m_eSizeType;
    GXPoint m_obSizePercent;
    int m_ePositionType;
    GXPoint m_obPositionPercent;
    bool m_bReorderWidgetChildDirty;
    bool m_bHit;
    GXArray* m_pWidgetChildren;
    GXDictionary* m_pLayoutParameterDictionary;
    GXArray* m_pNodes;
    _gxColor3B m_tColor;
    std::uint8_t m_cOpacity;
    bool m_bFlipX;
    bool m_bFlipY;
    GXObject* m_pExtraObject;
};

}  // namespace gx::ui
