/*
 * Tests how the Linux file utils turn a requested name into a full path, keep their search lists
 * and cache, read whole files, choose a writable folder and share one instance. ProbingFileUtils
 * records every directory and file pair the search tries, so tests can check how many probes ran
 * and in what order. FileUtilsTest gives each test its own instance rooted at a fresh temporary
 * folder. ScopedEnv lets the writable-folder tests change HOME and XDG_DATA_HOME without leaking
 * into later tests. The last test checks the case-blind type-name hash.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXTypeInfo.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

using namespace gx;

namespace {

using Texts = std::vector<std::string>;

// Counts every probe of the file system made while resolving names.
class ProbingFileUtils : public GXFileUtilsLinux {
public:
    // Calls init() on construction; the first test reads the default search lists straight away.
    ProbingFileUtils() { init(); }

    Texts probes;

protected:
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override
    {
        // Each entry is recorded as "directory|filename", e.g. "ui/|btn.png", before the real
        // check, so a probe counts whether or not the file exists.
        probes.push_back(strDirectory + "|" + strFilename);
        return GXFileUtilsLinux::getFullPathForDirectoryAndFilename(strDirectory, strFilename);
    }
};

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { files.setResourceRootPath(resources.path()); }

    test::GXTempDir resources;
    ProbingFileUtils files;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // A set value, even an empty one, is kept for the destructor to restore; an unset variable
        // stays nullopt and is removed again on destruction.
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        // A null value unsets the variable, which the writable-path tests use for a missing HOME.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_old) {
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST_F(FileUtilsTest, DefaultListsResolveRelativeNamesInTheResourceFolder)
{
    // Both lists start with one empty entry: the resource folder itself, with no resolution
    // subfolder.
    EXPECT_EQ(files.getSearchPaths(), Texts{""});
    EXPECT_EQ(files.getSearchResolutionsOrder(), Texts{""});

    const std::string expected = resources.write("ui/btn.png", "png");
    EXPECT_EQ(files.fullPathForFilename("ui/btn.png"), expected);
    // The name is split at its last slash before probing, into directory "ui/" and file "btn.png".
    EXPECT_EQ(files.probes, Texts{"ui/|btn.png"});

    // The second request is answered from the cache, even after the file went.
    std::remove(expected.c_str());
    EXPECT_EQ(files.fullPathForFilename("ui/btn.png"), expected);
    EXPECT_EQ(files.probes.size(), 1u);

    files.purgeCachedEntries();
    // After a purge the file is searched again; a name that is not found comes back unchanged.
    EXPECT_EQ(files.fullPathForFilename("ui/btn.png"), "ui/btn.png");
}

TEST_F(FileUtilsTest, AbsoluteNamesComeBackUnchangedWithoutProbing)
{
    EXPECT_EQ(files.fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_TRUE(files.probes.empty());
}

TEST_F(FileUtilsTest, NamesNotFoundAreSearchedAgain)
{
    EXPECT_EQ(files.fullPathForFilename("late.png"), "late.png");
    EXPECT_EQ(files.fullPathForFilename("late.png"), "late.png");
    // Misses are not cached: both calls probe, and a file written afterwards is found on the next
    // call.
    EXPECT_EQ(files.probes.size(), 2u);

    const std::string path = resources.write("late.png", "x");
    EXPECT_EQ(files.fullPathForFilename("late.png"), path);
}

TEST_F(FileUtilsTest, CandidatesAreTriedSearchPathFirstThenResolutionDirectory)
{
    test::GXTempDir download;
    files.setSearchPaths({download.path()});
    files.setSearchResolutionsOrder({"hd"});

    EXPECT_EQ(files.fullPathForFilename("ui/btn.png"), "ui/btn.png");
    const std::string dl = download.path();
    // Each list gains a trailing empty entry, so one search path and one resolution give four
    // candidates, search path outer and resolution inner, each built as search path, the name's
    // directory, resolution, then file name.
    EXPECT_EQ(files.probes, (Texts{dl + "/ui/hd/|btn.png", dl + "/ui/|btn.png", "ui/hd/|btn.png", "ui/|btn.png"}));

    // Whichever candidates exist, the first one in that order wins.
    struct Case {
        Texts present;  // "dl:" marks the download folder, others are in the resource folder
        std::string winner;
    };
    // Tracing the third case: bundle ui/hd/btn.png is the third candidate and download ui/btn.png
    // the second, so the download wins.
    const std::vector<Case> cases = {
        {{"ui/btn.png"}, "ui/btn.png"},
        {{"ui/btn.png", "ui/hd/btn.png"}, "ui/hd/btn.png"},
        {{"ui/hd/btn.png", "dl:ui/btn.png"}, "dl:ui/btn.png"},
        {{"dl:ui/btn.png", "dl:ui/hd/btn.png"}, "dl:ui/hd/btn.png"},
    };
    for (const auto& c : cases) {
        test::GXTempDir bundle;
        test::GXTempDir downloads;
        auto place = [&](const std::string& name) {
            return name.rfind("dl:", 0) == 0 ? downloads.file(name.substr(3)) : bundle.file(name);
        };
        // A fresh instance per case keeps one case's cache from answering the next; "hd/" already
        // has its slash and gives the same list as "hd".
        ProbingFileUtils fresh;
        fresh.setResourceRootPath(bundle.path());
        fresh.setSearchPaths({downloads.path()});
        fresh.setSearchResolutionsOrder({"hd/"});
        for (const auto& name : c.present) {
            test::GXTempDir::writeAt(place(name), "x");
        }
        EXPECT_EQ(fresh.fullPathForFilename("ui/btn.png"), place(c.winner)) << c.winner;
    }
}

TEST_F(FileUtilsTest, SearchPathAndResolutionListRules)
{
    struct Case {
        Texts given;
        Texts searchPaths;
    };
    // setSearchPaths adds a slash to each entry lacking one and an empty entry at the end unless
    // one is present; an empty list gives just {""}.
    const std::vector<Case> searchCases = {
        {{"a", "/b"}, {"a/", "/b/", ""}},
        {{"x/", ""}, {"x/", ""}},
        {{}, {""}},
    };
    for (const auto& c : searchCases) {
        files.setSearchPaths(c.given);
        EXPECT_EQ(files.getSearchPaths(), c.searchPaths);
    }

    const std::vector<Case> resolutionCases = {
        {{"hd"}, {"hd/", ""}},
        {{"", "sd/"}, {"", "sd/"}},
    };
    for (const auto& c : resolutionCases) {
        files.setSearchResolutionsOrder(c.given);
        EXPECT_EQ(files.getSearchResolutionsOrder(), c.searchPaths);
    }
    // addSearchResolutionsOrder appends the entry as given: no slash is added and no duplicate
    // check is made.
    files.addSearchResolutionsOrder("sd");
    EXPECT_EQ(files.getSearchResolutionsOrder(), (Texts{"", "sd/", "sd"}));

    files.setSearchPaths({"a", "b"});
    // Removing a path not in the list changes nothing, while "a" matches the stored "a/".
    files.removeSearchPath("zzz");
    EXPECT_EQ(files.getSearchPaths(), (Texts{"a/", "b/", ""}));
    files.removeSearchPath("a");
    files.addSearchPath("c");
    files.addSearchPath("c/");
    // addSearchPath adds the slash but appends after the empty entry and keeps duplicates, so "c"
    // and "c/" both end up as "c/".
    EXPECT_EQ(files.getSearchPaths(), (Texts{"b/", "", "c/", "c/"}));
}

TEST_F(FileUtilsTest, SettersClearTheCacheAndAddersDoNot)
{
    resources.write("a.png", "x");
    files.fullPathForFilename("a.png");
    files.addSearchPath("more");
    files.addSearchResolutionsOrder("sd/");
    files.removeSearchPath("more");
    files.fullPathForFilename("a.png");
    // Adders and the remover leave the cache as it was, so the second lookup makes no probe.
    EXPECT_EQ(files.probes.size(), 1u);

    files.setSearchPaths({});
    files.fullPathForFilename("a.png");
    files.setSearchResolutionsOrder({});
    files.fullPathForFilename("a.png");
    files.setResourceRootPath(resources.path());
    files.fullPathForFilename("a.png");
    // Each of the three setters clears the cache, even when the resource root is set to the same
    // path, so the count goes 1 + 3 = 4.
    EXPECT_EQ(files.probes.size(), 4u);
}

TEST_F(FileUtilsTest, GetFileDataReadsWholeFiles)
{
    resources.write("data/blob.bin", std::string("a\0b\n", 4));
    resources.write("empty.txt", "");

    unsigned long size = 99;
    // The buffer holds exactly the file's bytes, the embedded NUL included, and is freed by the
    // caller with delete[].
    unsigned char* data = files.getFileData("data/blob.bin", "rb", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("a\0b\n", 4));
    delete[] data;

    size = 99;
    data = files.getFileData("empty.txt", "rb", &size);
    // An empty file gives a non-null buffer with size 0.
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;

    const struct {
        const char* name;
        const char* reason;
    } unreadable[] = {{"missing.txt", "No such file or directory"}, {"data", "Is a directory"}};
    for (const auto& c : unreadable) {
        test::GXLogCapture log;
        // Size starts at 99 so the test sees each failure reset it to 0; the logged reason is the
        // system's error text.
        size = 99;
        EXPECT_EQ(files.getFileData(c.name, "rb", &size), nullptr) << c.name;
        EXPECT_EQ(size, 0u);
        EXPECT_TRUE(log.contains(std::string("Get data from file(") + c.name + ") failed! " + c.reason)) << c.name;
    }
}

TEST_F(FileUtilsTest, ExistenceAndAbsolutePathsFollowTheResourceFolder)
{
    const std::string absolute = resources.write("sub/f.txt", "x");
    EXPECT_TRUE(files.isFileExist(absolute));
    // Relative names are checked against the resource root, so "f.txt" is not found: it lives only
    // in sub/.
    EXPECT_TRUE(files.isFileExist("sub/f.txt"));
    EXPECT_FALSE(files.isFileExist(""));
    EXPECT_FALSE(files.isFileExist("f.txt"));
    EXPECT_FALSE(files.isFileExist(resources.file("nothing")));
    EXPECT_TRUE(files.isAbsolutePath("/x"));
    EXPECT_FALSE(files.isAbsolutePath("x/"));
    EXPECT_FALSE(files.isAbsolutePath(""));
}

TEST(FileUtilsWritablePath, EndsWithSlashAndExists)
{
    test::GXTempDir temp;
    GXFileUtilsLinux files;

    // Setting the writable path adds a trailing slash and creates the folder.
    files.setWritablePath(temp.file("saves"));
    EXPECT_EQ(files.getWritablePath(), temp.file("saves/"));
    EXPECT_TRUE(files.isFileExist(temp.file("saves")));

    // With the path cleared the folder comes from the environment: an absolute XDG_DATA_HOME gets
    // the program's folder name appended.
    files.setWritablePath("");
    {
        ScopedEnv data("XDG_DATA_HOME", temp.file("xdg").c_str());
        EXPECT_EQ(files.getWritablePath(), temp.file("xdg/brimvale/"));
    }
    {
        // A relative XDG_DATA_HOME is ignored, and the folder falls back to .local/share under
        // HOME.
        ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", temp.path().c_str());
        EXPECT_EQ(files.getWritablePath(), temp.file(".local/share/brimvale/"));
    }
    // The fallback folder was created on the lookup and stays after the variables are restored.
    EXPECT_TRUE(files.isFileExist(temp.file(".local/share/brimvale")));
}

// Without HOME the XDG rules give no folder: the user database still knows
// the home folder, and the choice is said once, not at every save.
TEST(FileUtilsWritablePath, WithoutHomeTheUserDatabaseGivesTheFolderAndTheLogSaysSo)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string expected = std::string(user->pw_dir) + "/.local/share/brimvale";
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    const struct {
        const char* what;
        const char* home;
    } cases[] = {{"unset", nullptr}, {"empty", ""}, {"relative", "somewhere"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv home("HOME", c.home);
        // A fresh instance per case, since the message is given only once per instance.
        GXFileUtilsLinux files;
        test::GXLogCapture log;
        // Two calls but one log line; this folder carries no trailing slash.
        EXPECT_EQ(files.writableFolder(), expected);
        EXPECT_EQ(files.writableFolder(), expected);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("HOME is not set, so writable files go to " + expected), std::string::npos)
            << log.lines()[0];
    }

    // A folder set by the program needs no word about HOME.
    ScopedEnv home("HOME", nullptr);
    GXFileUtilsLinux files;
    files.setWritablePath("/somewhere/saves");
    test::GXLogCapture log;
    // A set folder comes back as given and nothing is logged, even with HOME unset.
    EXPECT_EQ(files.writableFolder(), "/somewhere/saves");
    EXPECT_TRUE(log.lines().empty());
}

TEST(FileUtilsShared, OneInstanceUntilPurged)
{
    GXFileUtils* first = GXFileUtils::sharedFileUtils();
    EXPECT_EQ(GXFileUtils::sharedFileUtils(), first);
    EXPECT_EQ(first->getSearchPaths(), Texts{""});
    // The class type info equals the hash of that name string, cast to long.
    EXPECT_EQ(first->getClassTypeInfo(), static_cast<long>(gxHashTypeName("N2gx11GXFileUtilsE")));
    GXFileUtils::purgeFileUtils();
    // A second purge, with no instance left, is allowed.
    GXFileUtils::purgeFileUtils();

    // The instance made after a purge starts with missing-file notices on.
    EXPECT_TRUE(GXFileUtils::sharedFileUtils()->isNotifyOnMissingFile());
    GXFileUtils::sharedFileUtils()->setNotifyOnMissingFile(false);
    EXPECT_FALSE(GXFileUtils::sharedFileUtils()->isNotifyOnMissingFile());
    GXFileUtils::sharedFileUtils()->setNotifyOnMissingFile(true);
    GXFileUtils::purgeFileUtils();
}

TEST(TypeInfo, HashIgnoresCase)
{
    // Empty hashes to 0; one character hashes to its upper-case code, so 'a' gives 65, and "abc"
    // matches "ABC".
    EXPECT_EQ(gxHashTypeName(""), 0u);
    EXPECT_EQ(gxHashTypeName("a"), 65u);
    EXPECT_EQ(gxHashTypeName("abc"), gxHashTypeName("ABC"));
    // Each further character multiplies the hash by 16777619 and xors in its upper-case code: "ab"
    // is (65 × 16777619) ^ 66, as * binds before ^.
    EXPECT_EQ(gxHashTypeName("ab"), 65u * 16777619u ^ 66u);
}
