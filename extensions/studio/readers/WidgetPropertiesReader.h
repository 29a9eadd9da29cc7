#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"

namespace gx::ui {
class Widget;
}  // namespace gx::ui

namespace gx::extension {

class BinLoader;
struct BinNode;
class WidgetReaderProtocol;

// Builds the widget tree of one layout file, in the manner of one format
// version. Made for one read and deleted after it.
class WidgetPropertiesReader : public GXObject {
public:
    // The top level of a JSON file, alike in every format: sprite sheets,
    // design size, the widget tree and its animation.
    virtual ui::Widget* createWidgetTree(const rapidjson::Value& data, const char* fullPath, const char* fileName);
    virtual ui::Widget* createWidgetFromJsonValue(const rapidjson::Value& data) = 0;
    virtual void setPropsWithReader(WidgetReaderProtocol* reader, ui::Widget* widget,
                                    const rapidjson::Value& options) = 0;
    virtual void setCustomWidgetProps(const std::string& className, ui::Widget* widget,
                                      const rapidjson::Value& customOptions) = 0;
    virtual ui::Widget* createWidgetTreeFromBinary(BinLoader* pLoader, BinNode* pRoot, const char* fileName) = 0;
    virtual ui::Widget* createWidgetFromBinaryNode(BinLoader* pLoader, BinNode* pNode) = 0;
    virtual void setPropsWithReaderFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget, BinLoader* pLoader,
                                              BinNode* pOptions) = 0;

    // Old layout files name a few classes by their former names.
    static std::string mapLegacyClassName(const std::string& className);
    static ui::Widget* createWidgetByClassName(const std::string& className);
    // The reader's registered name: the old names map differently here
    // ("LabelArea" to a label's reader, "TextArea" to nothing registered).
    static std::string readerNameForClassName(const std::string& className);
    static WidgetReaderProtocol* createReaderByName(const std::string& readerName);
    // The reader of the widget's most specific class that has one.
    static std::string readerNameForWidget(ui::Widget* widget);

    // The most levels a layout may nest its widgets: far above any real
    // layout, and shallow enough that building, drawing and releasing the
    // tree, each of which goes down one call a level, stay well within the
    // stack.
    static constexpr int kMaxWidgetDepth = 1000;

protected:
    // The design size a file records: the window's when either side is missing.
    static GXSize designSize(float width, float height);
    // True when the widget tree nests no deeper than kMaxWidgetDepth;
    // otherwise false, with a log line naming the file. Walked without
    // recursion, before anything is built.
    static bool jsonTreeWithinDepth(const rapidjson::Value& tree, const char* fileName);
    static bool binaryTreeWithinDepth(BinLoader* pLoader, BinNode* pTree, const char* fileName);

    std::string m_strFilePath;
};

}  // namespace gx::extension
