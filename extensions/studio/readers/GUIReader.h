#pragma once

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"

namespace gx::ui {
class Widget;
}  // namespace gx::ui

namespace gx::extension {

// Applies the custom options of a widget of a custom class.
using SEL_ParseEvent = void (GXObject::*)(const std::string& className, GXObject* widget,
                                          const rapidjson::Value& customOptions);

// Turns a layout file, JSON or binary, into a tree of widgets: picks the
// property reader of the file's format version, records the file's design
// size, loads the sprite sheets it names and hands its animations to the
// timeline. One shared reader serves the process until it is purged.
class GUIReader : public GXObject {
public:
    static GUIReader* sharedReader();
    static void purgeSharedReader();

    // The root widget, autoreleased, or null. A missing or empty file is
    // reported on standard output.
    ui::Widget* createWidgetFromJsonFile(const char* fileName);
    ui::Widget* createWidgetFromBinaryFile(const char* fileName);

    // "a.b.c.d" as a*1000 + b*100 + c*10 + d; a text shorter than seven
    // characters gives 0.
    int parseVersion(const char* version);

    // Kept under the name the caller read the file by, as "{w,h}".
    void setFileDesignSize(const char* fileName, const GXSize& size);
    // The recorded size, or the zero size for a name never read.
    GXSize getFileDesignSize(const char* fileName) const;

    // The folder of the file being read, with its trailing "/".
    const std::string& getFilePath() const { return m_strFilePath; }

    std::map<std::string, GXObject*> getParseObjectMap() { return m_mapObject; }
    std::map<std::string, SEL_ParseEvent> getParseCallBackMap() { return m_mapParseSelector; }

private:
    GUIReader();
    ~GUIReader() override;

    // Sets the file path from the resolved name; returns the full path.
    std::string resolve(const char* fileName);

    std::string m_strFilePath;
    GXDictionary* m_pFileDesignSizes;
    std::map<std::string, SEL_ParseEvent> m_mapParseSelector;
    std::map<std::string, GXObject*> m_mapObject;
};

}  // namespace gx::extension
