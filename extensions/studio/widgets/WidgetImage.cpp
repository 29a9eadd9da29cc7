/*
 * Helpers the image widgets share for a renderer that is a plain sprite or a nine-slice sprite:
 * they create it, load a picture into it, and scale, flip, inset or crop it. Each helper finds the
 * kind by a dynamic cast. A node of neither kind gets no cap insets, no preferred size and no
 * picture. Flipping it falls back to the sign of its scale.
 */
#include "extensions/studio/widgets/WidgetImage.h"

#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/controls/GXScale9Sprite.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::ui {

using extension::GXScale9Sprite;

GXNode* createImageRenderer(bool scale9)
{
    if (scale9) {
        return GXScale9Sprite::create();
    }
    return GXSprite::create();
}

void loadImageRenderer(GXNode* renderer, const char* name, int textureType, const char* owner)
{
    // Types other than a local file or a sprite frame return before anything is logged.
    if (textureType != kTextureResLocal && textureType != kTextureResPlist) {
        return;
    }
    // The sprites stop the program on a frame the cache lacks; a layout file
    // naming a missing frame keeps the image the widget has instead.
    if (textureType == kTextureResPlist && !GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) {
        gxLog("gx: %s: no sprite frame named %s", owner, name);
        return;
    }
    // Stays false for a node of neither sprite kind, so such a node is logged as a failed load.
    bool loaded = false;
    if (auto* scale9 = dynamic_cast<GXScale9Sprite*>(renderer)) {
        loaded = textureType == kTextureResLocal ? scale9->initWithFile(name) : scale9->initWithSpriteFrameName(name);
    } else if (auto* sprite = dynamic_cast<GXSprite*>(renderer)) {
        loaded = textureType == kTextureResLocal ? sprite->initWithFile(name) : sprite->initWithSpriteFrameName(name);
    }
    if (!loaded) {
        gxLog("gx: %s: cannot load the image %s", owner, name);
    }
}

void switchIgnoreSizeForScale9(Widget* widget, bool scale9, bool& prevIgnoreSize)
{
    if (scale9) {
        // The choice is read before setIgnoreSize(false), so prevIgnoreSize records the widget's
        // setting from before the switch, not false.
        const bool ignoreBefore = widget->isIgnoreSize();
        widget->setIgnoreSize(false);
        prevIgnoreSize = ignoreBefore;
    } else {
        widget->setIgnoreSize(prevIgnoreSize);
    }
}

void setRendererCapInsets(GXNode* renderer, const GXRect& capInsets)
{
    if (auto* scale9 = dynamic_cast<GXScale9Sprite*>(renderer)) {
        scale9->setCapInsets(capInsets);
    }
}

void setRendererPreferredSize(GXNode* renderer, const GXSize& size)
{
    if (auto* scale9 = dynamic_cast<GXScale9Sprite*>(renderer)) {
        scale9->setPreferredSize(size);
    }
}

bool stretchRenderer(GXNode* renderer, const GXSize& size, const GXSize& textureSize)
{
    // A zero or negative picture size would divide by zero or mirror the renderer, so the scale
    // goes back to 1. For example, a size of 200x100 over a 100x50 texture gives a scale of 2 on
    // each axis.
    if (textureSize.width <= 0.0f || textureSize.height <= 0.0f) {
        renderer->setScale(1.0f);
        return false;
    }
    renderer->setScaleX(size.width / textureSize.width);
    renderer->setScaleY(size.height / textureSize.height);
    return true;
}

void fitRendererToWidget(GXNode* renderer, bool ignoreSize, GXSize& widgetSize)
{
    if (ignoreSize) {
        renderer->setScale(1.0f);
        // The widget takes the renderer's content size at scale 1, which is how an ignored size
        // follows the picture.
        widgetSize = renderer->getContentSize();
        return;
    }
    // The result is dropped: with an empty picture the renderer simply stays at scale 1.
    stretchRenderer(renderer, widgetSize, renderer->getContentSize());
}

void flipRendererX(GXNode* renderer, bool flip)
{
    if (auto* sprite = dynamic_cast<GXSprite*>(renderer)) {
        sprite->setFlipX(flip);
    } else {
        // This overwrites any stretch that stretchRenderer set on this axis, and unflipping sets
        // the scale back to 1, not to the stretch.
        renderer->setScaleX(flip ? -1.0f : 1.0f);
    }
}

void flipRendererY(GXNode* renderer, bool flip)
{
    if (auto* sprite = dynamic_cast<GXSprite*>(renderer)) {
        sprite->setFlipY(flip);
    } else {
        renderer->setScaleY(flip ? -1.0f : 1.0f);
    }
}

void cropSpriteWidth(GXSprite* sprite, float width)
{
    GXRect rect = sprite->getTextureRect();
    // Only the width changes. rect.size is also passed as the third argument, so that argument
    // takes the cropped size too.
    rect.size.width = width;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

}  // namespace gx::ui
