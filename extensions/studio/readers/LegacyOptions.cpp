/*
 * Holds the option readers that both the old and the newer JSON formats share, all going through
 * the shared JsonHelper. Small helpers read a pair of keys, a size or a string, and each apply
 * function sets one group of widget properties. Optional keys are tested with hasMember, so a
 * missing key leaves the widget's current value. Other keys are set every time from whatever the
 * helper returns. applyLayoutBackground sets the colour state and returns the nine-slice flag, so
 * the caller decides about cap insets.
 */
#include "extensions/studio/readers/LegacyOptions.h"

#include "extensions/studio/readers/WidgetReader.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/TextField.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::extension::legacy {

namespace {

JsonHelper* json()
{
    return JsonHelper::sharedHelper();
}

// A colour channel that defaults to full when its key is absent, and to 0
// when the key is there but null.
std::uint8_t channel(const rapidjson::Value& options, const char* key)
{
    JsonHelper* h = json();
    // A colour with colorR 128 and neither colorG nor colorB reads as (128, 255, 255).
    return static_cast<std::uint8_t>(h->hasMember(options, key) ? h->getIntValue(options, key) : 255);
}

_gxColor3B readColor(const rapidjson::Value& options, const char* r, const char* g, const char* b)
{
    return _gxColor3B{channel(options, r), channel(options, g), channel(options, b)};
}

// Unlike readColor, there is no presence test here, so an absent channel takes whatever
// getIntValue returns without a default, not 255.
_gxColor3B readIntColor(const rapidjson::Value& options, const char* r, const char* g, const char* b)
{
    JsonHelper* h = json();
    return _gxColor3B{static_cast<std::uint8_t>(h->getIntValue(options, r)),
                      static_cast<std::uint8_t>(h->getIntValue(options, g)),
                      static_cast<std::uint8_t>(h->getIntValue(options, b))};
}

}  // namespace

bool hasBoth(const rapidjson::Value& options, const char* a, const char* b)
{
    // Both keys must be present; callers ignore a width that has no height.
    return json()->hasMember(options, a) && json()->hasMember(options, b);
}

GXSize sizeOf(const rapidjson::Value& options, const char* width, const char* height)
{
    return GXSize(json()->getFloatValue(options, width), json()->getFloatValue(options, height));
}

std::string textOf(const rapidjson::Value& options, const char* key)
{
    const char* text = json()->getStringValue(options, key);
    return text ? std::string(text) : std::string();
}

void applyCommon(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    // Tag, action tag, touch and z order are always written, so missing keys set them to the
    // helper's fallback. Scale, rotation and visibility change only when their key is present.
    widget->setTag(h->getIntValue(options, "tag"));
    widget->setActionTag(h->getIntValue(options, "actiontag"));
    widget->setTouchEnabled(h->getBoolValue(options, "touchAble"));
    const char* name = h->getStringValue(options, "name");
    // A null name becomes "default".
    widget->setName(name ? name : "default");
    widget->setPosition(GXPoint(h->getFloatValue(options, "x"), h->getFloatValue(options, "y")));
    if (h->hasMember(options, "scaleX")) {
        widget->setScaleX(h->getFloatValue(options, "scaleX"));
    }
    if (h->hasMember(options, "scaleY")) {
        widget->setScaleY(h->getFloatValue(options, "scaleY"));
    }
    if (h->hasMember(options, "rotation")) {
        widget->setRotation(h->getFloatValue(options, "rotation"));
    }
    if (h->hasMember(options, "visible")) {
        widget->setVisible(h->getBoolValue(options, "visible"));
    }
    widget->setZOrder(h->getIntValue(options, "ZOrder"));
}

void applyColor(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    if (h->hasMember(options, "opacity")) {
        widget->setOpacity(static_cast<std::uint8_t>(h->getIntValue(options, "opacity")));
    }
    // Colour is always set, so a widget with no colour keys is tinted white (255, 255, 255).
    widget->setColor(readColor(options, "colorR", "colorG", "colorB"));
    WidgetReader::setAnchorAndFlipFromJson(widget, options);
}

void applyButtonTitle(ui::Button* button, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    if (h->hasMember(options, "text")) {
        // A text key that is present but null leaves the title unchanged.
        if (const char* text = h->getStringValue(options, "text")) {
            button->setTitleText(text);
        }
    }
    // The title colour is set even when no keys are present, which gives white.
    button->setTitleColor(readColor(options, "textColorR", "textColorG", "textColorB"));
    if (h->hasMember(options, "fontSize")) {
        // The file stores the size as an int, while the title setter takes a float.
        button->setTitleFontSize(static_cast<float>(h->getIntValue(options, "fontSize")));
    }
    if (h->hasMember(options, "fontName")) {
        button->setTitleFontName(h->getStringValue(options, "fontName"));
    }
}

void applyLabel(ui::Label* label, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    label->setTouchScaleEnabled(h->getBoolValue(options, "touchScaleEnable"));
    // Text is set every time, unlike the font, area and alignment keys.
    label->setText(textOf(options, "text"));
    if (h->hasMember(options, "fontSize")) {
        label->setFontSize(h->getIntValue(options, "fontSize"));
    }
    if (h->hasMember(options, "fontName")) {
        label->setFontName(textOf(options, "fontName"));
    }
    if (hasBoth(options, "areaWidth", "areaHeight")) {
        label->setTextAreaSize(sizeOf(options, "areaWidth", "areaHeight"));
    }
    if (h->hasMember(options, "hAlignment")) {
        label->setTextHorizontalAlignment(h->getIntValue(options, "hAlignment"));
    }
    if (h->hasMember(options, "vAlignment")) {
        label->setTextVerticalAlignment(h->getIntValue(options, "vAlignment"));
    }
}

void applyTextField(ui::TextField* field, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    if (h->hasMember(options, "placeHolder")) {
        field->setPlaceHolder(textOf(options, "placeHolder"));
    }
    field->setText(textOf(options, "text"));
    if (h->hasMember(options, "fontSize")) {
        field->setFontSize(h->getIntValue(options, "fontSize"));
    }
    if (h->hasMember(options, "fontName")) {
        field->setFontName(textOf(options, "fontName"));
    }
    if (hasBoth(options, "touchSizeWidth", "touchSizeHeight")) {
        field->setTouchSize(sizeOf(options, "touchSizeWidth", "touchSizeHeight"));
    }
    // The length limit and the password style text are read only when their switch is on, so a
    // stale maxLength is ignored while the limit is off.
    const bool maxLengthEnabled = h->getBoolValue(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLengthEnabled);
    if (maxLengthEnabled) {
        field->setMaxLength(h->getIntValue(options, "maxLength"));
    }
    const bool passwordEnabled = h->getBoolValue(options, "passwordEnable");
    field->setPasswordEnabled(passwordEnabled);
    if (passwordEnabled) {
        field->setPasswordStyleText(h->getStringValue(options, "passwordStyleText"));
    }
}

// There are no per-kind defaults here. Every colour channel, the vector, the opacity and the
// colour type come straight from the helper without a fallback argument.
bool applyLayoutBackground(ui::Layout* layout, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    const bool scale9 = h->getBoolValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);
    const _gxColor3B color = readIntColor(options, "bgColorR", "bgColorG", "bgColorB");
    const _gxColor3B start = readIntColor(options, "bgStartColorR", "bgStartColorG", "bgStartColorB");
    const _gxColor3B end = readIntColor(options, "bgEndColorR", "bgEndColorG", "bgEndColorB");
    layout->setBackGroundColorVector(
        GXPoint(h->getFloatValue(options, "vectorX"), h->getFloatValue(options, "vectorY")));
    const int opacity = h->getIntValue(options, "bgColorOpacity");
    // Colour type is set before the gradient and solid colours, with opacity last, the same order
    // LayoutReader uses.
    layout->setBackGroundColorType(h->getIntValue(options, "colorType"));
    layout->setBackGroundGradientColors(start, end);
    layout->setBackGroundColor(color);
    layout->setBackGroundColorOpacity(static_cast<std::uint8_t>(opacity));
    return scale9;
}

}  // namespace gx::extension::legacy
