/*
 * Loads a check box's five pictures from parsed JSON options or from a binary tree node. The JSON
 * path lets WidgetReader apply the common properties, tries each kImages key, then applies
 * colours; the binary path walks the staged properties between prepare and apply and acts only on
 * picture keys.
 */
#include "extensions/studio/readers/CheckBoxReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/CheckBox.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("CheckBoxReader", CheckBoxReader::createInstance);

using ImageLoader = void (ui::CheckBox::*)(const char*, int);

// The five pictures, in the order a file gives them.
const struct {
    const char* key;
    ImageLoader load;
} kImages[] = {
    {"backGroundBoxData", &ui::CheckBox::loadBackGroundTexture},
    {"backGroundBoxSelectedData", &ui::CheckBox::loadBackGroundSelectedTexture},
    {"frontCrossData", &ui::CheckBox::loadFrontCrossTexture},
    {"backGroundBoxDisabledData", &ui::CheckBox::loadBackGroundDisabledTexture},
    {"frontCrossDisabledData", &ui::CheckBox::loadFrontCrossDisabledTexture},
};

}  // namespace

CheckBoxReader* CheckBoxReader::getInstance()
{
    return readerInstance<CheckBoxReader>();
}

GXObject* CheckBoxReader::createInstance()
{
    return getInstance();
}

void CheckBoxReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* checkBox = static_cast<ui::CheckBox*>(widget);
    // Pictures of an unrecognised resource type are skipped; the rest load in kImages order.
    for (const auto& image : kImages) {
        const JsonImage read = readJsonImage(options, image.key);
        if (read.isKnownType()) {
            (checkBox->*image.load)(read.nameOrNull(), read.resourceType);
        }
    }
    setColorPropsFromJson(widget, options);
}

void CheckBoxReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    auto* checkBox = static_cast<ui::CheckBox*>(widget);
    prepareStagedProperties(widget);
    // The value text is unused: a picture is read from the attribute node itself, and keys other
    // than the five picture keys change nothing.
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string&, BinNode* attribute) {
        for (const auto& image : kImages) {
            std::string name;
            int resourceType = 0;
            // strcmp runs first, so readBinaryImageName is called only for the one matching key.
            if (std::strcmp(key, image.key) == 0 && readBinaryImageName(pLoader, attribute, name, resourceType)) {
                (checkBox->*image.load)(name.c_str(), resourceType);
            }
        }
    });
    applyStagedProperties(widget);
}

}  // namespace gx::extension
