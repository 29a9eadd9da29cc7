/*
 * Fills a list view from a layout file. The scroll-view reader handles the inherited keys first,
 * then this reader sets direction, gravity and item margin, so these setters have the last word.
 * The JSON side gives each key a default. The binary side scans the node's children itself instead
 * of using the staged walk.
 */
#include "extensions/studio/readers/ListViewReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/ListView.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("ListViewReader", ListViewReader::createInstance);

}  // namespace

ListViewReader* ListViewReader::getInstance()
{
    return readerInstance<ListViewReader>();
}

GXObject* ListViewReader::createInstance()
{
    return getInstance();
}

void ListViewReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    ScrollViewReader::setPropsFromJson(widget, options);
    auto* listView = static_cast<ui::ListView*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    // A list runs across unless it says otherwise, unlike a scroll view.
    listView->setDirection(truncateToInt(h->getFloatValue(options, "direction", 2.0f)));
    listView->setGravity(h->getIntValue(options, "gravity", 3));
    listView->setItemMargin(h->getFloatValue(options, "itemMargin"));
}

void ListViewReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    ScrollViewReader::setPropsFromBinary(widget, pLoader, pNode);
    auto* listView = static_cast<ui::ListView*>(widget);
    BinNode* attributes = pNode->GetChildArray(pLoader);
    // Every child of the node is examined. Keys that match nothing here, including those the
    // scroll-view pass already used, are left alone.
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        const char* key = attributes[i].GetName(pLoader);
        const std::string value = attributes[i].GetValue(pLoader);
        // Binary stores direction as an int, whereas JSON reads it as a float.
        if (std::strcmp(key, "direction") == 0) {
            listView->setDirection(valueToInt(value));
        } else if (std::strcmp(key, "gravity") == 0) {
            listView->setGravity(valueToInt(value));
        } else if (std::strcmp(key, "itemMargin") == 0) {
            listView->setItemMargin(valueToFloat(value));
        }
    }
}

}  // namespace gx::extension
