#pragma once

#include <string>

#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/UIScrollInterface.h"

namespace gx::ui {

// What a page view tells its page listener.
enum PageViewEventType {
    kPageViewEventTurning = 0,
};

using PageViewEventSelector = void (GXObject::*)(GXObject*, PageViewEventType);

// A horizontal strip of pages, each the size of the view, shown one at a
// time. A drag moves the whole strip; on release the view turns to the
// neighbouring page when the current one was dragged at least half its
// width, or else slides back, over 0.2 s. The pages are the view's own
// children, lying edge to edge with the current one at x = 0.
class PageView : public Layout, public UIScrollInterface {
public:
    PageView();
    ~PageView() override;

    static PageView* create();

    void update(float dt) override;
    bool init() override;
    using Layout::removeChild;
    // A page removed this way leaves the strip, which closes up around the current page.
    void removeChild(GXNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onStartRunning() override;
    void handleChildTouchEvent(int eventType, Widget* sender, const GXPoint& touchPoint) override;
    bool onTouchBegan(GXTouch* touch, GXEvent* event) override;
    void onTouchMoved(GXTouch* touch, GXEvent* event) override;
    void onTouchEnded(GXTouch* touch, GXEvent* event) override;
    void onTouchCancelled(GXTouch* touch, GXEvent* event) override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;
    void cloneChildrenFrom(Widget* model) override;
    // Pages are always placed side by side: other layout types are ignored.
    void setLayoutType(int type) override;
    int getLayoutType() override;
    void doLayout() override;

    void handlePress(const GXPoint& touchPoint) override;
    void handleMove(const GXPoint& touchPoint) override;
    void handleRelease(const GXPoint& touchPoint) override;
    void interceptChildTouch(int eventType, Widget* sender, const GXPoint& touchPoint) override;
    // Moves the strip by dx, stopped where the first or last page meets the
    // view's edge; false when the move was shortened.
    virtual bool scrollPages(float dx);

    // Appends a page; null, non-containers and pages already present are refused.
    void addPage(Layout* page);
    GXArray* getPages() { return m_pPages; }
    int getCurPageIndex() const { return m_nCurPageIdx; }
    // Slides the page of that index into view; indexes out of range are ignored.
    void scrollToPage(int index);
    bool isAutoScrolling() const { return m_bIsAutoScrolling; }
    // Null target switches the listener off. The target is not retained.
    void addEventListenerPageView(GXObject* target, PageViewEventSelector selector);

protected:
    float pagePositionX(int index) const;
    void updateEdgePages();
    void placePages();
    void movePages(float dx);
    void sendPageTurnedEvent();

    int m_nCurPageIdx;
    GXArray* m_pPages;
    int m_eTouchMoveDir;
    float m_fTouchStartLocation;
    float m_fTouchMoveStartLocation;
    GXPoint m_obMovePagePoint;
    Widget* m_pLeftChild;
    Widget* m_pRightChild;
    float m_fLeftBoundary;
    float m_fRightBoundary;
    bool m_bIsAutoScrolling;
    float m_fAutoScrollDistance;
    float m_fAutoScrollSpeed;
    int m_nAutoScrollDir;
    float m_fChildFocusCancelOffset;
    GXObject* m_pPageViewEventListener;
    PageViewEventSelector m_pfnPageViewEventSelector;
};

}  // namespace gx::ui
