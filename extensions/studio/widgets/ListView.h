#pragma once

#include <string>

#include "extensions/studio/widgets/ScrollView.h"

namespace gx::ui {

// How the items line up across the list: the first three for vertical
// lists, the last three for horizontal ones.
enum ListViewGravity {
    kListViewGravityLeft = 0,
    kListViewGravityRight = 1,
    kListViewGravityCenterHorizontal = 2,
    kListViewGravityTop = 3,
    kListViewGravityBottom = 4,
    kListViewGravityCenterVertical = 5,
};

// What a list view tells its list listener about the item under a touch.
enum ListViewEventType {
    kListViewOnSelectedItemStart = 0,
    kListViewOnSelectedItemEnd = 1,
};

using ListViewEventSelector = void (GXObject::*)(GXObject*, ListViewEventType);

// A scroll view whose content is one row or column of items, placed by the
// inner container's linear layout with a gap between neighbours. It
// remembers which item the last touch began or ended on.
class ListView : public ScrollView {
public:
    ListView();
    ~ListView() override;

    static ListView* create();

    bool init() override;
    void sortAllChildren() override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;
    void cloneChildrenFrom(Widget* model) override;
    // Vertical and horizontal only: other directions leave it as it is.
    void setDirection(int direction) override;
    void interceptChildTouch(int eventType, Widget* sender, const GXPoint& touchPoint) override;

    // Items join the list only here; they are laid out at the next draw.
    void addItem(Widget* item);
    GXArray* getItems() { return m_pItems; }
    // -1 for null and for a widget that is not an item.
    int getIndex(Widget* item) const;
    void setGravity(int gravity);
    int getGravity() const { return m_eGravity; }
    void setItemMargin(float margin);
    float getItemMargin() const { return m_fItemMargin; }
    // Null is ignored. The model is kept and cloned with the list.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return m_pModel; }
    // The item the last touch began, ended or was cancelled on.
    int getCurSelectedIndex() const { return m_nCurSelectedIndex; }
    // Null target switches the listener off. The target is not retained.
    void addEventListenerListView(GXObject* target, ListViewEventSelector selector);

protected:
    void applyItemLayoutParameter(Widget* item);
    void updateInnerContainerSize();
    void refreshItems();
    void sendSelectedItemEvent(int touchEvent);

    Widget* m_pModel;
    int m_eGravity;
    float m_fItemMargin;
    GXObject* m_pListViewEventListener;
    ListViewEventSelector m_pfnListViewEventSelector;
    int m_nCurSelectedIndex;
    bool m_bRefreshViewDirty;
    GXArray* m_pItems;
};

}  // namespace gx::ui
