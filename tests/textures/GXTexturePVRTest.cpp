/*
 * Tests how GXTexturePVR parses version 2 and version 3 headers into a table of mipmap levels, how
 * it refuses files it cannot upload, and how it loads files into GL textures. PVRProbe exposes the
 * protected level table, so tests can check each level's length and its address, which points into
 * the caller's buffer. putLittleEndian32 patches header words in copies of the test files to build
 * the malformed cases. Each refusal is checked by the log message it writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/textures/GXTexturePVR.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/textures/TextureTestSupport.h"

namespace gx {
namespace {

using test::Bytes;

// Reads the level table the loader builds.
class PVRProbe : public GXTexturePVR {
public:
    unsigned int levelLength(unsigned int i) const { return m_asMipmaps[i].len; }
    const unsigned char* levelAddress(unsigned int i) const { return m_asMipmaps[i].address; }
};

// Writes value low byte first at offset; offset + 4 must be within the buffer, since operator[]
// does no bounds check.
void putLittleEndian32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

class TexturePVRTest : public test::TextureGLTest {};

// After a 52-byte header, RGBA8888 levels of 8×8, 4×4, 2×2 and 1×1 take 256, 64, 16 and 4 bytes,
// which is 340 in total. Level 3 therefore starts at 52 + 256 + 64 + 16 = 52 + 336.
TEST_F(TexturePVRTest, Version2LevelsShrinkToOnePixelCutToTheDataLeft)
{
    Bytes file = test::readResource("textures/quadrants_v2.pvr");
    ASSERT_EQ(file.size(), 52u + 340u);
    PVRProbe pvr;
    ASSERT_TRUE(pvr.unpackPVRv2Data(file.data(), static_cast<unsigned int>(file.size())));
    EXPECT_EQ(pvr.getWidth(), 8u);
    EXPECT_EQ(pvr.getHeight(), 8u);
    EXPECT_TRUE(pvr.hasAlpha());
    EXPECT_EQ(pvr.getFormat(), kGXTexture2DPixelFormat_RGBA8888);
    ASSERT_EQ(pvr.getNumberOfMipmaps(), 4u);
    const unsigned int lengths[] = {256, 64, 16, 4};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(pvr.levelLength(i), lengths[i]) << i;
    }
    EXPECT_EQ(pvr.levelAddress(0), file.data() + 52);
    EXPECT_EQ(pvr.levelAddress(3), file.data() + 52 + 336);
}

TEST_F(TexturePVRTest, Version3HeaderGivesSizeLevelsAndAlphaFlags)
{
    Bytes file = test::readResource("textures/quadrants_v3.pvr");
    PVRProbe pvr;
    // The version 2 parser refuses version 3 bytes.
    EXPECT_FALSE(pvr.unpackPVRv2Data(file.data(), static_cast<unsigned int>(file.size())));
    ASSERT_TRUE(pvr.unpackPVRv3Data(file.data(), static_cast<unsigned int>(file.size())));
    EXPECT_EQ(pvr.getWidth(), 8u);
    EXPECT_EQ(pvr.getHeight(), 8u);
    EXPECT_TRUE(pvr.hasAlpha());
    EXPECT_TRUE(pvr.isForcePremultipliedAlpha());
    EXPECT_FALSE(pvr.hasPremultipliedAlpha());
    EXPECT_EQ(pvr.getNumberOfMipmaps(), 4u);
    EXPECT_EQ(pvr.levelLength(0), 256u);
    EXPECT_EQ(pvr.levelLength(3), 4u);

    // Writing 2 into the word at offset 4 of a copy makes the loader report premultiplied alpha.
    putLittleEndian32(file, 4, 2);
    PVRProbe premultiplied;
    ASSERT_TRUE(premultiplied.unpackPVRv3Data(file.data(), static_cast<unsigned int>(file.size())));
    EXPECT_TRUE(premultiplied.hasPremultipliedAlpha());
}

TEST_F(TexturePVRTest, FilesThatCannotBeUploadedAreRefused)
{
    Bytes v2 = test::readResource("textures/quadrants_v2.pvr");
    Bytes v3 = test::readResource("textures/quadrants_v3.pvr");

    // A 1 x 1 level is stored as 16 bytes: 16 of them make 16 levels.
    Bytes tooManyV2 = v2;
    // The copy is patched to a 1 by 1 picture (offsets 4 and 8) with a data length of 256 (offset
    // 20), so the loader finds 16 levels.
    tooManyV2.resize(52 + 16 * 16);
    putLittleEndian32(tooManyV2, 4, 1);
    putLittleEndian32(tooManyV2, 8, 1);
    putLittleEndian32(tooManyV2, 20, 16 * 16);
    Bytes tooManyV3 = v3;
    putLittleEndian32(tooManyV3, 44, 16);
    // Level 0 ends at byte 256 of the data, but level 1 needs bytes up to 320, and only 300
    // remain. The shortDataLength case produces the same error through the length word alone.
    Bytes truncatedV2(v2.begin(), v2.begin() + 52 + 300);
    Bytes shortDataLength = v2;
    putLittleEndian32(shortDataLength, 20, 300);
    // At 200 bytes, even level 0, which needs 256, does not fit.
    Bytes truncatedV3(v3.begin(), v3.begin() + 52 + 200);
    Bytes metadataPastEnd = v3;
    putLittleEndian32(metadataPastEnd, 48, 1000);
    Bytes hugeV3 = v3;
    // The width and height words are set to their maximum, and the size computed from them must
    // still lead to the truncation message.
    putLittleEndian32(hugeV3, 24, 0xFFFFFFFFu);
    putLittleEndian32(hugeV3, 28, 0xFFFFFFFFu);
    Bytes pvrtcV2 = v2;
    putLittleEndian32(pvrtcV2, 16, 0x18);
    Bytes bgraV2 = v2;
    putLittleEndian32(bgraV2, 16, 0x1A);
    Bytes unknownV3 = v3;
    putLittleEndian32(unknownV3, 8, 0x12345678);

    struct Case {
        const char* what;
        const Bytes* file;
        bool version3;
        const char* message;
    };
    const Case cases[] = {
        {"v2 with 16 levels", &tooManyV2, false, "Maximum number of mipmaps reached"},
        {"v3 announcing 16 levels", &tooManyV3, true, "Maximum number of mipmaps reached"},
        {"v2 file cut inside level 1", &truncatedV2, false, "level 1 (4x4) is truncated"},
        {"v2 data length cut inside level 1", &shortDataLength, false, "level 1 (4x4) is truncated"},
        {"v3 file cut inside level 0", &truncatedV3, true, "level 0 (8x8) is truncated"},
        {"v3 metadata past the end", &metadataPastEnd, true, "metadata runs past the end"},
        {"v3 of an impossible size", &hugeV3, true, "is truncated"},
        {"v2 PVRTC without PVRTC support", &pvrtcV2, false, "gx: WARNING: Unsupported PVR Pixel Format: 0x18"},
        {"v2 BGRA without BGRA support", &bgraV2, false, "gx: TexturePVR. BGRA8888 not supported on this device"},
        {"v3 unknown format", &unknownV3, true, "gx: WARNING: unsupported pvr pixelformat: 808080812345678"},
        {"v2 bytes read as v3", &v2, true, "gx: WARNING: pvr file version mismatch"},
    };
    for (const Case& c : cases) {
        test::GXLogCapture log;
        PVRProbe pvr;
        const unsigned int length = static_cast<unsigned int>(c.file->size());
        bool parsed =
            c.version3 ? pvr.unpackPVRv3Data(c.file->data(), length) : pvr.unpackPVRv2Data(c.file->data(), length);
        EXPECT_FALSE(parsed) << c.what;
        EXPECT_TRUE(log.contains(c.message)) << c.what;
    }
    // 51 bytes is one short of a 52-byte header, and both parsers refuse it.
    PVRProbe tiny;
    EXPECT_FALSE(tiny.unpackPVRv2Data(v2.data(), 51));
    EXPECT_FALSE(tiny.unpackPVRv3Data(v3.data(), 51));
}

// Each file loads into a live GL texture with four levels, and releasing the object deletes that
// texture, which glIsTexture then confirms.
TEST_F(TexturePVRTest, LoadsPlainAndCompressedFilesIntoOneGLTexture)
{
    for (const char* file : {"textures/quadrants_v2.pvr", "textures/quadrants_v3.pvr", "textures/quadrants.pvr.gxz",
                             "textures/quadrants.pvr.gz"}) {
        auto* pvr = new GXTexturePVR();
        ASSERT_TRUE(pvr->initWithContentsOfFile(test::resourcePath(file).c_str())) << file;
        EXPECT_NE(pvr->getName(), 0u) << file;
        EXPECT_TRUE(glIsTexture(pvr->getName())) << file;
        EXPECT_EQ(pvr->getNumberOfMipmaps(), 4u) << file;
        GLuint name = pvr->getName();
        pvr->release();
        EXPECT_FALSE(glIsTexture(name)) << file;
    }
}

TEST_F(TexturePVRTest, AFailedLoadReleasesItself)
{
    test::GXLogCapture log;
    // Released by the failing load: the leak checker would see it otherwise.
    auto* pvr = new GXTexturePVR();
    EXPECT_FALSE(pvr->initWithContentsOfFile(test::resourcePath("images/quadrants_alpha.png").c_str()));
    // PNG bytes read as PVR fail the version check.
    EXPECT_TRUE(log.contains("pvr file version mismatch"));
}

}  // namespace
}  // namespace gx
