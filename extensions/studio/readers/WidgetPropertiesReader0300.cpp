/*
 * Builds widget trees from layout data of the newer format, read either from JSON values or from
 * binary nodes. Each node's classname picks a widget from the class factory and a reader for its
 * options. Children are built by recursion and attached through placeChild, and a node that yields
 * no widget drops its whole subtree. For binary files, createWidgetTreeFromBinary first sets
 * m_strFilePath to the layout's folder. The texture sheets here and the image paths in the setters
 * are resolved against that folder.
 */
#include "extensions/studio/readers/WidgetPropertiesReader0300.h"

#include <cstdlib>
#include <cstring>

#include "engine/platform/GXFileUtils.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/WidgetReaderProtocol.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/ListView.h"
#include "extensions/studio/widgets/PageView.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::extension {

namespace {

// Parsed without recursion, so that deeply nested text cannot exhaust the stack.
void parseJson(rapidjson::Document& document, const char* text)
{
    document.Parse<rapidjson::kParseIterativeFlag>(text);
    if (document.HasParseError()) {
        // A failed parse leaves the document null rather than partly filled, and that null value
        // is still handed to the custom-property callback.
        document.SetNull();
    }
}

// Returns the first direct child whose name matches exactly (strcmp is case-sensitive), or nullptr
// when none does.
BinNode* findChild(BinLoader* pLoader, BinNode* pNode, const char* name)
{
    BinNode* children = pNode->GetChildArray(pLoader);
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        if (std::strcmp(children[i].GetName(pLoader), name) == 0) {
            return &children[i];
        }
    }
    return nullptr;
}

}  // namespace

ui::Widget* WidgetPropertiesReader0300::createWidgetFromJsonValue(const rapidjson::Value& data)
{
    // Returns nullptr when the node has no classname or the factory knows no such class; the
    // caller then skips this node and all its children.
    JsonHelper* h = JsonHelper::sharedHelper();
    const char* className = h->getStringValue(data, "classname");
    if (!className) {
        return nullptr;
    }
    const rapidjson::Value& options = h->getSubValue(data, "options");
    ui::Widget* widget = createWidgetByClassName(className);
    if (!widget) {
        return nullptr;
    }
    // A reader registered for the class name wins. Otherwise the reader for the widget fills the
    // ordinary options, and the class's callback gets customProperty parsed as JSON. When neither
    // reader exists, no options are set, but the children are still built.
    if (WidgetReaderProtocol* reader = createReaderByName(readerNameForClassName(className))) {
        setPropsWithReader(reader, widget, options);
    } else if (WidgetReaderProtocol* fallback = createReaderByName(readerNameForWidget(widget))) {
        setPropsWithReader(fallback, widget, options);
        // Stays null when customProperty is missing or fails to parse, so the callback is still
        // called, with a null value.
        rapidjson::Document custom;
        const char* customProperty = h->getStringValue(options, "customProperty");
        if (customProperty) {
            parseJson(custom, customProperty);
        }
        setCustomWidgetProps(className, widget, custom);
    }
    const int childCount = h->getArrayCount(data, "children");
    // Children are built depth first, in array order; a child that yields no widget is skipped and
    // the rest still attach.
    for (int i = 0; i < childCount; ++i) {
        if (ui::Widget* child = createWidgetFromJsonValue(h->getSubValueFromArray(data, "children", i))) {
            placeChild(widget, child);
        }
    }
    return widget;
}

void WidgetPropertiesReader0300::setPropsWithReader(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                    const rapidjson::Value& options)
{
    reader->setPropsFromJson(widget, options);
}

void WidgetPropertiesReader0300::setCustomWidgetProps(const std::string& className, ui::Widget* widget,
                                                      const rapidjson::Value& customOptions)
{
    GUIReader* guiReader = GUIReader::sharedReader();
    const auto objects = guiReader->getParseObjectMap();
    const auto callbacks = guiReader->getParseCallBackMap();
    const auto object = objects.find(className);
    const auto callback = callbacks.find(className);
    // Both a parse object and a member callback must be registered under the class name and be
    // non-null; otherwise the custom options are ignored.
    if (object == objects.end() || callback == callbacks.end() || !object->second || !callback->second) {
        return;
    }
    (object->second->*(callback->second))(className, widget, customOptions);
}

ui::Widget* WidgetPropertiesReader0300::createWidgetTreeFromBinary(BinLoader* pLoader, BinNode* pRoot,
                                                                   const char* fileName)
{
    const std::string fullPath = GXFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
    const size_t slash = fullPath.find_last_of('/');
    // The folder keeps its trailing slash: a full path /res/ui/main.csb gives /res/ui/. A path
    // with no slash gives an empty folder, so later names are used as they stand.
    m_strFilePath = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);

    // Children are read in file order, so the design size counts only if its nodes come before
    // widgetTree; otherwise it stays 0 by 0.
    float designWidth = 0.0f;
    float designHeight = 0.0f;
    ui::Widget* root = nullptr;
    BinNode* children = pRoot->GetChildArray(pLoader);
    for (int i = 0; i < pRoot->GetChildNum(); ++i) {
        BinNode* child = &children[i];
        const char* name = child->GetName(pLoader);
        if (std::strcmp(name, "textures") == 0) {
            BinNode* sheets = child->GetChildArray(pLoader);
            for (int j = 0; j < child->GetChildNum(); ++j) {
                // Each sheet name is taken relative to the layout's folder, and its frames are
                // added to the shared sprite frame cache.
                const std::string sheet = m_strFilePath + sheets[j].GetValue(pLoader);
                GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
            }
        } else if (std::strcmp(name, "designWidth") == 0) {
            designWidth = static_cast<float>(std::atof(child->GetValue(pLoader)));
        } else if (std::strcmp(name, "designHeight") == 0) {
            designHeight = static_cast<float>(std::atof(child->GetValue(pLoader)));
        } else if (std::strcmp(name, "widgetTree") == 0) {
            // The design size is recorded for the file even when no tree gets built.
            GUIReader::sharedReader()->setFileDesignSize(fileName, designSize(designWidth, designHeight));
            // Only a node of type 3 that passes the depth check is built;
            // createWidgetFromBinaryNode requires the same type of each child.
            if (child->GetType(pLoader) == 3 && binaryTreeWithinDepth(pLoader, child, fileName)) {
                root = createWidgetFromBinaryNode(pLoader, child);
            }
            // A root that came out with no size takes the design size, e.g. 960 by 640 read from
            // the nodes above.
            if (root && root->getContentSize().equals(GXSizeZero)) {
                root->setSize(GXSize(designWidth, designHeight));
            }
        }
    }
    if (root) {
        // Animation is loaded only once a root exists, taken from the first root child named
        // animation.
        if (BinNode* animation = findChild(pLoader, pRoot, "animation")) {
            ActionManager::sharedManager()->loadActionsFromBinary(fileName, root, pLoader, animation);
        }
    }
    return root;
}

ui::Widget* WidgetPropertiesReader0300::createWidgetFromBinaryNode(BinLoader* pLoader, BinNode* pNode)
{
    std::string className;
    ui::Widget* widget = nullptr;
    BinNode* childrenNode = nullptr;
    BinNode* optionsNode = nullptr;
    BinNode* attributes = pNode->GetChildArray(pLoader);
    // Attributes may come in any order, and only classname, children and options are read. An
    // empty classname makes no widget, so the function returns nullptr.
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        const char* name = attributes[i].GetName(pLoader);
        if (std::strcmp(name, "classname") == 0) {
            const char* value = attributes[i].GetValue(pLoader);
            if (value[0] != '\0') {
                className = value;
                widget = createWidgetByClassName(className);
            }
        } else if (std::strcmp(name, "children") == 0) {
            childrenNode = &attributes[i];
        } else if (std::strcmp(name, "options") == 0) {
            optionsNode = &attributes[i];
        }
    }
    if (!widget) {
        return nullptr;
    }
    // Without an options node the widget keeps its defaults and gets no custom properties, yet its
    // children are still built.
    if (optionsNode) {
        if (WidgetReaderProtocol* reader = createReaderByName(readerNameForClassName(className))) {
            setPropsWithReaderFromBinary(reader, widget, pLoader, optionsNode);
        } else if (WidgetReaderProtocol* fallback = createReaderByName(readerNameForWidget(widget))) {
            setPropsWithReaderFromBinary(fallback, widget, pLoader, optionsNode);
            rapidjson::Document custom;
            if (BinNode* customProperty = findChild(pLoader, optionsNode, "customProperty")) {
                parseJson(custom, customProperty->GetValue(pLoader));
            }
            setCustomWidgetProps(className, widget, custom);
        }
    }
    // Children are read only from a node of type 4, and each entry whose type is not 3 is skipped.
    if (childrenNode && childrenNode->GetType(pLoader) == 4) {
        BinNode* children = childrenNode->GetChildArray(pLoader);
        for (int i = 0; i < childrenNode->GetChildNum(); ++i) {
            if (children[i].GetType(pLoader) != 3) {
                continue;
            }
            if (ui::Widget* child = createWidgetFromBinaryNode(pLoader, &children[i])) {
                placeChild(widget, child);
            }
        }
    }
    return widget;
}

void WidgetPropertiesReader0300::setPropsWithReaderFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                              BinLoader* pLoader, BinNode* pOptions)
{
    reader->setPropsFromBinary(widget, pLoader, pOptions);
}

void WidgetPropertiesReader0300::placeChild(ui::Widget* parent, ui::Widget* child)
{
    // Page views are tested first, then list views, which take every child through addItem; any
    // other parent uses addChild.
    if (auto* pageView = dynamic_cast<ui::PageView*>(parent)) {
        // Only containers can be pages; the page view passes others over.
        if (auto* page = dynamic_cast<ui::Layout*>(child)) {
            pageView->addPage(page);
        }
    } else if (auto* listView = dynamic_cast<ui::ListView*>(parent)) {
        listView->addItem(child);
    } else {
        parent->addChild(child);
    }
}

}  // namespace gx::extension
