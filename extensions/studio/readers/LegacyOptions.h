#pragma once

#include <cstdint>
#include <string>

#include "engine/GXTypes.h"
#include "engine/foundation/GXGeometry.h"
#include "extensions/studio/readers/JsonHelper.h"

namespace gx::ui {
class Button;
class Label;
class Layout;
class TextField;
class Widget;
}  // namespace gx::ui

// The option groups that the old format's setters read and that the newer
// format's own setters read the same way: both property readers call these,
// so the two formats cannot drift apart.
namespace gx::extension::legacy {

bool hasBoth(const rapidjson::Value& options, const char* a, const char* b);
GXSize sizeOf(const rapidjson::Value& options, const char* width, const char* height);
// Text kept as a string: a null value reads as the empty text.
std::string textOf(const rapidjson::Value& options, const char* key);

// Tags, touch, name, position, the scales, rotation and visibility when
// present, and the z order.
void applyCommon(ui::Widget* widget, const rapidjson::Value& options);
// "opacity", "colorR/G/B" (each full when absent, 0 when null), anchor and flips.
void applyColor(ui::Widget* widget, const rapidjson::Value& options);
// "text", "textColorR/G/B", "fontSize" and "fontName" of a button's title.
void applyButtonTitle(ui::Button* button, const rapidjson::Value& options);
// A label's text, font, area and alignments.
void applyLabel(ui::Label* label, const rapidjson::Value& options);
// A text field's text, font, touch size, length limit and password style.
void applyTextField(ui::TextField* field, const rapidjson::Value& options);
// The background: nine-slice flag, colour, gradient, vector, opacity and
// colour type. Returns the nine-slice flag, which the caller's cap insets follow.
bool applyLayoutBackground(ui::Layout* layout, const rapidjson::Value& options);

}  // namespace gx::extension::legacy
