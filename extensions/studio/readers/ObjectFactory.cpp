/*
 * Keeps a table from names to creators behind a shared factory that is made on first use. Each
 * reader's static TInfo registers itself when constructed, and a lookup calls the stored creator.
 */
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {

namespace {

// Constant-initialised to null before any dynamic initialiser runs, so a TInfo in another file can
// create the factory first, whatever the file order.
ObjectFactory* s_pSharedFactory = nullptr;

}  // namespace

ObjectFactory::TInfo::TInfo(const std::string& className, Instance creator)
    : m_strClassName(className), m_pfnCreator(creator)
{
    ObjectFactory::sharedFactory()->registerClass(*this);
}

ObjectFactory::TInfo::~TInfo()
{
    m_strClassName.clear();
    m_pfnCreator = nullptr;
}

ObjectFactory::~ObjectFactory()
{
    m_typeMap.clear();
}

ObjectFactory* ObjectFactory::sharedFactory()
{
    if (!s_pSharedFactory) {
        s_pSharedFactory = new ObjectFactory();
    }
    return s_pSharedFactory;
}

void ObjectFactory::registerClass(const TInfo& t)
{
    m_typeMap.emplace(t.m_strClassName, t);
}

GXObject* ObjectFactory::createObjectByName(const std::string& name)
{
    const auto found = m_typeMap.find(name);
    // Unknown names, and entries without a creator, give null.
    if (found == m_typeMap.end() || !found->second.m_pfnCreator) {
        return nullptr;
    }
    return found->second.m_pfnCreator();
}

GXObject* ObjectFactory::createWidgetByName(std::string name)
{
    // Old widget names are mapped to their current ones before the lookup.
    if (name == "Panel") {
        name = "Layout";
    } else if (name == "TextArea") {
        name = "Label";
    } else if (name == "TextButton") {
        name = "Button";
    }
    return createObjectByName(name);
}

}  // namespace gx::extension
