#pragma once

namespace gx::ui {

class Widget;

// Searches over widget trees.
class WidgetFinder {
public:
    // The first direct child of the root whose relative layout parameter
    // carries the name; grandchildren are not searched.
    static Widget* findChildByRelativeName(Widget* root, const char* name);
    // The root or the first widget below it, depth first in list order, with the action tag.
    static Widget* findByActionTag(Widget* root, int tag);
};

}  // namespace gx::ui
