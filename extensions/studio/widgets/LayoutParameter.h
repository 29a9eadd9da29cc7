#pragma once

#include <string>

#include "engine/foundation/GXObject.h"

namespace gx::ui {

// Space kept around a widget by the container that places it.
class Margin {
public:
    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    void setMargin(float l, float t, float r, float b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

extern const Margin MarginZero;

// The kind of a layout parameter, which is also its key in a widget's
// parameters: a widget holds at most one of each kind.
enum LayoutParameterType {
    kLayoutParameterNone = 0,
    kLayoutParameterLinear = 1,
    kLayoutParameterRelative = 2,
};

// Where a linear layout puts a child across its direction.
enum LinearGravity {
    kLinearGravityNone = 0,
    kLinearGravityLeft = 1,
    kLinearGravityTop = 2,
    kLinearGravityRight = 3,
    kLinearGravityBottom = 4,
    kLinearGravityCenterVertical = 5,
    kLinearGravityCenterHorizontal = 6,
};

// Where a relative layout puts a child: against the layout's own edges (1 to
// 9) or against a sibling named by its relative name (10 to 21).
enum RelativeAlign {
    kRelativeAlignNone = 0,
    kRelativeAlignParentTopLeft = 1,
    kRelativeAlignParentTopCenterHorizontal = 2,
    kRelativeAlignParentTopRight = 3,
    kRelativeAlignParentLeftCenterVertical = 4,
    kRelativeAlignParentCenter = 5,
    kRelativeAlignParentRightCenterVertical = 6,
    kRelativeAlignParentLeftBottom = 7,
    kRelativeAlignParentBottomCenterHorizontal = 8,
    kRelativeAlignParentRightBottom = 9,
    kRelativeLocationAboveLeftAlign = 10,
    kRelativeLocationAboveCenter = 11,
    kRelativeLocationAboveRightAlign = 12,
    kRelativeLocationLeftOfTopAlign = 13,
    kRelativeLocationLeftOfCenter = 14,
    kRelativeLocationLeftOfBottomAlign = 15,
    kRelativeLocationRightOfTopAlign = 16,
    kRelativeLocationRightOfCenter = 17,
    kRelativeLocationRightOfBottomAlign = 18,
    kRelativeLocationBelowLeftAlign = 19,
    kRelativeLocationBelowCenter = 20,
    kRelativeLocationBelowRightAlign = 21,
};

// What a container needs to know to place one child: its margin, and in the
// derived kinds how to align it.
class LayoutParameter : public GXObject {
public:
    LayoutParameter() = default;

    static LayoutParameter* create();

    void setMargin(const Margin& margin) { m_margin = margin; }
    const Margin& getMargin() const { return m_margin; }
    int getLayoutType() const { return m_eLayoutParameterType; }

    // A parameter of the same class with default values.
    virtual LayoutParameter* createEmptyCopy();
    // Copies what the model shares with this class; a model of another kind
    // gives its margin only.
    virtual void copyFrom(LayoutParameter* model);

    LayoutParameter* clone();

protected:
    explicit LayoutParameter(int type) : m_eLayoutParameterType(type) {}

    Margin m_margin;
    int m_eLayoutParameterType = kLayoutParameterNone;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    LinearLayoutParameter() : LayoutParameter(kLayoutParameterLinear) {}

    static LinearLayoutParameter* create();

    void setGravity(int gravity) { m_eLinearGravity = gravity; }
    int getGravity() const { return m_eLinearGravity; }

    LayoutParameter* createEmptyCopy() override;
    void copyFrom(LayoutParameter* model) override;

protected:
    int m_eLinearGravity = kLinearGravityNone;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    RelativeLayoutParameter() : LayoutParameter(kLayoutParameterRelative) {}

    static RelativeLayoutParameter* create();

    void setAlign(int align) { m_eRelativeAlign = align; }
    int getAlign() const { return m_eRelativeAlign; }
    // Null is taken as the empty name.
    void setRelativeToName(const char* name) { m_strRelativeWidgetName = name ? name : ""; }
    const char* getRelativeToName() const { return m_strRelativeWidgetName.c_str(); }
    void setRelativeName(const char* name) { m_strRelativeLayoutName = name ? name : ""; }
    const char* getRelativeName() const { return m_strRelativeLayoutName.c_str(); }

    LayoutParameter* createEmptyCopy() override;
    void copyFrom(LayoutParameter* model) override;

    // Set by the relative layout once it has placed the widget in its current pass.
    bool m_bPut = false;

protected:
    int m_eRelativeAlign = kRelativeAlignNone;
    std::string m_strRelativeWidgetName;
    std::string m_strRelativeLayoutName;
};

}  // namespace gx::ui
