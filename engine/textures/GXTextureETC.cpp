/*
 * Builds a loader with zero name and size; initWithFile refuses every file.
 */
#include "engine/textures/GXTextureETC.h"

namespace gx {

GXTextureETC::GXTextureETC() : m_uName(0), m_uWidth(0), m_uHeight(0) {}

bool GXTextureETC::initWithFile(const char*)
{
    return false;
}

}  // namespace gx
