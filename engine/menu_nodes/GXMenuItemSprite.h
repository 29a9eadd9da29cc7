#pragma once

#include "engine/menu_nodes/GXMenuItem.h"

namespace gx {

// A menu item showing one of three nodes by its state: the normal image,
// the selected one while pressed, the disabled one while disabled. A
// missing selected or disabled image leaves the normal one showing.
class GXMenuItemSprite : public GXMenuItem {
public:
    GXMenuItemSprite();

    static GXMenuItemSprite* create(GXNode* normalSprite, GXNode* selectedSprite, GXObject* target,
                                    GXMenuHandler selector);
    static GXMenuItemSprite* create(GXNode* normalSprite, GXNode* selectedSprite, GXNode* disabledSprite,
                                    GXObject* target, GXMenuHandler selector);
    bool initWithNormalSprite(GXNode* normalSprite, GXNode* selectedSprite, GXNode* disabledSprite, GXObject* target,
                              GXMenuHandler selector);

    void selected() override;
    void unselected() override;
    void setEnabled(bool bEnabled) override;

    virtual GXNode* getNormalImage();
    // The item takes the image's size. The image must not be null.
    virtual void setNormalImage(GXNode* pImage);
    virtual GXNode* getSelectedImage();
    // Null takes the role's image away. The normal image given here changes
    // nothing; any other image that is already a child is refused, as the
    // node refuses every second parent.
    virtual void setSelectedImage(GXNode* pImage);
    virtual GXNode* getDisabledImage();
    // As setSelectedImage.
    virtual void setDisabledImage(GXNode* pImage);
    virtual void updateImagesVisibility();

protected:
    GXNode* m_pNormalImage;
    GXNode* m_pSelectedImage;
    GXNode* m_pDisabledImage;

private:
    // Puts the image in the role's place: as a child with that tag, the
    // previous one removed.
    void replaceImage(GXNode*& role, GXNode* pImage, int tag);
};

}  // namespace gx
