/*
 * Places a layout's children in the layout's node space, whose origin is its lower-left corner.
 * Each placement reads a child's size and anchor through `Box` and sets the child's anchor
 * position. The linear placements skip children without a linear parameter. Vertical stacks from
 * the top edge downward and horizontal from the left edge rightward, each carrying a running edge
 * from one placed child to the next. The relative placement makes repeated passes over the
 * children and places a child only once the sibling it aligns against is placed, keeping that
 * progress in each parameter's `m_bPut`.
 */
#include "extensions/studio/widgets/LayoutPlacement.h"

#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/WidgetFinder.h"

namespace gx::ui {

namespace {

LinearLayoutParameter* linearParameterOf(Widget* child)
{
    return dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter(kLayoutParameterLinear));
}

RelativeLayoutParameter* relativeParameterOf(Widget* child)
{
    return dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter(kLayoutParameterRelative));
}

// A child's own rectangle and anchor, the quantities every placement reads.
struct Box {
    // Reads the size and anchor once, so the formulas below are evaluated on fixed values.
    explicit Box(Widget* child) : w(child->getSize().width), h(child->getSize().height)
    {
        const GXPoint& anchor = child->getAnchorPoint();
        ax = anchor.x;
        ay = anchor.y;
    }
    float w, h, ax, ay;

    // The x of the anchor that puts the left edge at x, the right edge at x,
    // or the centre at x; likewise for y.
    float leftAt(float x) const { return x + ax * w; }
    // Example: w=100, ax=0.5 and x=200 give 150, which leaves 50 to the right of the anchor and
    // puts the right edge at 200.
    float rightAt(float x) const { return x - (1.0f - ax) * w; }
    // Example: w=40, ax=0 and x=100 give 80, so the box spans 80 to 120 with its centre at 100.
    float centreXAt(float x) const { return x - w * (0.5f - ax); }
    float bottomAt(float y) const { return y + ay * h; }
    float topAt(float y) const { return y - (1.0f - ay) * h; }
    float centreYAt(float y) const { return y - h * (0.5f - ay); }
};

// The anchor position for an align value before the margin; S is the
// sibling for values 10 to 21, or null (then the position is (0, 0)).
GXPoint relativeBase(int align, const Box& box, Widget* sibling, const GXSize& layout)
{
    const float W = layout.width;
    const float H = layout.height;
    // An align against a sibling with no sibling found starts at the origin; `placeRelative` still
    // adds the margin offset.
    if (align >= kRelativeLocationAboveLeftAlign && align <= kRelativeLocationBelowRightAlign && !sibling) {
        return GXPoint(0.0f, 0.0f);
    }
    // These sibling edges and sizes stay 0 when there is no sibling, which only matters for the
    // layout-edge cases.
    float L = 0.0f, R = 0.0f, B = 0.0f, T = 0.0f, Sw = 0.0f, Sh = 0.0f;
    if (sibling) {
        L = sibling->getLeftEdgeInParent();
        R = sibling->getRightEdgeInParent();
        B = sibling->getBottomEdgeInParent();
        T = sibling->getTopEdgeInParent();
        Sw = sibling->getSize().width;
        Sh = sibling->getSize().height;
    }
    switch (align) {
    // Align 0 is placed like top-left.
    case kRelativeAlignNone:
    case kRelativeAlignParentTopLeft:
        // Example: a 300x200 layout and a 50x20 child anchored at (0.5, 0.5) give (25, 190), so
        // the left edge sits at 0 and the top edge at 200.
        return GXPoint(box.leftAt(0.0f), box.topAt(H));
    case kRelativeAlignParentTopCenterHorizontal:
        return GXPoint(box.centreXAt(W / 2.0f), box.topAt(H));
    case kRelativeAlignParentTopRight:
        return GXPoint(box.rightAt(W), box.topAt(H));
    case kRelativeAlignParentLeftCenterVertical:
        return GXPoint(box.leftAt(0.0f), box.centreYAt(H / 2.0f));
    case kRelativeAlignParentCenter:
        return GXPoint(box.centreXAt(W / 2.0f), box.centreYAt(H / 2.0f));
    case kRelativeAlignParentRightCenterVertical:
        return GXPoint(box.rightAt(W), box.centreYAt(H / 2.0f));
    case kRelativeAlignParentLeftBottom:
        return GXPoint(box.leftAt(0.0f), box.bottomAt(0.0f));
    case kRelativeAlignParentBottomCenterHorizontal:
        return GXPoint(box.centreXAt(W / 2.0f), box.bottomAt(0.0f));
    case kRelativeAlignParentRightBottom:
        return GXPoint(box.rightAt(W), box.bottomAt(0.0f));
    case kRelativeLocationAboveLeftAlign:
        // The child's bottom edge sits on the sibling's top edge, and their left edges line up.
        return GXPoint(box.leftAt(L), box.bottomAt(T));
    case kRelativeLocationAboveCenter:
        return GXPoint(box.centreXAt(L + Sw / 2.0f), box.bottomAt(T));
    case kRelativeLocationAboveRightAlign:
        return GXPoint(box.rightAt(R), box.bottomAt(T));
    case kRelativeLocationLeftOfTopAlign:
        // The child's right edge meets the sibling's left edge, and their top edges line up.
        return GXPoint(box.rightAt(L), box.topAt(T));
    case kRelativeLocationLeftOfCenter:
        return GXPoint(box.rightAt(L), box.centreYAt(B + Sh / 2.0f));
    case kRelativeLocationLeftOfBottomAlign:
        return GXPoint(box.rightAt(L), box.bottomAt(B));
    case kRelativeLocationRightOfTopAlign:
        return GXPoint(box.leftAt(R), box.topAt(T));
    case kRelativeLocationRightOfCenter:
        return GXPoint(box.leftAt(R), box.centreYAt(B + Sh / 2.0f));
    case kRelativeLocationRightOfBottomAlign:
        return GXPoint(box.leftAt(R), box.bottomAt(B));
    case kRelativeLocationBelowLeftAlign:
        return GXPoint(box.leftAt(L), box.topAt(B));
    case kRelativeLocationBelowCenter:
        return GXPoint(box.centreXAt(L + Sw / 2.0f), box.topAt(B));
    case kRelativeLocationBelowRightAlign:
        return GXPoint(box.rightAt(R), box.topAt(B));
    // Align values outside 0 to 21 start at the origin.
    default:
        return GXPoint(0.0f, 0.0f);
    }
}

// Which margins push an aligned child: the side it is aligned to keeps its
// margin, a centred axis none.
GXPoint relativeMarginOffset(int align, const Margin& margin)
{
    enum Side { kNone, kLeft, kRight, kTop, kBottom };
    struct Rule {
        Side x, y;
    };
    // Indexed by align value 0 to 21, one entry each. A left or bottom margin moves the child in
    // +x or +y, and a right or top margin moves it in −x or −y. Example: align 9 (right-bottom)
    // with right 8 and bottom 4 gives (−8, 4).
    static const Rule kRules[] = {
        {kLeft, kTop},     {kLeft, kTop},    {kNone, kTop},    {kRight, kTop},    {kLeft, kNone},   {kNone, kNone},
        {kRight, kNone},   {kLeft, kBottom}, {kNone, kBottom}, {kRight, kBottom}, {kLeft, kBottom}, {kNone, kBottom},
        {kRight, kBottom}, {kRight, kTop},   {kRight, kNone},  {kRight, kBottom}, {kLeft, kTop},    {kLeft, kNone},
        {kLeft, kBottom},  {kLeft, kTop},    {kNone, kTop},    {kRight, kTop},
    };
    // Align values outside the table get no margin offset.
    if (align < 0 || align >= static_cast<int>(sizeof(kRules) / sizeof(kRules[0]))) {
        return GXPoint(0.0f, 0.0f);
    }
    const Rule& rule = kRules[align];
    const float x = rule.x == kLeft ? margin.left : (rule.x == kRight ? -margin.right : 0.0f);
    const float y = rule.y == kTop ? -margin.top : (rule.y == kBottom ? margin.bottom : 0.0f);
    return GXPoint(x, y);
}

Widget* childAt(Layout* layout, unsigned int index)
{
    // Children are read as `Widget`s by position in the child list, so placement follows that
    // order.
    return static_cast<Widget*>(layout->getChildren()->objectAtIndex(index));
}

}  // namespace

void placeLinearVertical(Layout* layout)
{
    const GXSize& size = layout->getSize();
    // The running top edge starts at the layout's top and moves down past each placed child.
    float top = size.height;
    for (unsigned int i = 0; i < layout->getChildrenCount(); ++i) {
        Widget* child = childAt(layout, i);
        LinearLayoutParameter* parameter = linearParameterOf(child);
        if (!parameter) {
            continue;
        }
        const Box box(child);
        // Every gravity except right and centre-horizontal puts the left edge at 0.
        float x = box.leftAt(0.0f);
        if (parameter->getGravity() == kLinearGravityRight) {
            x = box.rightAt(size.width);
        } else if (parameter->getGravity() == kLinearGravityCenterHorizontal) {
            x = box.centreXAt(size.width / 2.0f);
        }
        const Margin& margin = parameter->getMargin();
        // The left margin is added whatever the gravity. Example: a top of 200, a 40-tall child
        // with ay=0 and a top margin of 10 give y = 160 − 10 = 150.
        child->setPosition(GXPoint(x + margin.left, box.topAt(top) - margin.top));
        // The next child's top is this child's bottom edge less its bottom margin, so the two
        // margins stack between neighbours.
        top = child->getBottomEdgeInParent() - margin.bottom;
    }
}

void placeLinearHorizontal(Layout* layout)
{
    const GXSize& size = layout->getSize();
    // The running left edge starts at 0 and moves right past each placed child.
    float left = 0.0f;
    for (unsigned int i = 0; i < layout->getChildrenCount(); ++i) {
        Widget* child = childAt(layout, i);
        LinearLayoutParameter* parameter = linearParameterOf(child);
        if (!parameter) {
            continue;
        }
        const Box box(child);
        // Every gravity except bottom and centre-vertical puts the top edge at the layout's top.
        float y = box.topAt(size.height);
        if (parameter->getGravity() == kLinearGravityBottom) {
            y = box.bottomAt(0.0f);
        } else if (parameter->getGravity() == kLinearGravityCenterVertical) {
            y = box.centreYAt(size.height / 2.0f);
        }
        const Margin& margin = parameter->getMargin();
        child->setPosition(GXPoint(box.leftAt(left) + margin.left, y - margin.top));
        // The next child's left is this child's right edge plus its right margin.
        left = child->getRightEdgeInParent() + margin.right;
    }
}

void placeRelative(Layout* layout)
{
    // Counts the children to place and clears their flags from any earlier pass, so every relative
    // child is placed afresh.
    unsigned int unplaced = 0;
    for (unsigned int i = 0; i < layout->getChildrenCount(); ++i) {
        if (RelativeLayoutParameter* parameter = relativeParameterOf(childAt(layout, i))) {
            parameter->m_bPut = false;
            ++unplaced;
        }
    }
    // Each pass places every child whose sibling is ready. A child listed before the sibling it
    // depends on waits for a later pass.
    while (unplaced > 0) {
        bool placedAny = false;
        for (unsigned int i = 0; i < layout->getChildrenCount(); ++i) {
            Widget* child = childAt(layout, i);
            RelativeLayoutParameter* parameter = relativeParameterOf(child);
            if (!parameter || parameter->m_bPut) {
                continue;
            }
            const int align = parameter->getAlign();
            const char* relativeTo = parameter->getRelativeToName();
            // An empty relative-to name means no sibling is looked up.
            Widget* sibling =
                relativeTo[0] != '\0' ? WidgetFinder::findChildByRelativeName(layout, relativeTo) : nullptr;
            const bool againstSibling =
                align >= kRelativeLocationAboveLeftAlign && align <= kRelativeLocationBelowRightAlign;
            // The child waits only for a sibling that has a relative parameter not yet placed. A
            // sibling without one counts as already placed.
            if (againstSibling && sibling) {
                RelativeLayoutParameter* siblingParameter = relativeParameterOf(sibling);
                if (siblingParameter && !siblingParameter->m_bPut) {
                    continue;
                }
            }
            // The sibling is passed only for align values 10 to 21. For the layout-edge values it
            // is ignored even when it is named.
            const GXPoint base = relativeBase(align, Box(child), againstSibling ? sibling : nullptr, layout->getSize());
            child->setPosition(base + relativeMarginOffset(align, parameter->getMargin()));
            parameter->m_bPut = true;
            --unplaced;
            placedAny = true;
        }
        // A pass that places nothing means the remaining children wait on each other or on
        // themselves. They are left where they were.
        if (!placedAny) {
            break;
        }
    }
}

}  // namespace gx::ui
