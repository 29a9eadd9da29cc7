/*
 * Reads a PVR v2 or v3 file, plain or inflated from GXZ or gzip with usefulFileLength as the
 * limit, into one buffer. Format tables map header codes to GL formats, and the PVRTC entries
 * count only on GPUs that support PVRTC. unpackPVRv2Data or unpackPVRv3Data checks the header and,
 * through addMipmap, records each level as a pointer and length into that buffer, halving width
 * and height per level. createGLTexture then uploads those levels into one GL texture while the
 * buffer still lives. The size helpers saturate at the all-ones value instead of wrapping, so
 * absurd header dimensions give sizes no file can meet.
 */
#include "engine/textures/GXTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/GXConfiguration.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/support/zip_support/ZipUtils.h"

namespace gx {

namespace {

// Both header layouts are 52 bytes, and every header field read below lies inside them, so each
// reader checks this length before its first read.
constexpr unsigned int kPVRv2HeaderLength = 52;
constexpr unsigned int kPVRv3HeaderLength = 52;
// Only triggers a warning in unpackPVRv2Data; the levels are stored and uploaded as they are.
constexpr uint32_t kPVRv2FlagVerticalFlip = 0x10000;
// In v2 the format code is the low byte of the flags word, so format 0x12 with the flip flag set
// gives flags 0x10012.
constexpr uint32_t kPVRv2PixelFormatMask = 0xFF;
// Compared with the first four header bytes read little-endian; only v3 files pass it.
constexpr uint32_t kPVRv3Version = 0x03525650;
// Tested on the v3 flags word at offset 4 to set hasPremultipliedAlpha.
constexpr uint32_t kPVRv3FlagPremultiplied = 2;

// Rows: internal format, format, type, bits per pixel, compressed, alpha, engine format.
const GXPVRTexturePixelFormatInfo kFormatBGRA8888 = {
    GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, kGXTexture2DPixelFormat_RGBA8888};
const GXPVRTexturePixelFormatInfo kFormatRGBA8888 = {
    GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kGXTexture2DPixelFormat_RGBA8888};
const GXPVRTexturePixelFormatInfo kFormatRGBA4444 = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4,       16,
                                                     false,   true,    kGXTexture2DPixelFormat_RGBA4444};
const GXPVRTexturePixelFormatInfo kFormatRGBA5551 = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1,     16,
                                                     false,   true,    kGXTexture2DPixelFormat_RGB5A1};
const GXPVRTexturePixelFormatInfo kFormatRGB565 = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,       16,
                                                   false,  false,  kGXTexture2DPixelFormat_RGB565};
const GXPVRTexturePixelFormatInfo kFormatRGB888 = {
    GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kGXTexture2DPixelFormat_RGB888};
const GXPVRTexturePixelFormatInfo kFormatA8 = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE,          8,
                                               false,    false,    kGXTexture2DPixelFormat_A8};
const GXPVRTexturePixelFormatInfo kFormatL8 = {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE,          8,
                                               false,        false,        kGXTexture2DPixelFormat_I8};
const GXPVRTexturePixelFormatInfo kFormatLA88 = {
    GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kGXTexture2DPixelFormat_AI88};
// For compressed entries, format and type are never read: createGLTexture passes only the internal
// format to glCompressedTexImage2D.
const GXPVRTexturePixelFormatInfo kFormatPVRTC2RGB = {
    GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, false, kGXTexture2DPixelFormat_PVRTC2};
const GXPVRTexturePixelFormatInfo kFormatPVRTC2RGBA = {
    GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, true, kGXTexture2DPixelFormat_PVRTC2};
const GXPVRTexturePixelFormatInfo kFormatPVRTC4RGB = {
    GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, false, kGXTexture2DPixelFormat_PVRTC4};
const GXPVRTexturePixelFormatInfo kFormatPVRTC4RGBA = {
    GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, true, kGXTexture2DPixelFormat_PVRTC4};

// Pairs a header format code with its format description; Code is 32-bit for v2 codes and 64-bit
// for v3 ones.
template <typename Code>
struct FormatEntry {
    Code code;
    const GXPVRTexturePixelFormatInfo* info;
};

// Searched in this order; the compressed ones only where the GPU has PVRTC.
const FormatEntry<uint32_t> kV2Formats[] = {
    {0x1A, &kFormatBGRA8888}, {0x12, &kFormatRGBA8888}, {0x10, &kFormatRGBA4444},
    {0x11, &kFormatRGBA5551}, {0x13, &kFormatRGB565},   {0x15, &kFormatRGB888},
    {0x1B, &kFormatA8},       {0x16, &kFormatL8},       {0x17, &kFormatLA88},
};
const FormatEntry<uint32_t> kV2CompressedFormats[] = {
    {0x18, &kFormatPVRTC2RGBA},
    {0x19, &kFormatPVRTC4RGBA},
};

// Packs the four channel letters into the low four bytes and the four bit counts into the high
// four, in the order readLittleEndian64 produces, so an entry equals the eight file bytes at
// offset 8 read as one number. For rgb565, byte 0 is 'r', byte 3 is 0, byte 4 is 5 and byte 7 is
// 0.
constexpr uint64_t v3Format(const char (&channels)[5], uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return static_cast<uint64_t>(static_cast<uint8_t>(channels[0])) |
           static_cast<uint64_t>(static_cast<uint8_t>(channels[1])) << 8 |
           static_cast<uint64_t>(static_cast<uint8_t>(channels[2])) << 16 |
           static_cast<uint64_t>(static_cast<uint8_t>(channels[3])) << 24 | static_cast<uint64_t>(b0) << 32 |
           static_cast<uint64_t>(b1) << 40 | static_cast<uint64_t>(b2) << 48 | static_cast<uint64_t>(b3) << 56;
}

const FormatEntry<uint64_t> kV3Formats[] = {
    {v3Format({'b', 'g', 'r', 'a', 0}, 8, 8, 8, 8), &kFormatBGRA8888},
    {v3Format({'r', 'g', 'b', 'a', 0}, 8, 8, 8, 8), &kFormatRGBA8888},
    {v3Format({'r', 'g', 'b', 'a', 0}, 4, 4, 4, 4), &kFormatRGBA4444},
    {v3Format({'r', 'g', 'b', 'a', 0}, 5, 5, 5, 1), &kFormatRGBA5551},
    {v3Format({'r', 'g', 'b', 0, 0}, 5, 6, 5, 0), &kFormatRGB565},
    {v3Format({'r', 'g', 'b', 0, 0}, 8, 8, 8, 0), &kFormatRGB888},
    {v3Format({'a', 0, 0, 0, 0}, 8, 0, 0, 0), &kFormatA8},
    {v3Format({'l', 0, 0, 0, 0}, 8, 0, 0, 0), &kFormatL8},
    {v3Format({'l', 'a', 0, 0, 0}, 8, 8, 0, 0), &kFormatLA88},
};
// These codes have zero upper words and values 0 to 3, so none can equal a packed entry above,
// whose low byte is always a channel letter.
const FormatEntry<uint64_t> kV3CompressedFormats[] = {
    {0, &kFormatPVRTC2RGB},
    {1, &kFormatPVRTC2RGBA},
    {2, &kFormatPVRTC4RGB},
    {3, &kFormatPVRTC4RGBA},
};

// Returns the first match, checking the plain table before the compressed one. It gives null for
// an unknown code and for a compressed code on a GPU without PVRTC, so such files fail as an
// unsupported format.
template <typename Code, size_t N, size_t M>
const GXPVRTexturePixelFormatInfo* findFormat(Code code, const FormatEntry<Code> (&plain)[N],
                                              const FormatEntry<Code> (&compressed)[M])
{
    for (const auto& entry : plain) {
        if (entry.code == code) {
            return entry.info;
        }
    }
    if (GXConfiguration::sharedConfiguration()->supportsPVRTC()) {
        for (const auto& entry : compressed) {
            if (entry.code == code) {
                return entry.info;
            }
        }
    }
    return nullptr;
}

// Builds the value byte by byte, so the result depends on neither host byte order nor alignment;
// the caller must have four readable bytes at p.
uint32_t readLittleEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t readLittleEndian64(const unsigned char* p)
{
    return static_cast<uint64_t>(readLittleEndian32(p)) | static_cast<uint64_t>(readLittleEndian32(p + 4)) << 32;
}

bool isPowerOfTwo(unsigned int value)
{
    // value & (value - 1) clears the lowest set bit: 64 & 63 is 0, while 48 & 47 is 32. Zero is
    // excluded explicitly because 0 & ~0 is also 0.
    return value != 0 && (value & (value - 1)) == 0;
}

bool checkBGRASupport(const GXPVRTexturePixelFormatInfo* info)
{
    // Only BGRA8888 depends on a device capability here; every other format passes.
    if (info == &kFormatBGRA8888 && !GXConfiguration::sharedConfiguration()->supportsBGRA8888()) {
        gxLog("gx: TexturePVR. BGRA8888 not supported on this device");
        return false;
    }
    return true;
}

// Sizes of levels whose width and height come from the file: too large to
// count is as good as too large to be there.
unsigned long long saturatingProduct(unsigned long long a, unsigned long long b, unsigned long long c)
{
    unsigned long long ab = 0;
    unsigned long long abc = 0;
    // __builtin_mul_overflow is the GCC/Clang builtin that reports wraparound. Overflow in either
    // step yields all ones, which callers treat as larger than any file.
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc)) {
        return ~0ULL;
    }
    return abc;
}

// The bytes the level occupies in the file: whole blocks, at least 2 by 2 of them.
unsigned long long levelFileSize(const GXPVRTexturePixelFormatInfo* info, unsigned int width, unsigned int height)
{
    // Uncompressed formats count one pixel per block.
    unsigned long long blockSize = 1;
    unsigned long long widthBlocks = width;
    unsigned long long heightBlocks = height;
    if (info->engineFormat == kGXTexture2DPixelFormat_PVRTC4) {
        // PVRTC4 blocks are 4×4 pixels at 4 bits each, which makes 8 bytes per block. So 64×64
        // gives 16×16 blocks = 2048 bytes, and 4×4 rounds up to the 2×2-block minimum of 32 bytes.
        blockSize = 4 * 4;
        widthBlocks = width / 4;
        heightBlocks = height / 4;
    } else if (info->engineFormat == kGXTexture2DPixelFormat_PVRTC2) {
        // PVRTC2 blocks are 8×4 pixels at 2 bits each, again 8 bytes per block, so 16×8 gives 2×2
        // blocks = 32 bytes.
        blockSize = 8 * 4;
        widthBlocks = width / 8;
        heightBlocks = height / 4;
    }
    widthBlocks = std::max(widthBlocks, 2ULL);
    heightBlocks = std::max(heightBlocks, 2ULL);
    return saturatingProduct(widthBlocks, heightBlocks, blockSize * info->bpp / 8);
}

// The bytes the upload hands GL for the level: compressed data goes whole,
// uncompressed pixels are read row by row at unpack alignment 1.
unsigned long long levelUploadSize(const GXPVRTexturePixelFormatInfo* info, unsigned int width, unsigned int height)
{
    // A compressed upload hands GL the level's whole byte count, so both sizes coincide.
    if (info->compressed) {
        return levelFileSize(info, width, height);
    }
    // Rows are packed with no padding: RGB888 3×3 needs 3·3·24/8 = 27 bytes.
    return saturatingProduct(width, height, info->bpp) / 8;
}

// Real metadata says a few words about orientation and the like.
constexpr unsigned long long kMaxUsefulMetadata = 1 << 20;

// The bytes of the level chain a header describes, the most the parser reads.
unsigned long long levelChainLength(const GXPVRTexturePixelFormatInfo* info, unsigned int width, unsigned int height,
                                    unsigned int levels)
{
    unsigned long long total = 0;
    // Stops adding once the total has saturated; each level halves both sides but never goes below
    // 1. Example: PVRTC4 64×64 with 3 levels sums 2048 + 512 + 128 = 2688 bytes.
    for (unsigned int i = 0; i < levels && total != ~0ULL; ++i) {
        unsigned long long size = levelFileSize(info, width, height);
        total = size > ~0ULL - total ? ~0ULL : total + size;
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return total;
}

using FileData = std::unique_ptr<unsigned char, void (*)(unsigned char*)>;

// Each buffer source gets a matching deleter: free for inflated buffers, delete[] for
// getFileData's buffer.
void freeMalloced(unsigned char* data)
{
    std::free(data);
}

void deleteArray(unsigned char* data)
{
    delete[] data;
}

}  // namespace

GXTexturePVR::GXTexturePVR()
{
    // resetForLoad leaves m_bRetainName alone, so it is set once here and survives later loads.
    resetForLoad();
    m_bRetainName = false;
}

GXTexturePVR::~GXTexturePVR()
{
    // A zero name means no texture was created; a retained name is left alive for whoever took it
    // over.
    if (m_uName != 0 && !m_bRetainName) {
        gxGLDeleteTexture(m_uName);
    }
}

void GXTexturePVR::resetForLoad()
{
    // Zeroes every level slot so that no pointer from an earlier parse remains.
    std::memset(m_asMipmaps, 0, sizeof m_asMipmaps);
    m_uNumberOfMipmaps = 0;
    m_uWidth = 0;
    m_uHeight = 0;
    m_uName = 0;
    m_bHasAlpha = false;
    m_bHasPremultipliedAlpha = false;
    m_bForcePremultipliedAlpha = false;
    m_eFormat = kGXTexture2DPixelFormat_Default;
    m_pPixelFormatInfo = nullptr;
}

bool GXTexturePVR::initWithContentsOfFile(const char* path)
{
    // Lower-casing only picks the reader, and the original path is what gets opened. The
    // extensions match anywhere in the path, not only at its end.
    std::string lowerCase(path);
    std::transform(lowerCase.begin(), lowerCase.end(), lowerCase.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    // Starts empty; each branch installs a deleter matching where its buffer came from, and the
    // buffer is freed on every return from this function.
    FileData data(nullptr, freeMalloced);
    long long length = -1;
    unsigned char* raw = nullptr;
    if (lowerCase.find(".gxz") != std::string::npos) {
        length = ZipUtils::gxInflateGXZFileWithLimit(path, &raw, usefulFileLength);
        data = FileData(raw, freeMalloced);
    } else if (lowerCase.find(".gz") != std::string::npos) {
        length = ZipUtils::gxInflateGZipFileWithLimit(path, &raw, usefulFileLength);
        data = FileData(raw, freeMalloced);
    } else {
        unsigned long size = 0;
        raw = GXFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
        data = FileData(raw, deleteArray);
        // A null buffer becomes -1, so a missing file fails the same way as a failed inflate.
        length = raw ? static_cast<long long>(size) : -1;
    }
    // The parsers take unsigned int lengths, so anything beyond 32 bits is refused rather than
    // truncated.
    if (length < 0 || length > 0xFFFFFFFFLL) {
        release();
        return false;
    }

    resetForLoad();
    unsigned int dataLength = static_cast<unsigned int>(length);
    // v2 is tried first, and v3 only when v2 refuses. The level table then points into data, which
    // is freed when this function returns.
    if (!unpackPVRv2Data(data.get(), dataLength) && !unpackPVRv3Data(data.get(), dataLength)) {
        release();
        return false;
    }
    // A header alone would make a texture with nothing in it.
    if (m_uNumberOfMipmaps == 0) {
        gxLog("gx: TexturePVR: %s holds no image data", path);
        release();
        return false;
    }
    // Must run here, because the level pointers it uploads from are valid only until this function
    // returns.
    if (!createGLTexture()) {
        release();
        return false;
    }
    return true;
}

unsigned long long GXTexturePVR::usefulFileLength(const unsigned char* head, unsigned long headLength)
{
    const GXPVRTexturePixelFormatInfo* info = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    // v2 headers give no level count, so the table's full 15 levels are assumed.
    unsigned int levels = GX_PVRMIPMAP_MAX - 1;
    unsigned long long prefix = 0;
    // All ones means the header states no data length; only v2 headers state one.
    unsigned long long dataLength = ~0ULL;
    // Each branch checks for a full 52-byte header before reading fields at offsets up to 48.
    if (headLength >= kPVRv2HeaderLength && std::memcmp(head + 44, "PVR!", 4) == 0) {
        info = findFormat(readLittleEndian32(head + 16) & kPVRv2PixelFormatMask, kV2Formats, kV2CompressedFormats);
        height = readLittleEndian32(head + 4);
        width = readLittleEndian32(head + 8);
        prefix = kPVRv2HeaderLength;
        dataLength = readLittleEndian32(head + 20);
    } else if (headLength >= kPVRv3HeaderLength && readLittleEndian32(head) == kPVRv3Version) {
        info = findFormat(readLittleEndian64(head + 8), kV3Formats, kV3CompressedFormats);
        height = readLittleEndian32(head + 24);
        width = readLittleEndian32(head + 28);
        // The count is capped at 15; unpackPVRv3Data refuses 16 or more anyway.
        levels = std::min<uint32_t>(readLittleEndian32(head + 44), levels);
        // Metadata is counted up to 1 MiB only, so a header claiming more cannot raise the limit
        // with it.
        prefix = kPVRv3HeaderLength + std::min<unsigned long long>(readLittleEndian32(head + 48), kMaxUsefulMetadata);
    } else {
        // Not a PVR file: the parsers refuse it on its first bytes alone.
        return headLength;
    }
    // The upload refuses a format it does not know and an image larger than
    // the GPU takes: the header is all such a file needs to fail with.
    const unsigned int maxSide = static_cast<unsigned int>(GXConfiguration::sharedConfiguration()->getMaxTextureSize());
    // A maxSide of 0 is treated as no known limit.
    if (!info || (maxSide > 0 && (width > maxSide || height > maxSide))) {
        return prefix;
    }
    // v2 takes the smaller of its stated data length and the computed chain; v3 uses the chain
    // alone. Example: a v3 PVRTC4 64×64 file with 3 levels and no metadata, on a PVRTC device,
    // gives 52 + 2688 = 2740 bytes.
    const unsigned long long chain = std::min(dataLength, levelChainLength(info, width, height, levels));
    return chain > ~0ULL - prefix ? ~0ULL : prefix + chain;
}

bool GXTexturePVR::addMipmap(const unsigned char* address, unsigned long long available, unsigned int width,
                             unsigned int height)
{
    // One slot always stays unused, so at most GX_PVRMIPMAP_MAX - 1 = 15 levels are recorded.
    if (m_uNumberOfMipmaps + 1 >= GX_PVRMIPMAP_MAX) {
        gxLog("gx: TexturePVR: Maximum number of mipmaps reached: the file holds more than %d levels",
              GX_PVRMIPMAP_MAX - 1);
        return false;
    }
    // The size is clipped to the remaining bytes, so a short last level is still accepted when it
    // holds everything the upload reads. Example: 2×2 RGBA8888 has a file and upload size of 16,
    // so 15 bytes left fails and 16 passes.
    unsigned long long size = std::min(levelFileSize(m_pPixelFormatInfo, width, height), available);
    if (size < levelUploadSize(m_pPixelFormatInfo, width, height)) {
        gxLog("gx: TexturePVR: level %u (%ux%u) is truncated", m_uNumberOfMipmaps, width, height);
        return false;
    }
    // The address points into the caller's buffer.
    m_asMipmaps[m_uNumberOfMipmaps].address = address;
    m_asMipmaps[m_uNumberOfMipmaps].len = static_cast<unsigned int>(size);
    ++m_uNumberOfMipmaps;
    return true;
}

bool GXTexturePVR::unpackPVRv2Data(const unsigned char* data, unsigned int len)
{
    // The tag at offset 44 identifies v2; the length check comes first so that memcmp stays inside
    // the data.
    if (!data || len < kPVRv2HeaderLength || std::memcmp(data + 44, "PVR!", 4) != 0) {
        return false;
    }
    uint32_t height = readLittleEndian32(data + 4);
    uint32_t width = readLittleEndian32(data + 8);
    uint32_t flags = readLittleEndian32(data + 16);
    uint32_t headerDataLength = readLittleEndian32(data + 20);
    uint32_t alphaMask = readLittleEndian32(data + 40);

    if (flags & kPVRv2FlagVerticalFlip) {
        gxLog("gx: WARNING: Image is flipped. Regenerate it using PVRTexTool");
    }
    // On devices without NPOT support, 300×256 fails here while 256×128 passes.
    if (!GXConfiguration::sharedConfiguration()->supportsNPOT() && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
        gxLog("gx: ERROR: Loading an NPOT texture (%dx%d) but is not supported on this device", width, height);
        return false;
    }
    uint32_t formatCode = flags & kPVRv2PixelFormatMask;
    m_pPixelFormatInfo = findFormat(formatCode, kV2Formats, kV2CompressedFormats);
    if (!m_pPixelFormatInfo) {
        gxLog("gx: WARNING: Unsupported PVR Pixel Format: 0x%2x. Re-encode it with a OpenGL pixel format variant",
              formatCode);
        return false;
    }
    m_uWidth = width;
    m_uHeight = height;
    // Alpha comes from the header's alpha mask alone, not from the format table.
    m_bHasAlpha = alphaMask != 0;
    m_eFormat = m_pPixelFormatInfo->engineFormat;
    m_uNumberOfMipmaps = 0;

    // The header's data length, but never past the end of the file.
    unsigned int dataLength = std::min(headerDataLength, len - kPVRv2HeaderLength);
    unsigned int dataOffset = 0;
    // Levels are taken until the stated data is used up, with each level halving the sides.
    // Example: PVRTC4 16×16 with 192 data bytes yields 128 + 32 + 32, three levels. addMipmap's
    // table limit ends files with more.
    while (dataOffset < dataLength) {
        if (!checkBGRASupport(m_pPixelFormatInfo) ||
            !addMipmap(data + kPVRv2HeaderLength + dataOffset, dataLength - dataOffset, width, height)) {
            return false;
        }
        // Advances by the recorded length, which never exceeds what remained, so the offset
        // reaches dataLength exactly unless a level fails.
        dataOffset += m_asMipmaps[m_uNumberOfMipmaps - 1].len;
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return true;
}

bool GXTexturePVR::unpackPVRv3Data(const unsigned char* data, unsigned int len)
{
    if (!data || len < kPVRv3HeaderLength) {
        return false;
    }
    if (readLittleEndian32(data) != kPVRv3Version) {
        gxLog("gx: WARNING: pvr file version mismatch");
        return false;
    }
    uint64_t pixelFormat = readLittleEndian64(data + 8);
    m_pPixelFormatInfo = findFormat(pixelFormat, kV3Formats, kV3CompressedFormats);
    if (!m_pPixelFormatInfo) {
        gxLog("gx: WARNING: unsupported pvr pixelformat: %lx", static_cast<unsigned long>(pixelFormat));
        return false;
    }
    uint32_t flags = readLittleEndian32(data + 4);
    m_bHasAlpha = m_pPixelFormatInfo->alpha;
    // Every v3 load sets force premultiplied alpha, whatever the flag below says.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (flags & kPVRv3FlagPremultiplied) != 0;
    m_eFormat = m_pPixelFormatInfo->engineFormat;
    uint32_t width = readLittleEndian32(data + 28);
    uint32_t height = readLittleEndian32(data + 24);
    m_uWidth = width;
    m_uHeight = height;
    uint32_t levels = readLittleEndian32(data + 44);
    uint32_t metadataLength = readLittleEndian32(data + 48);
    m_uNumberOfMipmaps = 0;
    // Counts of 16 or more are refused before any level is read, since the table records at most
    // 15.
    if (levels >= GX_PVRMIPMAP_MAX) {
        gxLog("gx: TexturePVR: Maximum number of mipmaps reached: the file announces %u levels", levels);
        return false;
    }
    // Zero levels succeed here with an empty table; initWithContentsOfFile then refuses the file.
    if (levels == 0) {
        return true;
    }
    // len is at least 52 here, so the subtraction cannot wrap.
    if (metadataLength > len - kPVRv3HeaderLength) {
        gxLog("gx: TexturePVR: metadata runs past the end of the file");
        return false;
    }

    // Level data begin straight after the metadata, which is skipped unread.
    unsigned int dataOffset = kPVRv3HeaderLength + metadataLength;
    for (uint32_t i = 0; i < levels; ++i) {
        if (!checkBGRASupport(m_pPixelFormatInfo) || !addMipmap(data + dataOffset, len - dataOffset, width, height)) {
            return false;
        }
        dataOffset += m_asMipmaps[m_uNumberOfMipmaps - 1].len;
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return true;
}

bool GXTexturePVR::createGLTexture()
{
    // Nothing to upload: it succeeds without creating a GL texture, so the name stays 0.
    if (m_uNumberOfMipmaps == 0) {
        return true;
    }
    if (m_pPixelFormatInfo->compressed && !GXConfiguration::sharedConfiguration()->supportsPVRTC()) {
        gxLog("gx: WARNING: PVRTC images are not supported");
        return false;
    }
    // Replaces any texture this object created earlier, so a second upload does not leave the
    // first name behind.
    if (m_uName != 0) {
        gxGLDeleteTexture(m_uName);
    }
    // Uncompressed rows are read tightly packed, matching the sizes addMipmap checked. At the
    // default alignment of 4, a 3×3 RGB888 level would be read as 33 bytes instead of 27.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_uName);
    gxGLBindTexture2D(m_uName);
    // Mipmap filtering is used only when the file supplied more than one level, so a single-level
    // texture stays complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GX_CHECK_GL_ERROR_DEBUG();

    // Dimensions halve per level exactly as during parsing, so each upload's size matches what
    // addMipmap checked.
    unsigned int width = m_uWidth;
    unsigned int height = m_uHeight;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
        const GXPVRMipmap& level = m_asMipmaps[i];
        if (m_pPixelFormatInfo->compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), m_pPixelFormatInfo->internalFormat,
                                   static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                                   static_cast<GLsizei>(level.len), level.address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(m_pPixelFormatInfo->internalFormat),
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, m_pPixelFormatInfo->format,
                         m_pPixelFormatInfo->type, level.address);
        }
        // Only a warning; the level is still uploaded.
        if (i > 0 && (width != height || !isPowerOfTwo(width))) {
            gxLog(
                "gx: TexturePVR. WARNING. Mipmap level %u is not squared. Texture won't render correctly. width=%u "
                "!= height=%u",
                i, width, height);
        }
        // The first failing level aborts the upload. The generated name stays in m_uName, and the
        // destructor deletes it unless it is retained.
        GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            gxLog("gx: TexturePVR: Error uploading compressed texture level: %u . glError: 0x%04X", i, err);
            return false;
        }
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return true;
}

}  // namespace gx
