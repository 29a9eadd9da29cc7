#pragma once

#include <map>
#include <string>

#include "engine/foundation/GXObject.h"

namespace gx::extension {

// Makes objects of classes known only by their names, as layout files give
// them ("Button", "Panel"). Every class that can be made this way registers a
// creator under its name from a static initialiser.
class ObjectFactory {
public:
    // A new autoreleased object, or a shared one (the property readers).
    using Instance = GXObject* (*)();

    // One registration. Constructing it with a name and a creator registers
    // it with the shared factory, so a file-static record is all a class needs.
    class TInfo {
    public:
        TInfo() = default;
        TInfo(const std::string& className, Instance creator);
        TInfo(const TInfo& t) = default;
        TInfo& operator=(const TInfo& t) = default;
        ~TInfo();

        std::string m_strClassName;
        Instance m_pfnCreator = nullptr;
    };

    virtual ~ObjectFactory();

    // Safe from static initialisers in any order: the instance pointer is
    // zero before any of them runs.
    static ObjectFactory* sharedFactory();

    // The first registration of a name stays; later ones are dropped.
    void registerClass(const TInfo& t);
    // The creator's object, or null for a name that nothing registered.
    GXObject* createObjectByName(const std::string& name);
    // As createObjectByName, after mapping the names of old layout files
    // ("Panel", "TextArea", "TextButton") to their classes.
    GXObject* createWidgetByName(std::string name);

private:
    ObjectFactory() = default;

    std::map<std::string, TInfo> m_typeMap;
};

}  // namespace gx::extension
