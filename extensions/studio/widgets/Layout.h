#pragma once

#include <string>

#include "engine/GXTypes.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx {
class GXDrawNode;
class GXLayerColor;
class GXLayerGradient;
}  // namespace gx

namespace gx::ui {

// How a layout places its child widgets.
enum LayoutType {
    kLayoutAbsolute = 0,
    kLayoutLinearVertical = 1,
    kLayoutLinearHorizontal = 2,
    kLayoutRelative = 3,
};

enum LayoutBackGroundColorType {
    kLayoutColorNone = 0,
    kLayoutColorSolid = 1,
    kLayoutColorGradient = 2,
};

enum LayoutClippingType {
    kLayoutClippingStencil = 0,
    kLayoutClippingScissor = 1,
};

// Where an image name is looked up.
enum TextureResType {
    kTextureResLocal = 0,  // an image file, through the texture cache
    kTextureResPlist = 1,  // a frame of the sprite-frame cache
};

// The container widget: a rectangle with an optional background (a solid
// colour or a gradient, and an image, plain or nine-slice), optional clipping
// of its children to its rectangle, and a placement of its children. Unlike
// other widgets its node space starts at its lower-left corner whatever its
// anchor point, which is (0, 0) by default. Children are placed while the
// layout draws, once after each change that marks it dirty.
class Layout : public Widget {
public:
    Layout();
    ~Layout() override;

    static Layout* create();

    bool init() override;
    void addChild(GXNode* child) override;
    void addChild(GXNode* child, int zOrder) override;
    void addChild(GXNode* child, int zOrder, int tag) override;
    void removeChild(GXNode* child) override;
    void removeChild(GXNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void onStartRunning() override;
    void onStopRunning() override;
    void drawSubtree() override;
    // Inside (0, 0, width, height) in node space, edges included.
    bool hitTest(const GXPoint& pt) override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled();
    virtual void setLayoutType(int type);
    virtual int getLayoutType();
    // Places the children now, when the layout is marked dirty.
    virtual void doLayout();

    void setClippingType(int type);
    int getClippingType() const { return m_eClippingType; }
    // Gives the child the parameter this layout type places by, unless it has one.
    void ensureChildLayoutParameter(Widget* child);

    void setBackGroundColorType(int type);
    int getBackGroundColorType() const { return m_eColorType; }
    void setBackGroundColor(const _gxColor3B& color);
    const _gxColor3B& getBackGroundColor() const { return m_tBackGroundColor; }
    void setBackGroundGradientColors(const _gxColor3B& start, const _gxColor3B& end);
    const _gxColor3B& getBackGroundStartColor() const { return m_tGradientStartColor; }
    const _gxColor3B& getBackGroundEndColor() const { return m_tGradientEndColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity);
    std::uint8_t getBackGroundColorOpacity() const { return m_cBackGroundColorOpacity; }
    void setBackGroundColorVector(const GXPoint& vector);
    const GXPoint& getBackGroundColorVector() const { return m_obAlongVector; }

    // A null or empty name does nothing; resource types other than 0 and 1
    // keep the name and load nothing.
    void setBackGroundImage(const char* fileName, int resourceType = kTextureResLocal);
    const char* getBackGroundImageFileName() const { return m_strBackGroundImageFileName.c_str(); }
    int getBackGroundImageResourceType() const { return m_eBGImageTexType; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return m_bBackGroundScale9Enabled; }
    void setBackGroundImageCapInsets(const GXRect& capInsets);
    const GXRect& getBackGroundImageCapInsets() const { return m_obBackGroundImageCapInsets; }
    void setBackGroundImageColor(const _gxColor3B& color);
    void setBackGroundImageOpacity(std::uint8_t opacity);
    const GXSize& getBackGroundImageTextureSize() const { return m_obBackGroundImageTextureSize; }
    GXNode* getBackGroundImageRenderer() const { return m_pBackGroundImage; }
    GXLayerColor* getBackGroundColorLayer() const { return m_pColorRender; }
    GXLayerGradient* getBackGroundGradientLayer() const { return m_pGradientRender; }

    // The world rectangle scissor clipping keeps, within every clipping
    // layout above. Cached: computed again only after entering the running
    // state or a size change.
    const GXRect& getClippingRect();
    GXDrawNode* getClippingStencil() const { return m_pClippingStencil; }

protected:
    void updateStencilShape();
    void stencilClippingDrawSubtree();
    void scissorClippingDrawSubtree();
    // A plain or nine-slice sprite by the flag, centred, behind the children.
    void createBackGroundImageRenderer();
    // Loads the stored image into the renderer by the stored resource type.
    void loadBackGroundImage();
    void applyBackGroundImageColorAndOpacity();
    void markLayoutDirty() { m_bDoLayoutDirty = true; }

    bool m_bClippingEnabled;
    bool m_bBackGroundScale9Enabled;
    GXNode* m_pBackGroundImage;
    std::string m_strBackGroundImageFileName;
    GXRect m_obBackGroundImageCapInsets;
    int m_eColorType;
    int m_eBGImageTexType;
    GXLayerColor* m_pColorRender;
    GXLayerGradient* m_pGradientRender;
    _gxColor3B m_tBackGroundColor;
    _gxColor3B m_tGradientStartColor;
    _gxColor3B m_tGradientEndColor;
    GXPoint m_obAlongVector;
    std::uint8_t m_cBackGroundColorOpacity;
    GXSize m_obBackGroundImageTextureSize;
    int m_eLayoutType;
    int m_eClippingType;
    GXDrawNode* m_pClippingStencil;
    bool m_bHandleScissor;
    GXRect m_obClippingRect;
    Layout* m_pClippingParent;
    bool m_bDoLayoutDirty;
    bool m_bClippingRectDirty;
    _gxColor3B m_tBackGroundImageColor;
    std::uint8_t m_cBackGroundImageOpacity;
};

}  // namespace gx::ui
