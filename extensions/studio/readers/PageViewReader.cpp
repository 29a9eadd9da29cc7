/*
 * Registers the page view's property reader with the object factory under its reader name; all
 * reading is inherited from LayoutReader.
 */
#include "extensions/studio/readers/PageViewReader.h"

#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("PageViewReader", PageViewReader::createInstance);

}  // namespace

PageViewReader* PageViewReader::getInstance()
{
    return readerInstance<PageViewReader>();
}

GXObject* PageViewReader::createInstance()
{
    return getInstance();
}

}  // namespace gx::extension
