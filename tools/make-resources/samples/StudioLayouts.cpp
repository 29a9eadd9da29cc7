#include "samples/StudioLayouts.h"

#include <string>
#include <vector>

#include "formats/BinaryTreeWriter.h"
#include "formats/Bitmap.h"
#include "formats/ImageWriter.h"
#include "formats/PlistWriter.h"

namespace resources {

namespace {

// Two 32 x 32 frames side by side: orange on the left, blue on the right.
void writeSheet(const Output& out)
{
    static const uint8_t kOrange[4] = {255, 140, 0, 255};
    static const uint8_t kBlue[4] = {30, 80, 220, 255};
    Bitmap image(64, 32);
    image.fillRect(0, 0, 32, 32, kOrange);
    image.fillRect(32, 0, 32, 32, kBlue);
    writePNG(out, "UI/studio/studio.png", image, false);
    const auto frame = [](const char* rect) {
        return Plist::dict({{"frame", Plist::string(rect)},
                            {"offset", Plist::string("{0,0}")},
                            {"sourceSize", Plist::string("{32,32}")}});
    };
    writePlist(out, "UI/studio/studio.plist",
               Plist::dict({{"frames", Plist::dict({{"studio_orange", frame("{{0,0},{32,32}}")},
                                                    {"studio_blue", frame("{{32,0},{32,32}}")}})},
                            {"metadata", Plist::dict({{"format", Plist::integer(1)},
                                                      {"textureFileName", Plist::string("studio.png")}})}}));
}

// A 480 x 320 screen. The root panel is a solid dark green; "gradient" is a
// vertical list of two linear-placed panels; "framed" shows the sheet's blue
// frame; "clipper" clips its child "overhang", placed relative to it; "file"
// shows the sheet's image file; an image view shows the orange frame and a
// check box the blue one; a loading bar half full and a slider show the
// image file; an empty-titled button shows the orange frame and a
// char-map label "10" in the image file's two frames; a label, a
// bitmap-font label and a text field hold no text; along the top a scroll
// view, a list of one item and a page view of one page. The animation
// "slide" moves "framed" (action tag 3) from (250, 40) to (330, 40) over ten steps. Image values
// list their path, sheet and resource type in that order, as the binary
// form reads them by position.
const char* const kEverything = R"({
"version": "1.2.0.0",
"textures": ["studio.plist"],
"designWidth": 480, "designHeight": 320,
"widgetTree": {"classname": "Panel", "options": {
    "name": "root", "width": 480, "height": 320, "colorType": 1,
    "bgColorR": 20, "bgColorG": 60, "bgColorB": 30, "bgColorOpacity": 255},
  "children": [
    {"classname": "Panel", "options": {
        "name": "gradient", "x": 10, "y": 10, "width": 100, "height": 200, "colorType": 2,
        "bgStartColorR": 255, "bgStartColorG": 0, "bgStartColorB": 0,
        "bgEndColorR": 0, "bgEndColorG": 0, "bgEndColorB": 255, "vectorX": 0, "vectorY": -1,
        "layoutType": 1, "actiontag": 1},
      "children": [
        {"classname": "Panel", "options": {"name": "first", "width": 80, "height": 40, "colorType": 1,
            "bgColorR": 255, "bgColorG": 255, "bgColorB": 0, "bgColorOpacity": 255,
            "layoutParameter": {"type": 1, "gravity": 1, "marginLeft": 0, "marginTop": 10,
                                "marginRight": 0, "marginDown": 0}}},
        {"classname": "Panel", "options": {"name": "second", "width": 60, "height": 40, "colorType": 1,
            "bgColorR": 255, "bgColorG": 0, "bgColorB": 255, "bgColorOpacity": 255,
            "layoutParameter": {"type": 1, "gravity": 3, "marginLeft": 0, "marginTop": 10,
                                "marginRight": 0, "marginDown": 0}}}]},
    {"classname": "Panel", "options": {
        "name": "clipper", "x": 130, "y": 10, "width": 100, "height": 100, "clipAble": true,
        "colorType": 1, "bgColorR": 200, "bgColorG": 200, "bgColorB": 200, "bgColorOpacity": 255,
        "layoutType": 3, "actiontag": 2},
      "children": [
        {"classname": "Panel", "options": {"name": "overhang", "width": 150, "height": 40, "colorType": 1,
            "bgColorR": 0, "bgColorG": 0, "bgColorB": 0, "bgColorOpacity": 255,
            "layoutParameter": {"type": 2, "relativeName": "overhang", "relativeToName": "",
                                "align": 4, "marginLeft": 0, "marginTop": 0,
                                "marginRight": 0, "marginDown": 0}}}]},
    {"classname": "Panel", "options": {
        "name": "framed", "x": 250, "y": 40, "width": 32, "height": 32, "actiontag": 3, "colorType": 0,
        "backGroundImageData": {"path": "studio_blue", "plistFile": "", "resourceType": 1}}},
    {"classname": "Panel", "options": {
        "name": "file", "x": 250, "y": 200, "width": 64, "height": 32, "actiontag": 4, "colorType": 0,
        "backGroundImageData": {"path": "studio.png", "plistFile": "", "resourceType": 0}}},
    {"classname": "ImageView", "options": {
        "name": "image", "x": 366, "y": 56, "actiontag": 5,
        "fileNameData": {"path": "studio_orange", "plistFile": "", "resourceType": 1}}},
    {"classname": "CheckBox", "options": {
        "name": "check", "x": 416, "y": 56, "actiontag": 6,
        "backGroundBoxData": {"path": "studio_blue", "plistFile": "", "resourceType": 1}}},
    {"classname": "LoadingBar", "options": {
        "name": "loading", "x": 282, "y": 136, "actiontag": 7, "percent": 50,
        "textureData": {"path": "studio.png", "plistFile": "", "resourceType": 0}}},
    {"classname": "Slider", "options": {
        "name": "slider", "x": 382, "y": 136, "actiontag": 8, "percent": 30,
        "barFileNameData": {"path": "studio.png", "plistFile": "", "resourceType": 0}}},
    {"classname": "Button", "options": {
        "name": "button", "x": 150, "y": 150, "actiontag": 12, "text": "",
        "normalData": {"path": "studio_orange", "plistFile": "", "resourceType": 1}}},
    {"classname": "LabelAtlas", "options": {
        "name": "digits", "x": 200, "y": 150, "actiontag": 13, "stringValue": "10",
        "itemWidth": 32, "itemHeight": 32, "startCharMap": "0",
        "charMapFileData": {"path": "studio.png", "plistFile": "", "resourceType": 0}}},
    {"classname": "Label", "options": {"name": "label", "x": 150, "y": 190, "actiontag": 14, "text": ""}},
    {"classname": "LabelBMFont", "options": {"name": "bitmapText", "x": 180, "y": 190, "actiontag": 15, "text": ""}},
    {"classname": "TextField", "options": {
        "name": "field", "x": 210, "y": 190, "actiontag": 16, "text": "", "placeHolder": ""}},
    {"classname": "ScrollView", "options": {
        "name": "scroll", "x": 10, "y": 230, "width": 100, "height": 60, "actiontag": 9,
        "innerWidth": 200, "innerHeight": 60, "direction": 2, "colorType": 1,
        "bgColorR": 255, "bgColorG": 150, "bgColorB": 100, "bgColorOpacity": 255}},
    {"classname": "ListView", "options": {
        "name": "list", "x": 130, "y": 230, "width": 100, "height": 60, "actiontag": 10,
        "direction": 2, "gravity": 3, "itemMargin": 4, "colorType": 0},
      "children": [
        {"classname": "Panel", "options": {"name": "item", "width": 30, "height": 30, "colorType": 1,
            "bgColorR": 255, "bgColorG": 255, "bgColorB": 255, "bgColorOpacity": 255}}]},
    {"classname": "PageView", "options": {
        "name": "pages", "x": 330, "y": 230, "width": 100, "height": 60, "actiontag": 11, "colorType": 0},
      "children": [
        {"classname": "Panel", "options": {"name": "page", "width": 100, "height": 60, "colorType": 1,
            "bgColorR": 0, "bgColorG": 200, "bgColorB": 200, "bgColorOpacity": 255}}]}
  ]},
"animation": {"actionlist": [
  {"name": "slide", "loop": false, "unittime": 0.1, "actionnodelist": [
    {"ActionTag": 3, "actionframelist": [
      {"frameid": 0, "tweenType": 0, "positionx": 250, "positiony": 40},
      {"frameid": 10, "tweenType": 0, "positionx": 330, "positiony": 40}]}]}]}
})";

// A layout of the old format: no "version", the old class names, image names
// as plain texts beside "useMergedTexture". A 240 x 160 dark blue panel holds
// a text area, a text button on the sheet's frames and a drag panel whose
// inner container is twice its height.
const char* const kOldFormat = R"({
"textures": ["studio.plist"],
"designWidth": 240, "designHeight": 160,
"widgetTree": {"classname": "Panel", "options": {
    "name": "root", "width": 240, "height": 160, "colorType": 1,
    "bgColorR": 20, "bgColorG": 30, "bgColorB": 90, "bgColorOpacity": 255},
  "children": [
    {"classname": "TextArea", "options": {
        "name": "area", "x": 60, "y": 130, "text": "Hello", "fontSize": 16,
        "areaWidth": 100, "areaHeight": 20, "hAlignment": 1}},
    {"classname": "TextButton", "options": {
        "name": "button", "x": 60, "y": 80, "touchAble": true, "useMergedTexture": true,
        "normal": "studio_orange", "pressed": "studio_blue", "disabled": "",
        "text": "Go", "textColorR": 0, "textColorG": 0, "textColorB": 0, "fontSize": 12}},
    {"classname": "DragPanel", "options": {
        "name": "drag", "x": 130, "y": 10, "width": 100, "height": 100,
        "innerWidth": 100, "innerHeight": 200, "direction": 1, "bounceEnable": true,
        "colorType": 1, "bgColorR": 200, "bgColorG": 200, "bgColorB": 200, "bgColorOpacity": 255},
      "children": [
        {"classname": "Panel", "options": {"name": "inside", "width": 80, "height": 40, "colorType": 1,
            "bgColorR": 255, "bgColorG": 255, "bgColorB": 0, "bgColorOpacity": 255}}]}
  ]}
})";

}  // namespace

void writeStudioLayouts(const Output& out)
{
    writeSheet(out);
    const std::string json = kEverything;
    out.writeBytes("UI/studio/everything.json", std::vector<uint8_t>(json.begin(), json.end()));
    out.writeBytes("UI/studio/everything.csb", makeBinaryTree(json, false));
    out.writeBytes("UI/studio/everything-zlib.csb", makeBinaryTree(json, true));
    const std::string oldFormat = kOldFormat;
    out.writeBytes("UI/studio/old-format.json", std::vector<uint8_t>(oldFormat.begin(), oldFormat.end()));
}

}  // namespace resources
