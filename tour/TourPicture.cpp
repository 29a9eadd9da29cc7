/*
 * Loads pictures as sprites anchored at their lower-left corner, and swaps a sprite's texture
 * through the shared texture cache.
 */
#include "tour/TourPicture.h"

#include "engine/textures/GXTextureCache.h"

namespace tour {

using namespace gx;

GXSprite* tourPicture(const char* file)
{
    GXSprite* sprite = GXSprite::create(file);
    if (sprite) {
        sprite->setAnchorPoint(GXPoint(0, 0));
    }
    return sprite;
}

void tourShowFace(GXSprite* sprite, const std::string& file)
{
    // A file the cache cannot load leaves the sprite showing its current face.
    if (GXTexture2D* texture = GXTextureCache::sharedTextureCache()->addImage(file.c_str())) {
        sprite->setTexture(texture);
    }
}

}  // namespace tour
