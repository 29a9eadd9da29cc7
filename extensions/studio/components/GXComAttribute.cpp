#include "extensions/studio/components/GXComAttribute.h"

#include <string>

#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXPlatformMacros.h"
#include "extensions/studio/components/ComponentData.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {
namespace {

constexpr ComponentPositions kAttributePositions{3, -1, -1};

GXObject* createComAttribute()
{
    return GXComAttribute::create();
}

const ObjectFactory::TInfo s_attributeRegistration("GXComAttribute", createComAttribute);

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
    auto* pRet = new GXComAttribute();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

bool GXComAttribute::init()
{
    m_pAttributes = GXDictionary::create();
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
    setName(fields.name.c_str());
    std::string text;
    if (!readComponentFile(fields.path, "r", text)) {
        return false;
    }
    return !m_doc.Parse(text.c_str()).HasParseError();
}

}  // namespace gx::extension
