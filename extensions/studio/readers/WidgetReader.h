#pragma once

#include <string>

#include "extensions/studio/readers/BinLoader.h"

#include "engine/GXTypes.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"
#include "extensions/studio/readers/ReaderSingleton.h"
#include "extensions/studio/readers/WidgetReaderProtocol.h"

namespace gx::extension {

// Copies the options every widget has (size, position, names, scale,
// visibility, layout parameter, colour) onto a widget, and serves the plain
// widget class. The readers of the other widget classes derive from it and
// add their own keys. One instance per reader class lives for the process.
//
// Binary options are read in one pass in file order; the keys whose effect
// depends on others (size, percents, position, colour, opacity, anchor) are
// staged in the reader and applied together once the pass is over.
class WidgetReader : public GXObject, public WidgetReaderProtocol {
public:
    static WidgetReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setColorPropsFromJson(ui::Widget* widget, const rapidjson::Value& options);
    // The common keys of a binary node, each applied as it is met.
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

    static int valueToInt(const std::string& value);
    static float valueToFloat(const std::string& value);
    // Only "1" is true.
    static bool valueToBool(const std::string& value);
    // A float truncated toward zero, clamped to the int range first (NaN
    // gives 0): the files come from outside.
    static int truncateToInt(float value);

    // Open and close a staged pass over a binary node. The pass starts from
    // the widget's own size, percents, position, opacity and anchor, so a
    // node that lacks one of them keeps the widget's value rather than what
    // an earlier node left in this shared reader.
    void prepareStagedProperties(ui::Widget* widget);
    void applyStagedProperties(ui::Widget* widget);
    // Handles a common key of the staged pass; false when the key is not one.
    bool setStagedPropertyFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pAttribute);
    // The staged pass over a binary node's attributes in file order: each
    // common key is staged or applied, every other one goes to ownKey
    // (key, value, attribute).
    template <class OwnKey>
    void walkStagedProperties(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode, OwnKey ownKey);

    // An image attribute names its path in its first child and its resource
    // type in its third. False when it has fewer children than that: such an
    // attribute names no image.
    static bool readBinaryImage(BinLoader* pLoader, BinNode* pImage, std::string& path, int& resourceType);
    // The path of an image attribute, completed with the layout file's folder
    // for a file (resource type 0); the empty text for a path shorter than
    // three characters, an unknown type, or an attribute without three children.
    static std::string getBinaryResourcePath(BinLoader* pLoader, BinNode* pImage, int resourceType);
    // Both of the above: the completed name and the stored type of an image
    // attribute, or false when it names no image.
    static bool readBinaryImageName(BinLoader* pLoader, BinNode* pImage, std::string& name, int& resourceType);

    // A JSON image value: an object of "resourceType" and "path" under key.
    struct JsonImage {
        // 0 a file, 1 a sprite-frame name, anything else names no image.
        int resourceType = 0;
        // A file's path completed with the layout file's folder, a sprite
        // frame's name as it stands.
        std::string name;
        // False for a file without a path, or a frame whose path is missing.
        bool hasName = false;

        bool isKnownType() const { return resourceType == 0 || resourceType == 1; }
        // Null when there is no name, as the image loaders take it.
        const char* nameOrNull() const { return hasName ? name.c_str() : nullptr; }
    };
    static JsonImage readJsonImage(const rapidjson::Value& options, const char* key);

    // "ignoreSize" when present, the size and position types and their percents.
    static void setSizeTypesFromJson(ui::Widget* widget, const rapidjson::Value& options);
    // A linear (type 1) or relative (type 2) "layoutParameter" with its
    // margins; any other type, or none, sets nothing.
    static void setLayoutParameterFromJson(ui::Widget* widget, const rapidjson::Value& options);

    // "anchorPointX" and "anchorPointY", each defaulting to the middle of a
    // plain widget and the corner of a container, then "flipX" and "flipY".
    static void setAnchorAndFlipFromJson(ui::Widget* widget, const rapidjson::Value& options);

    // "capInsetsX", "capInsetsY", "capInsetsWidth" and "capInsetsHeight"; the
    // sides default to sizeDefault.
    static GXRect capInsetsFromJson(const rapidjson::Value& options, float sizeDefault);
    // Sets the side of capInsets that a binary key names; false for other keys.
    static bool readCapInset(const char* key, const std::string& value, GXRect& capInsets);

protected:
    template <class Reader>
    friend Reader* readerInstance();

    WidgetReader();
    ~WidgetReader() override;

    // The font a file's title and text use when it names none.
    static constexpr const char* kDefaultFontName = "微软雅黑";

    // The layout file's folder, with its trailing "/".
    static const std::string& filePath();
    // The common keys that act as they are met, in both binary passes; false
    // when the key is not one of them.
    static bool setImmediatePropertyFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pAttribute);
    static void setLayoutParameterFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pParameter);

    float m_fSizePercentX;
    float m_fSizePercentY;
    float m_fPositionPercentX;
    float m_fPositionPercentY;
    float m_fWidth;
    float m_fHeight;
    _gxColor3B m_color;
    int m_nOpacity;
    GXPoint m_position;
    bool m_bAdaptScreen;
    GXPoint m_anchorPoint;
};

template <class OwnKey>
void WidgetReader::walkStagedProperties(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode, OwnKey ownKey)
{
    BinNode* attributes = pNode->GetChildArray(pLoader);
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        BinNode* attribute = &attributes[i];
        if (!setStagedPropertyFromBinary(widget, pLoader, attribute)) {
            ownKey(attribute->GetName(pLoader), std::string(attribute->GetValue(pLoader)), attribute);
        }
    }
}

}  // namespace gx::extension
