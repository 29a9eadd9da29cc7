/*
 * A component that reads the attribute file named by its scene entry and keeps it as a parsed JSON
 * document; it also owns a dictionary created at init. A static TInfo hands the object factory the
 * class name and its creator, so scene data can make it by name.
 */
#include "extensions/studio/components/GXComAttribute.h"

#include <string>

#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXPlatformMacros.h"
#include "extensions/studio/components/ComponentCreator.h"
#include "extensions/studio/components/ComponentData.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {
namespace {

// File data at child 3; no loop or movement.
constexpr ComponentPositions kAttributePositions{3, -1, -1};

const ObjectFactory::TInfo s_attributeRegistration("GXComAttribute", createComponentObject<GXComAttribute>);

}  // namespace

GXComAttribute::GXComAttribute() : m_pAttributes(nullptr)
{
    m_strName = "GXComAttribute";
}

GXComAttribute::~GXComAttribute()
{
    GX_SAFE_RELEASE(m_pAttributes);
}

GXComAttribute* GXComAttribute::create()
{
    return createComponent<GXComAttribute>();
}

bool GXComAttribute::init()
{
    m_pAttributes = GXDictionary::create();
    // Retained so the dictionary outlives the autorelease; the destructor releases it.
    m_pAttributes->retain();
    return true;
}

bool GXComAttribute::readFromData(void* pData)
{
    if (!pData) {
        return false;
    }
    ComponentFields fields;
    if (!readComponentFields(*static_cast<ComponentData*>(pData), kAttributePositions, fields) || fields.path.empty() ||
        fields.resourceType != 0) {
        return false;
    }
    // The name is set before the file is read, so it stays set even when reading or parsing fails.
    setName(fields.name.c_str());
    std::string text;
    if (!readComponentFile(fields.path, "r", text)) {
        return false;
    }
    // Parsed without recursion, so that deeply nested text cannot exhaust the stack.
    return !m_doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str()).HasParseError();
}

}  // namespace gx::extension
