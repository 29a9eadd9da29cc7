#pragma once

#include <string>

#include "engine/foundation/GXObject.h"

namespace gx {

// A decoded bitmap: width x height pixels, four bytes each (R, G, B, A),
// rows from the top, with its has-alpha and premultiplied-alpha flags.
class GXImage : public GXObject {
public:
    // Format codes handed to the decoders.
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng = 1,
        kFmtTiff = 2,
        kFmtWebp = 3,
        kFmtRawData = 4,
        kFmtUnKnown = 5,
    };

    // Text alignment: high nibble vertical, low nibble horizontal.
    enum ETextAlign {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    GXImage();
    ~GXImage() override;

    // Reads the whole file (resolved through the file utilities) and decodes
    // it; a failure is logged once with the file's name and the reason.
    bool initWithImageFile(const char* pszPath, EImageFormat eImgFmt = kFmtPng);
    // Width, height and bits per component are used only for raw pixels.
    bool initWithImageData(const void* pData, long nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0,
                           int nHeight = 0, int nBitsPerComponent = 8);

    // Draws the text with the host's fonts into premultiplied pixels. Colours
    // are 0 to 1; a width or height of 0 leaves that side to the text. The
    // shadow's opacity is not used: shadows are a third black.
    bool initWithString(const char* pText, int nWidth = 0, int nHeight = 0, ETextAlign eAlignMask = kAlignCenter,
                        const char* pFontName = nullptr, int nSize = 0, float textTintR = 1, float textTintG = 1,
                        float textTintB = 1, bool shadow = false, float shadowOffsetX = 0.0f,
                        float shadowOffsetY = 0.0f, float shadowOpacity = 0.0f, float shadowBlur = 0.0f,
                        bool stroke = false, float strokeR = 1, float strokeG = 1, float strokeB = 1,
                        float strokeSize = 1);

    virtual unsigned short getWidth() const { return m_nWidth; }
    virtual unsigned short getHeight() const { return m_nHeight; }
    virtual int getBitsPerComponent() const { return m_nBitsPerComponent; }

    // Files are decoded only when their header declares no more than this:
    // the check comes before any pixel is allocated. A caller that will
    // refuse larger images anyway (a texture beyond the GPU's size) or that
    // must keep memory low narrows it before the init.
    void setDecodeLimits(unsigned int nMaxSide, unsigned long long nMaxPixels);
    // Why the last init failed, or an empty text.
    const std::string& getFailureReason() const { return m_strFailure; }

    unsigned char* getData() { return m_pData; }
    // The number of pixels, not of bytes.
    int getDataLen() const { return static_cast<int>(m_nWidth) * static_cast<int>(m_nHeight); }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }

    // The largest width or height an image can hold.
    static constexpr unsigned int kMaxImageSide = 65535;
    // The pixels a decode may produce unless the caller says otherwise:
    // 64 MB of RGBA, more than any picture this system loads.
    static constexpr unsigned long long kDefaultMaxDecodePixels = 4096ULL * 4096ULL;

private:
    bool initWithWebpData(const unsigned char* pData, long nDataLen);
    bool initWithRawData(const unsigned char* pData, long nDataLen, int nWidth, int nHeight, int nBitsPerComponent);
    bool initWithPlatformData(const unsigned char* pData, long nDataLen);
    void adoptPixels(unsigned char* pPixels, unsigned int nWidth, unsigned int nHeight, int nBitsPerComponent,
                     bool bPremultiplied);

    unsigned short m_nWidth;
    unsigned short m_nHeight;
    int m_nBitsPerComponent;
    unsigned char* m_pData;
    bool m_bHasAlpha;
    bool m_bPreMulti;
    unsigned int m_nMaxDecodeSide;
    unsigned long long m_nMaxDecodePixels;
    std::string m_strFailure;
};

}  // namespace gx
