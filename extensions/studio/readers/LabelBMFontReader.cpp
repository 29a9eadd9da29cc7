/*
 * Fills a bitmap-font label from a layout file, in JSON or binary form. A static registration puts
 * the reader in the object factory under its name, and its creator hands back whatever getInstance
 * returns. Both setters cast the widget to a bitmap-font label. They set the font only when the
 * image record is of resource type 0, then set the text.
 */
#include "extensions/studio/readers/LabelBMFontReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/LabelBMFont.h"

namespace gx::extension {

namespace {

// Built during static initialisation, so the factory holds this reader's creator before anything
// asks for it by name.
const ObjectFactory::TInfo s_registration("LabelBMFontReader", LabelBMFontReader::createInstance);

}  // namespace

LabelBMFontReader* LabelBMFontReader::getInstance()
{
    return readerInstance<LabelBMFontReader>();
}

GXObject* LabelBMFontReader::createInstance()
{
    return getInstance();
}

void LabelBMFontReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* label = static_cast<ui::LabelBMFont*>(widget);
    // Only a font in a file can be read; a sprite frame gives none.
    const JsonImage font = readJsonImage(options, "fileNameData");
    if (font.resourceType == 0 && font.hasName) {
        label->setFntFile(font.name.c_str());
    }
    label->setText(JsonHelper::sharedHelper()->getStringValue(options, "text", "Text Label"));
    setColorPropsFromJson(widget, options);
}

void LabelBMFontReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    auto* label = static_cast<ui::LabelBMFont*>(widget);
    // The binary walk sits between prepareStagedProperties and applyStagedProperties. The callback
    // acts only on the font and text keys and passes over the rest.
    prepareStagedProperties(widget);
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode* attribute) {
        std::string name;
        int resourceType = 0;
        if (std::strcmp(key, "fileNameData") == 0) {
            if (readBinaryImageName(pLoader, attribute, name, resourceType) && resourceType == 0) {
                label->setFntFile(name.c_str());
            }
        } else if (std::strcmp(key, "text") == 0) {
            label->setText(value.c_str());
        }
    });
    applyStagedProperties(widget);
}

}  // namespace gx::extension
