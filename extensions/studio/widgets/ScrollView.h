#pragma once

#include <string>

#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/UIScrollInterface.h"

namespace gx::ui {

class ScrollInnerContainer;

enum ScrollViewDirection {
    kScrollViewDirNone = 0,
    kScrollViewDirVertical = 1,
    kScrollViewDirHorizontal = 2,
    kScrollViewDirBoth = 3,
};

// What a scroll view tells its scroll listener.
enum ScrollViewEventType {
    kScrollViewEventScrollToTop = 0,
    kScrollViewEventScrollToBottom = 1,
    kScrollViewEventScrollToLeft = 2,
    kScrollViewEventScrollToRight = 3,
    kScrollViewEventScrolling = 4,
    kScrollViewEventBounceTop = 5,
    kScrollViewEventBounceBottom = 6,
    kScrollViewEventBounceLeft = 7,
    kScrollViewEventBounceRight = 8,
};

using ScrollViewEventSelector = void (GXObject::*)(GXObject*, ScrollViewEventType);

// A window onto a larger inner container that the finger drags, with
// inertia after a quick drag and, when enabled, an elastic bounce at the
// edges. Every child widget and node goes into the inner container; the view
// only moves that container. Boundaries, edges and destinations are in the
// view's node space, where the window runs from (0, 0) to its size.
class ScrollView : public Layout, public UIScrollInterface {
public:
    ScrollView();
    ~ScrollView() override;

    static ScrollView* create();

    void update(float dt) override;
    bool init() override;
    void addChild(GXNode* child) override;
    void addChild(GXNode* child, int zOrder) override;
    void addChild(GXNode* child, int zOrder, int tag) override;
    GXNode* getChildByTag(int tag) override;
    GXArray* getChildren() override;
    unsigned int getChildrenCount() const override;
    void removeChild(GXNode* child) override;
    void removeChild(GXNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onStartRunning() override;
    Widget* getChildByName(const char* name) override;
    void addNode(GXNode* node) override;
    void addNode(GXNode* node, int zOrder) override;
    void addNode(GXNode* node, int zOrder, int tag) override;
    GXNode* getNodeByTag(int tag) override;
    GXArray* getNodes() override;
    void removeNode(GXNode* node) override;
    void removeNodeByTag(int tag) override;
    void removeAllNodes() override;
    void handleChildTouchEvent(int eventType, Widget* sender, const GXPoint& touchPoint) override;
    bool onTouchBegan(GXTouch* touch, GXEvent* event) override;
    void onTouchMoved(GXTouch* touch, GXEvent* event) override;
    void onTouchEnded(GXTouch* touch, GXEvent* event) override;
    void onTouchCancelled(GXTouch* touch, GXEvent* event) override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    void initRenderer() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;
    void cloneChildrenFrom(Widget* model) override;
    void setLayoutType(int type) override;
    int getLayoutType() override;
    // The inner container places its own children.
    void doLayout() override;

    // Stores the direction; nothing moves.
    virtual void setDirection(int direction);
    // Moves the content by (dx, dy) within the boundaries; false when a
    // boundary shortened the move.
    virtual bool scrollChildren(float dx, float dy);
    // After a release: a bounce when an edge is out, else inertia.
    virtual void endSlide();

    void handlePress(const GXPoint& touchPoint) override;
    void handleMove(const GXPoint& touchPoint) override;
    void handleRelease(const GXPoint& touchPoint) override;
    void interceptChildTouch(int eventType, Widget* sender, const GXPoint& touchPoint) override;

    int getDirection() const { return m_eDirection; }
    ScrollInnerContainer* getInnerContainer() const { return m_pInnerContainer; }
    // Never smaller than the view; the part in view stays where it was.
    void setInnerContainerSize(const GXSize& size);
    const GXSize& getInnerContainerSize() const;
    // A timed scroll to a horizontal place: 0 the left end, 100 the right end.
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void jumpToLeft();
    void setBounceEnabled(bool enabled) { m_bBounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bBounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { m_bInertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_bInertiaScrollEnabled; }
    bool isAutoScrolling() const { return m_bAutoScroll; }
    bool isBouncing() const { return m_bBouncing; }
    // Null target switches the listener off. The target is not retained.
    void addEventListenerScrollView(GXObject* target, ScrollViewEventSelector selector);

protected:
    void moveInnerContainer(float dx, float dy);
    void advanceAutoScroll(float dt);
    void stopAutoScroll();
    void startAutoScroll(const GXPoint& direction, float speed, bool attenuated, float acceleration);
    void startAutoScrollToDestination(const GXPoint& destination, float time, bool attenuated);
    // Shortens the offsets so the content stops at the destination; false
    // when it did.
    bool clampToDestination(float& dx, float& dy);
    void jumpToDestination(const GXPoint& destination);
    bool startBounceIfNeeded();
    void markBounceEdges();
    void startBounce(const GXPoint& direction, float speed);
    void advanceBounce(float dt);
    bool bounceMove(float dx, float dy);
    void stopBounce();
    void startSlideRecord();
    void accumulateSlideTime(float dt);
    void sendScrollEvent(ScrollViewEventType event);

    ScrollInnerContainer* m_pInnerContainer;
    int m_eDirection;
    GXPoint m_obTouchBeganPoint;
    GXPoint m_obTouchMovedPoint;
    GXPoint m_obTouchEndedPoint;
    GXPoint m_obTouchMovingPoint;
    GXPoint m_obAutoScrollDir;
    float m_fTopBoundary;
    float m_fBottomBoundary;
    float m_fLeftBoundary;
    float m_fRightBoundary;
    float m_fBounceTopBoundary;
    float m_fBounceBottomBoundary;
    float m_fBounceLeftBoundary;
    float m_fBounceRightBoundary;
    bool m_bAutoScroll;
    float m_fAutoScrollAddUpTime;
    float m_fAutoScrollOriginalSpeed;
    float m_fAutoScrollAcceleration;
    bool m_bIsAutoScrollSpeedAttenuated;
    bool m_bNeedCheckAutoScrollDestination;
    GXPoint m_obAutoScrollDestination;
    bool m_bPressed;
    float m_fSlidTime;
    GXPoint m_obMoveChildPoint;
    float m_fChildFocusCancelOffset;
    bool m_bLeftBounceNeeded;
    bool m_bTopBounceNeeded;
    bool m_bRightBounceNeeded;
    bool m_bBottomBounceNeeded;
    bool m_bBounceEnabled;
    bool m_bBouncing;
    GXPoint m_obBounceDir;
    float m_fBounceOriginalSpeed;
    bool m_bInertiaScrollEnabled;
    GXObject* m_pScrollViewEventListener;
    ScrollViewEventSelector m_pfnScrollViewEventSelector;
};

}  // namespace gx::ui
