/*
 * Two searches over widget trees that look only at child widgets as getChildren lists them, so
 * plain nodes and renderers are never visited.
 */
#include "extensions/studio/widgets/WidgetFinder.h"

#include <cstring>

#include "extensions/studio/widgets/Widget.h"

namespace gx::ui {

Widget* WidgetFinder::findChildByRelativeName(Widget* root, const char* name)
{
    // A null root or name finds nothing, so strcmp is never reached with a null name.
    if (!root || !name) {
        return nullptr;
    }
    for (GXObject* object : *root->getChildren()) {
        auto* child = static_cast<Widget*>(object);
        // A child with no relative parameter gives null from the cast and is skipped.
        auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter(kLayoutParameterRelative));
        if (parameter && std::strcmp(parameter->getRelativeName(), name) == 0) {
            return child;
        }
    }
    return nullptr;
}

Widget* WidgetFinder::findByActionTag(Widget* root, int tag)
{
    if (!root) {
        return nullptr;
    }
    // The root is tested before its children, so when an ancestor and a descendant share a tag,
    // the ancestor is found.
    if (root->getActionTag() == tag) {
        return root;
    }
    for (GXObject* child : *root->getChildren()) {
        // The first match in any subtree ends the whole search; the static_cast relies on
        // getChildren holding widgets only.
        if (Widget* found = findByActionTag(static_cast<Widget*>(child), tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace gx::ui
