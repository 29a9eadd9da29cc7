/*
 * Keeps up to three image nodes as children of a menu item, told apart by tag, and picks which of
 * them is visible. updateImagesVisibility decides between the normal and disabled looks whenever
 * an image or the enabled flag changes. selected and unselected switch between the normal and
 * pressed looks while the menu tracks a touch. The role pointers are not retained on their own;
 * the item's children array holds the images.
 */
#include "engine/menu_nodes/GXMenuItemSprite.h"

#include "engine/platform/GXPlatformMacros.h"

namespace gx {

namespace {

// Child tags, one per role.
enum {
    kNormalTag = 1,
    kSelectedTag = 2,
    kDisabledTag = 3,
};

// Tolerates null, since the selected and disabled images are optional.
void show(GXNode* image, bool visible)
{
    if (image) {
        image->setVisible(visible);
    }
}

}  // namespace

GXMenuItemSprite::GXMenuItemSprite() : m_pNormalImage(nullptr), m_pSelectedImage(nullptr), m_pDisabledImage(nullptr) {}

GXMenuItemSprite* GXMenuItemSprite::create(GXNode* normalSprite, GXNode* selectedSprite, GXObject* target,
                                           GXMenuHandler selector)
{
    return create(normalSprite, selectedSprite, nullptr, target, selector);
}

GXMenuItemSprite* GXMenuItemSprite::create(GXNode* normalSprite, GXNode* selectedSprite, GXNode* disabledSprite,
                                           GXObject* target, GXMenuHandler selector)
{
    // The result of init is not checked; the item is returned autoreleased either way.
    auto* item = new GXMenuItemSprite();
    item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
    item->autorelease();
    return item;
}

bool GXMenuItemSprite::initWithNormalSprite(GXNode* normalSprite, GXNode* selectedSprite, GXNode* disabledSprite,
                                            GXObject* target, GXMenuHandler selector)
{
    setAnchorPoint(GXPoint(0.5f, 0.5f));
    m_pListener = target;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;

    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    setContentSize(m_pNormalImage->getContentSize());

    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void GXMenuItemSprite::replaceImage(GXNode*& role, GXNode* pImage, int tag)
{
    // The new image is added before the old one is removed, and null only removes. Anchor (0, 0)
    // puts the image's corner at the item's origin, so it covers the item's content box.
    if (pImage) {
        addChild(pImage, 0, tag);
        pImage->setAnchorPoint(GXPoint(0, 0));
    }
    if (role) {
        removeChild(role, true);
    }
    role = pImage;
}

GXNode* GXMenuItemSprite::getNormalImage()
{
    return m_pNormalImage;
}

void GXMenuItemSprite::setNormalImage(GXNode* pImage)
{
    GXAssert(pImage != nullptr, "GXMenuItemSprite: the normal image must not be null");
    // Without this return, replaceImage would add the same node a second time and then remove it.
    if (pImage == m_pNormalImage) {
        return;
    }
    replaceImage(m_pNormalImage, pImage, kNormalTag);
    // The item's size follows the normal image, so rect and touch tests use that size.
    setContentSize(m_pNormalImage->getContentSize());
    updateImagesVisibility();
}

GXNode* GXMenuItemSprite::getSelectedImage()
{
    return m_pSelectedImage;
}

void GXMenuItemSprite::setSelectedImage(GXNode* pImage)
{
    if (pImage == m_pNormalImage) {
        return;
    }
    replaceImage(m_pSelectedImage, pImage, kSelectedTag);
    updateImagesVisibility();
}

GXNode* GXMenuItemSprite::getDisabledImage()
{
    return m_pDisabledImage;
}

void GXMenuItemSprite::setDisabledImage(GXNode* pImage)
{
    if (pImage == m_pNormalImage) {
        return;
    }
    replaceImage(m_pDisabledImage, pImage, kDisabledTag);
    updateImagesVisibility();
}

// With no selected image the normal one stays up as the pressed look. The disabled image is always
// hidden while pressed.
void GXMenuItemSprite::selected()
{
    GXMenuItem::selected();
    if (m_pNormalImage) {
        show(m_pDisabledImage, false);
        if (m_pSelectedImage) {
            m_pNormalImage->setVisible(false);
            m_pSelectedImage->setVisible(true);
        } else {
            m_pNormalImage->setVisible(true);
        }
    }
}

void GXMenuItemSprite::unselected()
{
    GXMenuItem::unselected();
    if (m_pNormalImage) {
        // Restores the normal look even when the item is disabled and has a disabled image.
        m_pNormalImage->setVisible(true);
        show(m_pSelectedImage, false);
        show(m_pDisabledImage, false);
    }
}

void GXMenuItemSprite::setEnabled(bool bEnabled)
{
    // Only a real change refreshes the images. The refresh hides the selected image, so a change
    // during a press drops the pressed look.
    if (m_bEnabled != bEnabled) {
        GXMenuItem::setEnabled(bEnabled);
        updateImagesVisibility();
    }
}

void GXMenuItemSprite::updateImagesVisibility()
{
    // Disabled with no disabled image keeps the normal image showing. For example, enabled false
    // with a disabled image gives normal hidden and disabled shown.
    const bool showDisabled = !m_bEnabled && m_pDisabledImage;
    show(m_pNormalImage, !showDisabled);
    show(m_pSelectedImage, false);
    show(m_pDisabledImage, showDisabled);
}

}  // namespace gx
