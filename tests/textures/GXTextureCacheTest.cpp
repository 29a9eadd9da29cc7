/*
 * Tests GXTextureCache: textures keyed by path, the choice of loader by file extension, failed
 * loads that leave no entry, images cached under a caller's key, sweeps that drop unused textures,
 * and names kept while unused. Tests copy bundle resources into a temporary folder under names
 * they choose, so the extension and case are under the test's control. Teardown purges the shared
 * texture cache and the file utilities' cached entries, so no test sees another's textures or
 * marks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXImage.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"
#include "tests/textures/TextureTestSupport.h"

namespace gx {
namespace {

class TextureCacheTest : public test::TextureGLTest {
protected:
    void TearDown() override
    {
        GXTextureCache::purgeSharedTextureCache();
        GXFileUtils::sharedFileUtils()->purgeCachedEntries();
        test::TextureGLTest::TearDown();
    }

    // Copies a bundle file into the test's folder under another name.
    std::string copyAs(const std::string& resource, const std::string& name)
    {
        std::string path = m_dir.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(test::resourcePath(resource), path);
        return path;
    }

    GXTextureCache* cache() { return GXTextureCache::sharedTextureCache(); }

    test::GXTempDir m_dir;
};

TEST_F(TextureCacheTest, ANameIsReadFromDiskOnce)
{
    std::string path = copyAs("images/quadrants_alpha.png", "hero.png");
    GXTexture2D* first = cache()->addImage(path.c_str());
    ASSERT_NE(first, nullptr);
    // The file is deleted after the first load, so the lookups below can only succeed from the
    // cache.
    std::filesystem::remove(path);
    EXPECT_EQ(cache()->addImage(path.c_str()), first);
    EXPECT_EQ(cache()->textureForKey(path.c_str()), first);
    // A count of 1 means the cache holds the only reference; addImage gives the caller no retain
    // of its own.
    EXPECT_EQ(first->retainCount(), 1u);
}

// The extension decides the loader whatever its case. The ".pvr.gxz" and ".pvr.gz" names go
// through the PVR loader and are the only cases with mipmaps. Every picture that loads is 8 pixels
// wide.
TEST_F(TextureCacheTest, TheLoaderFollowsTheNameCaseInsensitively)
{
    struct Case {
        const char* resource;
        const char* name;
        bool loads;
        bool mipmaps;  // only the PVR loader gives mipmaps
    };
    const Case cases[] = {
        {"images/quadrants_alpha.png", "Sprites/Hero.PNG", true, false},
        {"textures/quadrants.pvr.gxz", "sheet.pvr.gxz", true, true},
        {"textures/quadrants.pvr.gz", "Sheet.PVR.GZ", true, true},
        {"images/quadrants.jpg", "photo.JPEG", true, false},
        {"images/quadrants.tif", "scan.Tiff", true, false},
        {"images/quadrants.webp", "pic.WebP", true, false},
        // ".png" is tested before ".webp": PNG bytes decode.
        {"images/quadrants_alpha.png", "a.webp.png", true, false},
        // WebP bytes under a PNG name go to the platform decoder, which has no WebP.
        {"images/quadrants.webp", "b.png", false, false},
    };
    for (const Case& c : cases) {
        std::string path = copyAs(c.resource, c.name);
        GXTexture2D* texture = cache()->addImage(path.c_str());
        EXPECT_EQ(texture != nullptr, c.loads) << c.name;
        if (texture) {
            EXPECT_EQ(texture->hasMipmaps(), c.mipmaps) << c.name;
            EXPECT_EQ(texture->getPixelsWide(), 8u) << c.name;
        }
    }
}

// Each failing path (a bad ETC file, PNG-named bytes that do not decode, a missing file and a
// broken .pvr.gxz file) returns null and leaves no entry under its key.
TEST_F(TextureCacheTest, FailedLoadsAreNotCached)
{
    std::string etc = m_dir.write("tiles.pkm", "PKM 10");
    std::string broken = m_dir.write("broken.png", "not a png");
    test::GXLogCapture log;
    EXPECT_EQ(cache()->addImage(etc.c_str()), nullptr);
    EXPECT_TRUE(log.contains("gx: Couldn't load ETC image"));
    EXPECT_TRUE(log.contains("gx: Couldn't add ETCImage:" + etc + " in GXTextureCache"));
    EXPECT_EQ(cache()->textureForKey(etc.c_str()), nullptr);
    EXPECT_EQ(cache()->addImage(broken.c_str()), nullptr);
    EXPECT_EQ(cache()->textureForKey(broken.c_str()), nullptr);
    EXPECT_EQ(cache()->addImage(m_dir.file("missing.png").c_str()), nullptr);

    std::string protectedPVR = m_dir.write("locked.pvr.gxz", std::string("GXZp\0\0\0\0\0\0\0\0\0\0\0\x10", 16));
    EXPECT_EQ(cache()->addImage(protectedPVR.c_str()), nullptr);
    EXPECT_TRUE(log.contains("gx: Couldn't add PVRImage:" + protectedPVR + " in GXTextureCache"));
    EXPECT_EQ(cache()->textureForKey(protectedPVR.c_str()), nullptr);

    // An image larger than the GPU takes makes no texture, and none is kept.
    GXImage wide;
    // The buffer holds 70000 × 4 bytes, more than the 65535 × 1 × 4 that the image reads.
    std::vector<unsigned char> pixels(70000 * 4, 0);
    ASSERT_TRUE(
        wide.initWithImageData(pixels.data(), static_cast<long>(pixels.size()), GXImage::kFmtRawData, 65535, 1, 8));
    EXPECT_EQ(cache()->addUIImage(&wide, m_dir.file("wide_key").c_str()), nullptr);
    EXPECT_EQ(cache()->textureForKey(m_dir.file("wide_key").c_str()), nullptr);
}

// addUIImage caches the texture under the key given.
TEST_F(TextureCacheTest, UIImagesAreCachedUnderTheirKey)
{
    GXImage image;
    test::Bytes bytes = test::readResource("images/quadrants_opaque.png");
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<long>(bytes.size())));
    std::string key = m_dir.file("gx_2x2_white_image");
    GXTexture2D* keyed = cache()->addUIImage(&image, key.c_str());
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache()->textureForKey(key.c_str()), keyed);
    GXImage other;
    // For a key already in the cache, the cached texture is returned and the new image, here one
    // never initialised, is not looked at.
    EXPECT_EQ(cache()->addUIImage(&other, key.c_str()), keyed);

    test::GXLogCapture log;
    // With a null key, a texture is still made but not cached; this is logged, and the caller
    // holds its only reference and must release it.
    GXTexture2D* owned = cache()->addUIImage(&image, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(log.contains("gx: Couldn't add UIImage in GXTextureCache"));
    EXPECT_EQ(owned->retainCount(), 1u);
    owned->release();
}

// removeUnusedTextures drops the entries nothing but the cache retains and logs each texture it
// looks at. The extra retain on kept saves it from the first sweep; once that retain is released,
// the next sweep drops it.
TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsWhatSomethingRetains)
{
    std::string keptPath = copyAs("images/quadrants_alpha.png", "kept.png");
    std::string droppedPath = copyAs("images/quadrants_opaque.png", "dropped.png");
    GXTexture2D* kept = cache()->addImage(keptPath.c_str());
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(cache()->addImage(droppedPath.c_str()), nullptr);
    kept->retain();

    test::GXLogCapture log;
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey(keptPath.c_str()), kept);
    EXPECT_EQ(cache()->textureForKey(droppedPath.c_str()), nullptr);
    EXPECT_TRUE(log.contains("gx: GXTextureCache: texture: " + keptPath));
    EXPECT_TRUE(log.contains("gx: GXTextureCache: removing unused texture: " + droppedPath));
    EXPECT_FALSE(log.contains("removing unused texture: " + keptPath));

    kept->release();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey(keptPath.c_str()), nullptr);
}

TEST_F(TextureCacheTest, RemoveTextureForKeyDropsOnlyThatEntry)
{
    std::string path = copyAs("images/quadrants_alpha.png", "one.png");
    GXTexture2D* texture = cache()->addImage(path.c_str());
    ASSERT_NE(texture, nullptr);
    // Removing a key that is not cached, or a null key, leaves the cache as it was.
    cache()->removeTextureForKey(m_dir.file("other.png").c_str());
    cache()->removeTextureForKey(nullptr);
    EXPECT_EQ(cache()->textureForKey(path.c_str()), texture);
    cache()->removeTextureForKey(path.c_str());
    EXPECT_EQ(cache()->textureForKey(path.c_str()), nullptr);
}

// A picture kept while unused survives every sweep, whether it was marked
// before or after it was loaded, until something removes it by name, memory
// runs short or the cache goes.
TEST_F(TextureCacheTest, APictureKeptWhileUnusedOutlastsTheSweepsUntilRemovedOrPurged)
{
    std::string markedFirst = copyAs("images/quadrants_alpha.png", "first.png");
    std::string markedAfter = copyAs("images/quadrants_opaque.png", "after.png");
    std::string plain = copyAs("images/quadrants_opaque.png", "plain.png");
    // The mark can be set before the name is ever loaded, and a null name is ignored.
    cache()->keepWhileUnused(markedFirst.c_str());
    cache()->keepWhileUnused(nullptr);
    GXTexture2D* first = cache()->addImage(markedFirst.c_str());
    GXTexture2D* after = cache()->addImage(markedAfter.c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(after, nullptr);
    ASSERT_NE(cache()->addImage(plain.c_str()), nullptr);
    cache()->keepWhileUnused(markedAfter.c_str());

    // Two sweeps show that marked entries survive more than once, while the unmarked one goes on
    // the first.
    cache()->removeUnusedTextures();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey(markedFirst.c_str()), first);
    EXPECT_EQ(cache()->textureForKey(markedAfter.c_str()), after);
    EXPECT_EQ(cache()->textureForKey(plain.c_str()), nullptr);
    EXPECT_TRUE(cache()->isKeptWhileUnused(markedFirst.c_str()));
    EXPECT_FALSE(cache()->isKeptWhileUnused(plain.c_str()));
    EXPECT_FALSE(cache()->isKeptWhileUnused(nullptr));

    // Removing by name drops the texture even though its name is marked.
    cache()->removeTextureForKey(markedAfter.c_str());
    EXPECT_EQ(cache()->textureForKey(markedAfter.c_str()), nullptr);
    // Loaded again, it is kept again: the mark is the name's, not the texture's.
    ASSERT_NE(cache()->addImage(markedAfter.c_str()), nullptr);
    cache()->removeUnusedTextures();
    EXPECT_NE(cache()->textureForKey(markedAfter.c_str()), nullptr);

    // Clearing the marks puts every texture back under the normal sweep rule.
    cache()->forgetKeptWhileUnused();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey(markedFirst.c_str()), nullptr) << "short of memory, nothing is kept";

    cache()->keepWhileUnused(markedFirst.c_str());
    // Purging the shared cache also drops its marks, so the texture reloaded afterwards is swept
    // like any other.
    GXTextureCache::purgeSharedTextureCache();
    EXPECT_FALSE(cache()->isKeptWhileUnused(markedFirst.c_str()));
    ASSERT_NE(cache()->addImage(markedFirst.c_str()), nullptr);
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey(markedFirst.c_str()), nullptr);
}

}  // namespace
}  // namespace gx
