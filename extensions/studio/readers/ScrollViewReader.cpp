/*
 * Reads a scroll view's properties from JSON or from binary nodes, after the panel keys that
 * LayoutReader handles. The file-static record registers the reader with the object factory by
 * name, and createInstance hands out the one shared instance on every call.
 */
#include "extensions/studio/readers/ScrollViewReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/ScrollView.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("ScrollViewReader", ScrollViewReader::createInstance);

}  // namespace

ScrollViewReader* ScrollViewReader::getInstance()
{
    return readerInstance<ScrollViewReader>();
}

GXObject* ScrollViewReader::createInstance()
{
    return getInstance();
}

void ScrollViewReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    LayoutReader::setPropsFromJson(widget, options);
    auto* scrollView = static_cast<ui::ScrollView*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    // Missing keys give a 200 by 200 inner container.
    scrollView->setInnerContainerSize(
        GXSize(h->getFloatValue(options, "innerWidth", 200.0f), h->getFloatValue(options, "innerHeight", 200.0f)));
    // The file stores direction as a number; a missing key gives 1.0, which becomes 1.
    scrollView->setDirection(truncateToInt(h->getFloatValue(options, "direction", 1.0f)));
    scrollView->setBounceEnabled(h->getBoolValue(options, "bounceEnable"));
    setColorPropsFromJson(widget, options);
}

void ScrollViewReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    LayoutReader::setPropsFromBinary(widget, pLoader, pNode);
    auto* scrollView = static_cast<ui::ScrollView*>(widget);
    // A side the node doesn't list keeps GXSize's default value, not the JSON path's 200.
    GXSize innerSize;
    BinNode* attributes = pNode->GetChildArray(pLoader);
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        const char* key = attributes[i].GetName(pLoader);
        const std::string value = attributes[i].GetValue(pLoader);
        if (std::strcmp(key, "innerWidth") == 0) {
            innerSize.width = valueToFloat(value);
        } else if (std::strcmp(key, "innerHeight") == 0) {
            innerSize.height = valueToFloat(value);
        } else if (std::strcmp(key, "direction") == 0) {
            scrollView->setDirection(valueToInt(value));
        } else if (std::strcmp(key, "bounceEnable") == 0) {
            scrollView->setBounceEnabled(valueToBool(value));
        }
    }
    // Set once after the loop, since width and height arrive as separate keys in any order.
    scrollView->setInnerContainerSize(innerSize);
}

}  // namespace gx::extension
