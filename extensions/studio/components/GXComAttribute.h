#pragma once

#include <rapidjson/document.h>

#include "engine/support/component/GXComponent.h"

namespace gx {
class GXDictionary;
}

namespace gx::extension {

// Keeps the parsed JSON document of an attribute file for the node it is on.
class GXComAttribute : public GXComponent {
public:
    GXComAttribute();
    ~GXComAttribute() override;

    static GXComAttribute* create();

    bool init() override;
    // data is a ComponentData; true when the file is present, not empty and
    // parses.
    bool readFromData(void* pData) override;

    const rapidjson::Document& getDocument() const { return m_doc; }
    GXDictionary* getDict() const { return m_pAttributes; }

private:
    GXDictionary* m_pAttributes;
    rapidjson::Document m_doc;
};

}  // namespace gx::extension
