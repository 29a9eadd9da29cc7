/*
 * Creates and copies the three kinds of layout parameter. Each `create` goes through `gxCreate`
 * with an init callback that always reports success. `clone` asks the object's own class for a
 * default instance through the virtual `createEmptyCopy`, then fills it with `copyFrom`.
 * `copyFrom` copies the margin first, then the derived fields, and only when the model is of the
 * same kind.
 */
#include "extensions/studio/widgets/LayoutParameter.h"

#include "engine/foundation/gxCreate.h"

namespace gx::ui {

// Default-constructed, so all four sides are 0.
const Margin MarginZero;

namespace {

template <class T>
T* createParameter()
{
    return gxCreate<T>([](T*) { return true; });
}

}  // namespace

LayoutParameter* LayoutParameter::create()
{
    return createParameter<LayoutParameter>();
}

LayoutParameter* LayoutParameter::createEmptyCopy()
{
    return create();
}

void LayoutParameter::copyFrom(LayoutParameter* model)
{
    m_margin = model->m_margin;
}

LayoutParameter* LayoutParameter::clone()
{
    LayoutParameter* copy = createEmptyCopy();
    // Both calls dispatch on the dynamic type, so a linear or relative parameter clones into its
    // own class with its gravity, or its align and names, kept.
    copy->copyFrom(this);
    return copy;
}

LinearLayoutParameter* LinearLayoutParameter::create()
{
    return createParameter<LinearLayoutParameter>();
}

LayoutParameter* LinearLayoutParameter::createEmptyCopy()
{
    return create();
}

void LinearLayoutParameter::copyFrom(LayoutParameter* model)
{
    LayoutParameter::copyFrom(model);
    // A model of another kind leaves this parameter's gravity as it was and copies only the
    // margin.
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model)) {
        m_eLinearGravity = linear->m_eLinearGravity;
    }
}

RelativeLayoutParameter* RelativeLayoutParameter::create()
{
    return createParameter<RelativeLayoutParameter>();
}

LayoutParameter* RelativeLayoutParameter::createEmptyCopy()
{
    return create();
}

void RelativeLayoutParameter::copyFrom(LayoutParameter* model)
{
    LayoutParameter::copyFrom(model);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        m_eRelativeAlign = relative->m_eRelativeAlign;
        m_strRelativeWidgetName = relative->m_strRelativeWidgetName;
        m_strRelativeLayoutName = relative->m_strRelativeLayoutName;
    }
}

}  // namespace gx::ui
