/*
 * Holds the steps of reading a layout that don't depend on its format: resolving the design size,
 * refusing over-deep widget trees, building a JSON file's tree and turning class names into
 * widgets and readers made by the object factory. createWidgetTree stores the file path, loads
 * sprite sheets and records the design size, then hands the widget tree to the format's
 * createWidgetFromJsonValue once the depth check passes. The name helpers are static and share no
 * state.
 */
#include "extensions/studio/readers/WidgetPropertiesReader.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/readers/WidgetReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/CheckBox.h"
#include "extensions/studio/widgets/ImageView.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/LabelAtlas.h"
#include "extensions/studio/widgets/LabelBMFont.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/ListView.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/PageView.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "extensions/studio/widgets/Slider.h"
#include "extensions/studio/widgets/TextField.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::extension {

GXSize WidgetPropertiesReader::designSize(float width, float height)
{
    // Either side zero or negative falls back to the whole window: 0 by 640 gives the window size,
    // 960 by 640 stays as it is.
    if (width <= 0.0f || height <= 0.0f) {
        return GXDirector::sharedDirector()->getWinSize();
    }
    return GXSize(width, height);
}

namespace {

void logTooDeep(const char* fileName)
{
    gxLog("gx: layout %s nests its widgets more than %d levels deep: refused", fileName ? fileName : "",
          WidgetPropertiesReader::kMaxWidgetDepth);
}

}  // namespace

bool WidgetPropertiesReader::jsonTreeWithinDepth(const rapidjson::Value& tree, const char* fileName)
{
    JsonHelper* h = JsonHelper::sharedHelper();
    // An explicit stack of node and depth pairs, with the root at depth 1, so depth costs heap
    // entries rather than call frames.
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&tree, 1}};
    while (!pending.empty()) {
        const auto [widget, depth] = pending.back();
        pending.pop_back();
        const int childCount = h->getArrayCount(*widget, "children");
        // Only a node at the limit that still has children fails: a chain of exactly 1000 levels
        // passes, 1001 is refused.
        if (childCount > 0 && depth == kMaxWidgetDepth) {
            logTooDeep(fileName);
            return false;
        }
        for (int i = 0; i < childCount; ++i) {
            pending.emplace_back(&h->getSubValueFromArray(*widget, "children", i), depth + 1);
        }
    }
    return true;
}

bool WidgetPropertiesReader::binaryTreeWithinDepth(BinLoader* pLoader, BinNode* pTree, const char* fileName)
{
    // A widget's attributes hold its "children", a list whose records are
    // widgets; the loader has made sure the nodes form a tree.
    std::vector<std::pair<BinNode*, int>> pending{{pTree, 1}};
    while (!pending.empty()) {
        const auto [widget, depth] = pending.back();
        pending.pop_back();
        BinNode* attributes = widget->GetChildArray(pLoader);
        for (int i = 0; i < widget->GetChildNum(); ++i) {
            // Only attributes named "children" with type 4 are followed, and within them only
            // entries of type 3 count as widgets; anything else is skipped.
            if (std::strcmp(attributes[i].GetName(pLoader), "children") != 0 || attributes[i].GetType(pLoader) != 4) {
                continue;
            }
            BinNode* children = attributes[i].GetChildArray(pLoader);
            for (int j = 0; j < attributes[i].GetChildNum(); ++j) {
                if (children[j].GetType(pLoader) != 3) {
                    continue;
                }
                // Refused on the first widget child found under a node already at the limit, the
                // same rule as the JSON walk.
                if (depth == kMaxWidgetDepth) {
                    logTooDeep(fileName);
                    return false;
                }
                pending.emplace_back(&children[j], depth + 1);
            }
        }
    }
    return true;
}

ui::Widget* WidgetPropertiesReader::createWidgetTree(const rapidjson::Value& data, const char* fullPath,
                                                     const char* fileName)
{
    JsonHelper* h = JsonHelper::sharedHelper();
    // Stored first: the sprite-sheet names here and the file names in the format's property
    // setters are joined to it.
    m_strFilePath = fullPath;
    const int textureCount = h->getArrayCount(data, "textures");
    for (int i = 0; i < textureCount; ++i) {
        const char* sheet = h->getStringValueFromArray(data, "textures", i);
        if (sheet) {
            // Plain string concatenation with no separator added; null entries in the list are
            // skipped.
            GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((m_strFilePath + sheet).c_str());
        }
    }
    const float designWidth = h->getFloatValue(data, "designWidth");
    const float designHeight = h->getFloatValue(data, "designHeight");
    // Only logged; reading goes on, and designSize gives the window's size instead.
    if (designWidth <= 0.0f || designHeight <= 0.0f) {
        gxLog("Read design size error!");
    }
    // Recorded under fileName before the tree is built.
    GUIReader::sharedReader()->setFileDesignSize(fileName, designSize(designWidth, designHeight));
    const rapidjson::Value& tree = h->getSubValue(data, "widgetTree");
    // A too-deep tree returns null before any widget is made or any animation loaded; sprite
    // sheets and design size are already registered by then.
    if (!jsonTreeWithinDepth(tree, fileName)) {
        return nullptr;
    }
    ui::Widget* root = createWidgetFromJsonValue(tree);
    if (!root) {
        return nullptr;
    }
    // A root with no size of its own takes the file's recorded design width and height.
    if (root->getContentSize().equals(GXSizeZero)) {
        root->setSize(GXSize(designWidth, designHeight));
    }
    // Actions are loaded last, once the root exists for them to refer to.
    ActionManager::sharedManager()->loadActionsFromJson(fileName, h->getSubValue(data, "animation"), root);
    return root;
}

std::string WidgetPropertiesReader::mapLegacyClassName(const std::string& className)
{
    // Example: "Panel" gives "Layout"; any name not listed, such as "Button", comes back
    // unchanged.
    if (className == "Panel") {
        return "Layout";
    }
    if (className == "TextArea") {
        return "Label";
    }
    if (className == "TextButton") {
        return "Button";
    }
    return className;
}

ui::Widget* WidgetPropertiesReader::createWidgetByClassName(const std::string& className)
{
    // Null when the mapped name isn't registered or the made object isn't a widget.
    return dynamic_cast<ui::Widget*>(ObjectFactory::sharedFactory()->createObjectByName(mapLegacyClassName(className)));
}

std::string WidgetPropertiesReader::readerNameForClassName(const std::string& className)
{
    // Example: "Panel" gives "LayoutReader", "LabelArea" gives "LabelReader", "Slider" gives
    // "SliderReader".
    std::string name = className;
    if (name == "Panel") {
        name = "Layout";
    } else if (name == "LabelArea") {
        name = "Label";
    } else if (name == "TextButton") {
        name = "Button";
    }
    return name + "Reader";
}

WidgetReaderProtocol* WidgetPropertiesReader::createReaderByName(const std::string& readerName)
{
    // Null when nothing is registered under the name or the object isn't a reader.
    return dynamic_cast<WidgetReaderProtocol*>(ObjectFactory::sharedFactory()->createObjectByName(readerName));
}

// The tests run in this order and the first to pass wins, so LabelAtlas and LabelBMFont come
// before Label, and ListView, ScrollView and PageView before Layout.
std::string WidgetPropertiesReader::readerNameForWidget(ui::Widget* widget)
{
    if (!widget) {
        // A null widget gets an empty name.
        return std::string();
    }
    // Most specific first: a derived class without a reader of its own is
    // read by its nearest base's reader.
    if (dynamic_cast<ui::Button*>(widget)) {
        return "ButtonReader";
    }
    if (dynamic_cast<ui::CheckBox*>(widget)) {
        return "CheckBoxReader";
    }
    if (dynamic_cast<ui::ImageView*>(widget)) {
        return "ImageViewReader";
    }
    if (dynamic_cast<ui::LabelAtlas*>(widget)) {
        return "LabelAtlasReader";
    }
    if (dynamic_cast<ui::LabelBMFont*>(widget)) {
        return "LabelBMFontReader";
    }
    if (dynamic_cast<ui::Label*>(widget)) {
        return "LabelReader";
    }
    if (dynamic_cast<ui::LoadingBar*>(widget)) {
        return "LoadingBarReader";
    }
    if (dynamic_cast<ui::Slider*>(widget)) {
        return "SliderReader";
    }
    if (dynamic_cast<ui::TextField*>(widget)) {
        return "TextFieldReader";
    }
    if (dynamic_cast<ui::ListView*>(widget)) {
        return "ListViewReader";
    }
    if (dynamic_cast<ui::ScrollView*>(widget)) {
        return "ScrollViewReader";
    }
    if (dynamic_cast<ui::PageView*>(widget)) {
        return "PageViewReader";
    }
    if (dynamic_cast<ui::Layout*>(widget)) {
        return "LayoutReader";
    }
    // A widget matching none of the classes above gets the base reader.
    return "WidgetReader";
}

}  // namespace gx::extension
