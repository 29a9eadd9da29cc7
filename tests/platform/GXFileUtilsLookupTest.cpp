/*
 * Tests the filename lookup of the shared file utils, which swaps a requested name for another
 * before the search, and loading that lookup from a plist file. It also covers resolving a name
 * beside another file and reading a text file into a string. Each test roots the resources in a
 * fresh temporary folder, and teardown drops the shared instance so no lookup, list or cache
 * reaches the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

using namespace gx;

namespace {

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override { files()->setResourceRootPath(resources.path()); }
    void TearDown() override
    {
        GXFileUtils::purgeFileUtils();
        GXAutoreleasePoolManager::sharedManager()->popPool();
    }
    static GXFileUtilsLinux* files() { return static_cast<GXFileUtilsLinux*>(GXFileUtils::sharedFileUtils()); }

    // Builds a lookup plist: the version text goes inside the metadata dict, and filenames is
    // spliced in after it at the root, so passing "" gives metadata with no filenames key.
    std::string lookupFile(const char* version, const char* filenames)
    {
        return std::string("<plist version=\"1.0\"><dict><key>metadata</key><dict>") + version + "</dict>" + filenames +
               "</dict></plist>";
    }

    test::GXTempDir resources;
};

}  // namespace

TEST_F(LookupTest, LookupRenamesAndCachesUnderTheRequestedName)
{
    const std::string b = resources.write("b.png", "b");
    resources.write("a.png", "a");
    GXDictionary* lookup = GXDictionary::create();
    lookup->setObject(GXString::create("b.png"), "a.png");
    lookup->setObject(GXString::create(""), "c.png");
    lookup->setObject(GXInteger::create(1), "d.png");
    files()->setFilenameLookupDictionary(lookup);
    // A count of two after setting shows the file utils hold a reference besides the creator's;
    // clearing the lookup below drops it back to one.
    EXPECT_EQ(lookup->retainCount(), 2u);

    // "a.png" is swapped for "b.png" before the search, so the result is b.png's path even though
    // a.png also exists.
    EXPECT_EQ(files()->fullPathForFilename("a.png"), b);
    // An empty or non-string entry renames nothing.
    EXPECT_EQ(files()->fullPathForFilename("c.png"), "c.png");
    EXPECT_EQ(files()->fullPathForFilename("d.png"), "d.png");

    // The cache answers for "a.png" even after the lookup is gone, until a setter clears it.
    std::remove(b.c_str());
    EXPECT_EQ(files()->fullPathForFilename("a.png"), b);
    // Setting the lookup clears the cache, so the next call searches again and, with no lookup,
    // finds the folder's own a.png.
    files()->setFilenameLookupDictionary(nullptr);
    EXPECT_EQ(lookup->retainCount(), 1u);
    EXPECT_EQ(files()->fullPathForFilename("a.png"), resources.file("a.png"));
}

TEST_F(LookupTest, LoadsVersionOneLookupFiles)
{
    resources.write("x.png", "x");
    resources.write("good.plist",
                    lookupFile("<key>version</key><integer>1</integer>",
                               "<key>filenames</key><dict><key>y.png</key><string>x.png</string></dict>"));
    resources.write("v2.plist", lookupFile("<key>version</key><integer>2</integer>",
                                           "<key>filenames</key><dict><key>y.png</key><string>z.png</string></dict>"));
    resources.write("nometa.plist", "<plist><dict><key>filenames</key><dict/></dict></plist>");
    resources.write("nofilenames.plist", lookupFile("<key>version</key><string>1</string>", ""));

    files()->loadFilenameLookupDictionaryFromFile("good.plist");
    EXPECT_EQ(files()->fullPathForFilename("y.png"), resources.file("x.png"));

    for (const char* wrong : {"v2.plist", "nometa.plist"}) {
        test::GXLogCapture log;
        files()->loadFilenameLookupDictionaryFromFile(wrong);
        // The logged version is 2 for the file that declares 2, and 0 when metadata is missing
        // altogether.
        const long version = std::string(wrong) == "v2.plist" ? 2 : 0;
        EXPECT_TRUE(log.contains("gx: ERROR: Invalid filenameLookup dictionary version: " + std::to_string(version) +
                                 ". Filename: " + wrong));
        // Purging first makes the check go through the lookup, showing the rejected file left the
        // earlier good lookup in place.
        files()->purgeCachedEntries();
        EXPECT_EQ(files()->fullPathForFilename("y.png"), resources.file("x.png")) << "lookup kept after " << wrong;
    }

    // A file that cannot be read also leaves the lookup as it was.
    files()->loadFilenameLookupDictionaryFromFile("missing.plist");
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("y.png"), resources.file("x.png"));

    // Version 1 without a filenames entry clears the lookup.
    files()->loadFilenameLookupDictionaryFromFile("nofilenames.plist");
    // No purge is needed: loading replaced the lookup and cleared the cache, so "y.png" is no
    // longer renamed; the version here is the string "1" and is still accepted.
    EXPECT_EQ(files()->fullPathForFilename("y.png"), "y.png");
}

TEST_F(LookupTest, FullPathFromRelativeFile)
{
    struct Case {
        const char* name;
        const char* relativeTo;
        const char* expected;
    };
    GXDictionary* lookup = GXDictionary::create();
    lookup->setObject(GXString::create("renamed.png"), "old.png");
    files()->setFilenameLookupDictionary(lookup);
    const std::vector<Case> cases = {
        {"a.png", "sheets/x.plist", "sheets/a.png"},
        {"a.png", "x.plist", "a.png"},
        {"a.png", "/abs/dir/x.plist", "/abs/dir/a.png"},
        {"old.png", "sheets/x.plist", "sheets/renamed.png"},
    };
    for (const auto& c : cases) {
        // The result joins the directory part of relativeTo, up to its last slash, with the
        // looked-up name; with no slash only the name comes back, and "old.png" becomes
        // "renamed.png".
        EXPECT_STREQ(files()->fullPathFromRelativeFile(c.name, c.relativeTo), c.expected);
    }
}

TEST_F(LookupTest, StringFromFile)
{
    resources.write("text/hello.txt", std::string("hello\0world", 11));
    resources.write("text/empty.txt", "");
    GXString* hello = GXString::createWithContentsOfFile("text/hello.txt");
    ASSERT_NE(hello, nullptr);
    // The file holds "hello", a NUL and "world", yet the string stops at the NUL.
    EXPECT_EQ(hello->m_sString, "hello");
    GXString* empty = GXString::createWithContentsOfFile("text/empty.txt");
    ASSERT_NE(empty, nullptr);
    // An empty file still yields a string, of length zero; only a missing file gives nullptr.
    EXPECT_EQ(empty->length(), 0u);
    EXPECT_EQ(GXString::createWithContentsOfFile("text/none.txt"), nullptr);
}
