/*
 * Copies a widget node's common options from a layout file, JSON or binary, onto a ui::Widget, and
 * supplies image, cap-inset and conversion helpers that class readers share. JSON keys are read
 * through the JsonHelper singleton; binary options come as BinNode children whose name and value
 * strings are parsed with atoi or atof. setPropsFromBinary applies each key at once, while the
 * staged pass holds size, percents, position, colour, opacity and anchor in members until
 * applyStagedProperties. Those members belong to the one shared instance, so each staged pass must
 * run prepare, then the attribute calls, then apply, all on a single widget.
 */
#include "extensions/studio/readers/WidgetReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/GXDirector.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/readers/ReaderSingleton.h"
#include "extensions/studio/timeline/TimelineActionData.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::extension {

namespace {

// Pairs the name "WidgetReader" with createInstance in the object factory while static objects are
// constructed.
const ObjectFactory::TInfo s_registration("WidgetReader", WidgetReader::createInstance);

// Exact, case-sensitive comparison of a binary attribute name; both pointers must be non-null, as
// strcmp requires.
bool is(const char* key, const char* name)
{
    return std::strcmp(key, name) == 0;
}

// Shorthand for the shared JsonHelper that every JSON method here reads through.
JsonHelper* json()
{
    return JsonHelper::sharedHelper();
}

}  // namespace

// Staged values start at zero except the colour, which starts white; prepareStagedProperties
// overwrites every one of them from the widget before each staged pass.
WidgetReader::WidgetReader()
    : m_fSizePercentX(0.0f),
      m_fSizePercentY(0.0f),
      m_fPositionPercentX(0.0f),
      m_fPositionPercentY(0.0f),
      m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_color{255, 255, 255},
      m_nOpacity(0),
      m_bAdaptScreen(false)
{
}

WidgetReader::~WidgetReader() = default;

WidgetReader* WidgetReader::getInstance()
{
    return readerInstance<WidgetReader>();
}

// Hands out the shared instance rather than a new object, so every factory lookup gets the same
// reader and the same staged members.
GXObject* WidgetReader::createInstance()
{
    return getInstance();
}

const std::string& WidgetReader::filePath()
{
    // Read from the GUIReader singleton on each call, so it follows whatever path that reader
    // holds at the moment.
    return GUIReader::sharedReader()->getFilePath();
}

int WidgetReader::valueToInt(const std::string& value)
{
    // atoi gives 0 for text that does not start with a number, so a malformed value reads as 0 and
    // "12px" reads as 12.
    return std::atoi(value.c_str());
}

float WidgetReader::valueToFloat(const std::string& value)
{
    // atof parses as double and the result is narrowed to float; unparsable text gives 0.
    return static_cast<float>(std::atof(value.c_str()));
}

bool WidgetReader::valueToBool(const std::string& value)
{
    // Any text whose leading integer is 1 counts, so "1" and "1.5" are true while "true" and "2"
    // are false.
    return valueToInt(value) == 1;
}

int WidgetReader::truncateToInt(float value)
{
    // Checked first because fmax returns its other argument when one is NaN, which would otherwise
    // yield kMin instead of 0.
    if (std::isnan(value)) {
        return 0;
    }
    // The largest float below 2^31 and the smallest at -2^31 convert exactly.
    constexpr float kMax = 2147483520.0f;
    constexpr float kMin = -2147483648.0f;
    // Clamp, then cast, and the cast truncates toward zero: 3e9f gives 2147483520, -7.9f gives -7,
    // 12.6f gives 12.
    return static_cast<int>(std::fmin(std::fmax(value, kMin), kMax));
}

// Applies JSON options in a fixed order: size and position types with their percents first, then
// absolute size, identity, transform and visibility, with the layout parameter last.
void WidgetReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setSizeTypesFromJson(widget, options);
    widget->setSize(GXSize(h->getFloatValue(options, "width"), h->getFloatValue(options, "height")));
    widget->setTag(h->getIntValue(options, "tag"));
    widget->setActionTag(h->getIntValue(options, "actiontag"));
    // Attaches a new TimelineActionData built from the "actionTag" value as the widget's user
    // object.
    widget->setUserObject(studio::timeline::TimelineActionData::create(h->getIntValue(options, "actionTag")));
    widget->setTouchEnabled(h->getBoolValue(options, "touchAble"));
    const char* name = h->getStringValue(options, "name");
    // A missing name leaves the widget named "default", the same fallback the binary reader uses
    // for an empty value.
    widget->setName(name ? name : "default");
    widget->setPosition(GXPoint(h->getFloatValue(options, "x"), h->getFloatValue(options, "y")));
    // Scale falls back to 1 rather than 0, so a file that omits it leaves the widget at natural
    // size.
    widget->setScaleX(h->getFloatValue(options, "scaleX", 1.0f));
    widget->setScaleY(h->getFloatValue(options, "scaleY", 1.0f));
    widget->setRotation(h->getFloatValue(options, "rotation"));
    // Only an explicit key changes visibility; without it the widget keeps whatever it had.
    if (h->hasMember(options, "visible")) {
        widget->setVisible(h->getBoolValue(options, "visible"));
    }
    widget->setZOrder(h->getIntValue(options, "ZOrder"));
    setLayoutParameterFromJson(widget, options);
}

void WidgetReader::setSizeTypesFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    // Same present-only rule as visibility: without the key the widget's ignore-size setting is
    // left alone.
    if (h->hasMember(options, "ignoreSize")) {
        widget->setIgnoreSize(h->getBoolValue(options, "ignoreSize"));
    }
    widget->setSizeType(h->getIntValue(options, "sizeType"));
    widget->setPositionType(h->getIntValue(options, "positionType"));
    widget->setSizePercent(
        GXPoint(h->getFloatValue(options, "sizePercentX"), h->getFloatValue(options, "sizePercentY")));
    widget->setPositionPercent(
        GXPoint(h->getFloatValue(options, "positionPercentX"), h->getFloatValue(options, "positionPercentY")));
}

void WidgetReader::setLayoutParameterFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    // With no parameter object the widget keeps any layout parameter it already had.
    if (!h->hasMember(options, "layoutParameter")) {
        return;
    }
    const rapidjson::Value& layout = h->getSubValue(options, "layoutParameter");
    ui::LayoutParameter* parameter = nullptr;
    // The type picks the parameter class and its extra keys; the margins below are common to both
    // kinds.
    switch (h->getIntValue(layout, "type")) {
    case 1: {
        ui::LinearLayoutParameter* linear = ui::LinearLayoutParameter::create();
        linear->setGravity(h->getIntValue(layout, "gravity"));
        parameter = linear;
        break;
    }
    case 2: {
        ui::RelativeLayoutParameter* relative = ui::RelativeLayoutParameter::create();
        relative->setRelativeName(h->getStringValue(layout, "relativeName"));
        relative->setRelativeToName(h->getStringValue(layout, "relativeToName"));
        relative->setAlign(h->getIntValue(layout, "align"));
        parameter = relative;
        break;
    }
    default:
        // Unknown types return before the margin step, since parameter would still be null there.
        return;
    }
    parameter->setMargin(ui::Margin(h->getFloatValue(layout, "marginLeft"), h->getFloatValue(layout, "marginTop"),
                                    h->getFloatValue(layout, "marginRight"), h->getFloatValue(layout, "marginDown")));
    widget->setLayoutParameter(parameter);
}

void WidgetReader::setColorPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    // Opacity defaults to 255, fully opaque; the int is narrowed to a byte, so 256 would become 0.
    widget->setOpacity(static_cast<uint8_t>(h->getIntValue(options, "opacity", 255)));
    // All three channels must be present; a file with only some of them leaves the widget's colour
    // untouched.
    if (h->hasMember(options, "colorR") && h->hasMember(options, "colorG") && h->hasMember(options, "colorB")) {
        widget->setColor(_gxColor3B{static_cast<uint8_t>(h->getIntValue(options, "colorR")),
                                    static_cast<uint8_t>(h->getIntValue(options, "colorG")),
                                    static_cast<uint8_t>(h->getIntValue(options, "colorB"))});
    }
    // Anchor and flip ride along with colour, so a caller of this method gets all three.
    setAnchorAndFlipFromJson(widget, options);
}

void WidgetReader::setAnchorAndFlipFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    // Plain widgets turn about their middle, containers grow from their corner.
    const float anchorDefault = widget->getWidgetType() == ui::kWidgetTypeWidget ? 0.5f : 0.0f;
    // Each axis falls back on its own: a plain widget whose file gives only anchorPointX of 0.2
    // ends with an anchor of (0.2, 0.5).
    const float anchorX =
        h->hasMember(options, "anchorPointX") ? h->getFloatValue(options, "anchorPointX") : anchorDefault;
    const float anchorY =
        h->hasMember(options, "anchorPointY") ? h->getFloatValue(options, "anchorPointY") : anchorDefault;
    widget->setAnchorPoint(GXPoint(anchorX, anchorY));
    widget->setFlipX(h->getBoolValue(options, "flipX"));
    widget->setFlipY(h->getBoolValue(options, "flipY"));
}

// Both parameter kinds are filled as keys arrive, since the type may come after gravity or align
// in file order; only the one the type chooses is attached at the end.
void WidgetReader::setLayoutParameterFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pParameter)
{
    ui::LinearLayoutParameter* linear = ui::LinearLayoutParameter::create();
    ui::RelativeLayoutParameter* relative = ui::RelativeLayoutParameter::create();
    ui::Margin margin;
    // -1 marks that no type key was seen; then, as for any type other than 1 or 2, nothing is
    // attached.
    int type = -1;
    BinNode* children = pParameter->GetChildArray(pLoader);
    for (int i = 0; i < pParameter->GetChildNum(); ++i) {
        const char* key = children[i].GetName(pLoader);
        const std::string value = children[i].GetValue(pLoader);
        if (is(key, "type")) {
            type = valueToInt(value);
        } else if (is(key, "gravity")) {
            linear->setGravity(valueToInt(value));
        } else if (is(key, "relativeName")) {
            relative->setRelativeName(value.c_str());
        } else if (is(key, "relativeToName")) {
            relative->setRelativeToName(value.c_str());
        } else if (is(key, "align")) {
            relative->setAlign(valueToInt(value));
        } else if (is(key, "marginLeft")) {
            margin.left = valueToFloat(value);
        } else if (is(key, "marginTop")) {
            margin.top = valueToFloat(value);
        } else if (is(key, "marginRight")) {
            margin.right = valueToFloat(value);
        } else if (is(key, "marginDown")) {
            margin.bottom = valueToFloat(value);
        }
    }
    // Margins go to both candidates so whichever one is picked carries them.
    linear->setMargin(margin);
    relative->setMargin(margin);
    if (type == 2) {
        widget->setLayoutParameter(relative);
    } else if (type == 1) {
        widget->setLayoutParameter(linear);
    }
}

// Each key takes effect as it is met; x, y, width, height and the percents set one component and
// keep the widget's current value for the other.
void WidgetReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    BinNode* children = pNode->GetChildArray(pLoader);
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        BinNode* attribute = &children[i];
        const char* key = attribute->GetName(pLoader);
        const std::string value = attribute->GetValue(pLoader);
        if (is(key, "sizePercentX")) {
            // Example: sizePercentX 0.5 on a widget at (0.2, 0.3) gives (0.5, 0.3); a later
            // sizePercentY then completes the pair.
            widget->setSizePercent(GXPoint(valueToFloat(value), widget->getSizePercent().y));
        } else if (is(key, "sizePercentY")) {
            widget->setSizePercent(GXPoint(widget->getSizePercent().x, valueToFloat(value)));
        } else if (is(key, "positionPercentX")) {
            widget->setPositionPercent(GXPoint(valueToFloat(value), widget->getPositionPercent().y));
        } else if (is(key, "positionPercentY")) {
            widget->setPositionPercent(GXPoint(widget->getPositionPercent().x, valueToFloat(value)));
        } else if (is(key, "width")) {
            widget->setSize(GXSize(valueToFloat(value), widget->getSize().height));
        } else if (is(key, "height")) {
            widget->setSize(GXSize(widget->getSize().width, valueToFloat(value)));
        } else if (is(key, "x")) {
            widget->setPosition(GXPoint(valueToFloat(value), widget->getPosition().y));
        } else if (is(key, "y")) {
            widget->setPosition(GXPoint(widget->getPosition().x, valueToFloat(value)));
        } else {
            // Keys the immediate handler does not know are dropped; its false return is not
            // checked here.
            setImmediatePropertyFromBinary(widget, pLoader, attribute);
        }
    }
}

// Returns true when the key was one of its own, which lets the staged pass hand unknown keys on to
// a class's own handling.
bool WidgetReader::setImmediatePropertyFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pAttribute)
{
    const char* key = pAttribute->GetName(pLoader);
    const std::string value = pAttribute->GetValue(pLoader);
    if (is(key, "tag")) {
        widget->setTag(valueToInt(value));
    } else if (is(key, "actiontag")) {
        widget->setActionTag(valueToInt(value));
    } else if (is(key, "touchAble")) {
        widget->setTouchEnabled(valueToBool(value));
    } else if (is(key, "name")) {
        // An empty value names the widget "default", matching the JSON fallback for a missing
        // name.
        widget->setName(value.empty() ? "default" : value.c_str());
    } else if (is(key, "scaleX")) {
        // Unlike the JSON path there is no default of 1 here: a scale value of unparsable text
        // sets 0.
        widget->setScaleX(valueToFloat(value));
    } else if (is(key, "scaleY")) {
        widget->setScaleY(valueToFloat(value));
    } else if (is(key, "rotation")) {
        widget->setRotation(valueToFloat(value));
    } else if (is(key, "visible")) {
        widget->setVisible(valueToBool(value));
    } else if (is(key, "ZOrder")) {
        widget->setZOrder(valueToInt(value));
    } else if (is(key, "layoutParameter")) {
        // The attribute itself is the parameter node; its children carry the type, margins and the
        // rest.
        setLayoutParameterFromBinary(widget, pLoader, pAttribute);
    } else if (is(key, "ignoreSize")) {
        widget->setIgnoreSize(valueToBool(value));
    } else if (is(key, "sizeType")) {
        widget->setSizeType(valueToInt(value));
    } else if (is(key, "positionType")) {
        widget->setPositionType(valueToInt(value));
    } else {
        return false;
    }
    return true;
}

// Seeds every staged member from the widget so apply writes back the widget's own value for any
// key the node lacks; colour is the exception, reset to white on both the member and the widget.
void WidgetReader::prepareStagedProperties(ui::Widget* widget)
{
    m_position = widget->getPosition();
    m_color = _gxColor3B{255, 255, 255};
    widget->setColor(m_color);
    m_nOpacity = widget->getOpacity();
    m_anchorPoint = widget->getAnchorPoint();
    m_fSizePercentX = widget->getSizePercent().x;
    m_fSizePercentY = widget->getSizePercent().y;
    m_fPositionPercentX = widget->getPositionPercent().x;
    m_fPositionPercentY = widget->getPositionPercent().y;
    m_fWidth = widget->getSize().width;
    m_fHeight = widget->getSize().height;
    // Cleared each pass, since an earlier node's adaptScreen would otherwise stretch this widget
    // too.
    m_bAdaptScreen = false;
}

// Flip keys are applied straight away; the other known keys only update members until
// applyStagedProperties, and anything else goes to the immediate handler, whose result is
// returned.
bool WidgetReader::setStagedPropertyFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pAttribute)
{
    const char* key = pAttribute->GetName(pLoader);
    const std::string value = pAttribute->GetValue(pLoader);
    if (is(key, "sizePercentX")) {
        m_fSizePercentX = valueToFloat(value);
    } else if (is(key, "sizePercentY")) {
        m_fSizePercentY = valueToFloat(value);
    } else if (is(key, "positionPercentX")) {
        m_fPositionPercentX = valueToFloat(value);
    } else if (is(key, "positionPercentY")) {
        m_fPositionPercentY = valueToFloat(value);
    } else if (is(key, "adaptScreen")) {
        m_bAdaptScreen = valueToBool(value);
    } else if (is(key, "width")) {
        m_fWidth = valueToFloat(value);
    } else if (is(key, "height")) {
        m_fHeight = valueToFloat(value);
    } else if (is(key, "x")) {
        m_position.x = valueToFloat(value);
    } else if (is(key, "y")) {
        m_position.y = valueToFloat(value);
    } else if (is(key, "opacity")) {
        // Kept as an int here and narrowed to a byte only when applied.
        m_nOpacity = valueToInt(value);
    } else if (is(key, "colorR")) {
        m_color.r = static_cast<uint8_t>(valueToInt(value));
    } else if (is(key, "colorG")) {
        m_color.g = static_cast<uint8_t>(valueToInt(value));
    } else if (is(key, "colorB")) {
        m_color.b = static_cast<uint8_t>(valueToInt(value));
    } else if (is(key, "flipX")) {
        widget->setFlipX(valueToBool(value));
    } else if (is(key, "flipY")) {
        widget->setFlipY(valueToBool(value));
    } else if (is(key, "anchorPointX")) {
        m_anchorPoint.x = valueToFloat(value);
    } else if (is(key, "anchorPointY")) {
        m_anchorPoint.y = valueToFloat(value);
    } else {
        return setImmediatePropertyFromBinary(widget, pLoader, pAttribute);
    }
    return true;
}

// Percents are set before the size and the anchor before the position, all after every attribute
// has been read, so file order among these keys no longer matters.
void WidgetReader::applyStagedProperties(ui::Widget* widget)
{
    widget->setPositionPercent(GXPoint(m_fPositionPercentX, m_fPositionPercentY));
    widget->setSizePercent(GXPoint(m_fSizePercentX, m_fSizePercentY));
    // adaptScreen replaces the staged width and height with the window size, overriding the file's
    // values: a 960 by 640 window gives a 960 by 640 widget whatever "width" said.
    if (m_bAdaptScreen) {
        const GXSize winSize = GXDirector::sharedDirector()->getWinSize();
        m_fWidth = winSize.width;
        m_fHeight = winSize.height;
    }
    widget->setOpacity(static_cast<uint8_t>(m_nOpacity));
    widget->setColor(m_color);
    widget->setSize(GXSize(m_fWidth, m_fHeight));
    widget->setAnchorPoint(m_anchorPoint);
    widget->setPosition(m_position);
}

bool WidgetReader::readBinaryImage(BinLoader* pLoader, BinNode* pImage, std::string& path, int& resourceType)
{
    // Three children are needed because the type is read from the third; the second is skipped.
    if (pImage->GetChildNum() < 3) {
        return false;
    }
    BinNode* children = pImage->GetChildArray(pLoader);
    path = children[0].GetValue(pLoader);
    resourceType = valueToInt(children[2].GetValue(pLoader));
    return true;
}

bool WidgetReader::readBinaryImageName(BinLoader* pLoader, BinNode* pImage, std::string& name, int& resourceType)
{
    std::string path;
    // Fails on the same attributes readBinaryImage rejects, leaving name and resourceType
    // untouched.
    if (!readBinaryImage(pLoader, pImage, path, resourceType)) {
        return false;
    }
    // The path is read again inside getBinaryResourcePath with the type just stored, so type 0
    // gives folder plus path and type 1 the path alone.
    name = getBinaryResourcePath(pLoader, pImage, resourceType);
    return true;
}

std::string WidgetReader::getBinaryResourcePath(BinLoader* pLoader, BinNode* pImage, int resourceType)
{
    std::string path;
    int storedType = 0;
    // Paths shorter than three characters, such as "" or "a", count as none; storedType is read
    // but the caller's resourceType decides the result.
    if (!readBinaryImage(pLoader, pImage, path, storedType) || path.size() < 3) {
        return std::string();
    }
    if (resourceType == 0) {
        // Example: folder "ui/" and path "bg.png" with type 0 give "ui/bg.png".
        return filePath() + path;
    }
    return resourceType == 1 ? path : std::string();
}

WidgetReader::JsonImage WidgetReader::readJsonImage(const rapidjson::Value& options, const char* key)
{
    JsonHelper* h = json();
    const rapidjson::Value& image = h->getSubValue(options, key);
    JsonImage result;
    result.resourceType = h->getIntValue(image, "resourceType");
    const char* path = h->getStringValue(image, "path");
    // A file path must be non-empty to count, while a frame name counts even when empty; any other
    // type leaves hasName false and name empty.
    if (result.resourceType == 0) {
        result.hasName = path && path[0] != '\0';
        if (result.hasName) {
            result.name = filePath() + path;
        }
    } else if (result.resourceType == 1) {
        result.hasName = path != nullptr;
        if (result.hasName) {
            result.name = path;
        }
    }
    return result;
}

GXRect WidgetReader::capInsetsFromJson(const rapidjson::Value& options, float sizeDefault)
{
    JsonHelper* h = json();
    // X and Y take the helper's own default; only the width and height fall back to sizeDefault.
    return GXRect(h->getFloatValue(options, "capInsetsX"), h->getFloatValue(options, "capInsetsY"),
                  h->getFloatValue(options, "capInsetsWidth", sizeDefault),
                  h->getFloatValue(options, "capInsetsHeight", sizeDefault));
}

bool WidgetReader::readCapInset(const char* key, const std::string& value, GXRect& capInsets)
{
    // Lets a class reader fold the four cap-inset keys into one rect while walking its own keys;
    // the other fields of capInsets stay as they were.
    if (is(key, "capInsetsX")) {
        capInsets.origin.x = valueToFloat(value);
    } else if (is(key, "capInsetsY")) {
        capInsets.origin.y = valueToFloat(value);
    } else if (is(key, "capInsetsWidth")) {
        capInsets.size.width = valueToFloat(value);
    } else if (is(key, "capInsetsHeight")) {
        capInsets.size.height = valueToFloat(value);
    } else {
        return false;
    }
    return true;
}

}  // namespace gx::extension
