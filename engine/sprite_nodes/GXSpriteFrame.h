#pragma once

#include <string>

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"

namespace gx {

class GXTexture2D;

// One named image inside a texture: its rectangle, whether it is stored turned
// by 90 degrees (its width then runs along the texture's vertical axis), and,
// for an image whose transparent border was trimmed when the sheet was packed,
// the untrimmed size and the offset of the trimmed part from the untrimmed
// centre. Kept in pixels as given and in points as computed with the content
// scale factor at init.
class GXSpriteFrame : public GXObject {
public:
    GXSpriteFrame();
    ~GXSpriteFrame() override;

    // All values in pixels.
    static GXSpriteFrame* createWithTexture(GXTexture2D* pobTexture, const GXRect& rect, bool rotated,
                                            const GXPoint& offset, const GXSize& originalSize);
    bool initWithTexture(GXTexture2D* pobTexture, const GXRect& rect, bool rotated, const GXPoint& offset,
                         const GXSize& originalSize);
    // No texture object: the file is loaded through the texture cache on demand.
    bool initWithTextureFilename(const char* filename, const GXRect& rect, bool rotated, const GXPoint& offset,
                                 const GXSize& originalSize);

    // The texture object, else the texture cache's texture for the file name
    // (not kept by the frame), else null.
    GXTexture2D* getTexture();
    void setTexture(GXTexture2D* pobTexture);

    const GXRect& getRect() const { return m_obRect; }
    bool isRotated() const { return m_bRotated; }
    const GXPoint& getOffset() const { return m_obOffset; }
    const GXSize& getOriginalSize() const { return m_obOriginalSize; }
    const GXRect& getRectInPixels() const { return m_obRectInPixels; }
    const GXPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    const GXSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }

    // A frame with the same pixel values and texture; points are recomputed.
    GXObject* copyWithZone(GXZone* pZone) override;

protected:
    GXPoint m_obOffset;
    GXSize m_obOriginalSize;
    GXRect m_obRectInPixels;
    bool m_bRotated;
    GXRect m_obRect;
    GXPoint m_obOffsetInPixels;
    GXSize m_obOriginalSizeInPixels;
    GXTexture2D* m_pobTexture;
    std::string m_strTextureFilename;
};

}  // namespace gx
