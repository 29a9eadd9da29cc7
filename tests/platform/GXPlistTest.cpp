/*
 * Tests reading and writing property lists through the Linux file utilities and GXDictionary.
 * SetUp points the resource root at a temporary directory, and TearDown pops the autorelease pool
 * and purges the shared utilities so that each test starts fresh. The readers turn scalars into
 * GXString, leave out dates and data, and refuse malformed or oversized files with a logged
 * reason. The writer replaces the target through a temporary file beside it, removes temporaries
 * left by dead writers, and keeps the old file when a write fails. Retain counts and peak
 * allocation pin down ownership and memory cost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"
#include "tests/harness/GXTempDir.h"

using namespace gx;

namespace {

// Covers each value kind at the top level, plus an entity, trailing spaces that must survive,
// integer text with padding and leading zeros, and nesting two levels down inside an array.
const char* kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key>
    <string>Ball &amp; Co  </string>
    <key>count</key>
    <integer>3</integer>
    <key>big</key>
    <integer> -0042 </integer>
    <key>ratio</key>
    <real>0.1</real>
    <key>whole</key>
    <real>2.0</real>
    <key>on</key>
    <true/>
    <key>off</key>
    <false/>
    <key>born</key>
    <date>2020-01-01T00:00:00Z</date>
    <key>blob</key>
    <data>AAEC</data>
    <key>empty</key>
    <string/>
    <key>list</key>
    <array>
        <string>a</string>
        <date>2020-01-01T00:00:00Z</date>
        <dict>
            <key>deep</key>
            <array><integer>7</integer></array>
        </dict>
    </array>
</dict>
</plist>
)";

// A string value, or "<absent>" / "<not a string>".
std::string textAt(GXDictionary* dict, const std::string& key)
{
    GXObject* object = dict->objectForKey(key);
    if (!object) {
        return "<absent>";
    }
    // dynamic_cast rather than static_cast, so a nested array or dictionary shows as "<not a
    // string>" instead of being misread.
    auto* string = dynamic_cast<GXString*>(object);
    return string ? string->m_sString : "<not a string>";
}

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override { files()->setResourceRootPath(resources.path()); }
    void TearDown() override
    {
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXFileUtils::purgeFileUtils();
    }
    static GXFileUtilsLinux* files() { return static_cast<GXFileUtilsLinux*>(GXFileUtils::sharedFileUtils()); }

    test::GXTempDir resources;
};

}  // namespace

TEST_F(PlistTest, ReadsEveryKindAsTheEngineHoldsIt)
{
    resources.write("sheets/fixture.plist", kFixture);
    // The reader hands its single reference to the caller, which is why the test releases the
    // dictionary at the end.
    GXDictionary* dict = files()->createGXDictionaryWithContentsOfFile("sheets/fixture.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->retainCount(), 1u);

    // Integer text is normalised (" -0042 " gives "-42"), a real with a zero fraction loses it
    // (2.0 gives "2"), booleans become "1" and "0", and the date and data keys are absent.
    const std::vector<std::pair<std::string, std::string>> scalars = {
        {"name", "Ball & Co  "}, {"count", "3"}, {"big", "-42"}, {"ratio", "0.1"},
        {"whole", "2"},          {"on", "1"},    {"off", "0"},   {"born", "<absent>"},
        {"blob", "<absent>"},    {"empty", ""},
    };
    for (const auto& [key, text] : scalars) {
        EXPECT_EQ(textAt(dict, key), text) << key;
    }
    // Eleven keys minus the date and the data leaves 9.
    EXPECT_EQ(dict->count(), 9u);
    EXPECT_TRUE(dict->stringForKey("on")->boolValue());
    EXPECT_FALSE(dict->stringForKey("off")->boolValue());

    auto* list = dynamic_cast<GXArray*>(dict->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2u);  // the date is left out
    EXPECT_EQ(static_cast<GXString*>(list->objectAtIndex(0))->m_sString, "a");
    auto* inner = dynamic_cast<GXDictionary*>(list->objectAtIndex(1));
    ASSERT_NE(inner, nullptr);
    auto* deep = dynamic_cast<GXArray*>(inner->objectForKey("deep"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(static_cast<GXString*>(deep->objectAtIndex(0))->m_sString, "7");

    // Each container holds the only reference to what it contains.
    EXPECT_EQ(list->retainCount(), 1u);
    EXPECT_EQ(inner->retainCount(), 1u);
    EXPECT_EQ(deep->retainCount(), 1u);
    EXPECT_EQ(dict->objectForKey("name")->retainCount(), 1u);
    dict->release();
}

TEST_F(PlistTest, ArrayFileGivesOneOwnedArrayWithBooleansAsTextAndNestedArrays)
{
    // Inside an array, <true/> becomes the text "1" just as it does in a dictionary, and an empty
    // <array/> still becomes a GXArray.
    resources.write("list.plist", "<plist version=\"1.0\"><array><string>x</string><true/><array/></array></plist>");
    GXArray* array = files()->createGXArrayWithContentsOfFile("list.plist");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->retainCount(), 1u);
    ASSERT_EQ(array->count(), 3u);
    EXPECT_EQ(static_cast<GXString*>(array->objectAtIndex(1))->m_sString, "1");
    EXPECT_NE(dynamic_cast<GXArray*>(array->objectAtIndex(2)), nullptr);
    array->release();
}

TEST_F(PlistTest, UnreadableFilesGiveNullOrAnEmptyArray)
{
    // Each file is refused by both readers: null from the dictionary reader,
    // an empty array from the array reader, with the reason in the log.
    const struct {
        const char* name;
        const char* contents;
        const char* message;
    } cases[] = {
        {"missing.plist", nullptr, "Get data from file("},
        {"truncated.plist", "<plist><dict><key>k</key><string>v</string>", "is not a property list"},
        {"emptyplist.plist", "<plist version=\"1.0\"></plist>", "holds no property list"},
        {"nokey.plist", "<plist><dict><string>v</string><string>w</string></dict></plist>",
         "without key and value pairs"},
        {"twovalues.plist", "<plist><dict><key>k</key><string>v</string><string>w</string></dict></plist>",
         "without key and value pairs"},
        {"danglingkey.plist", "<plist><dict><key>k</key></dict></plist>", "without key and value pairs"},
        {"badint.plist", "<plist><dict><key>k</key><integer>12x</integer></dict></plist>", "unreadable <integer>"},
        {"badreal.plist", "<plist><dict><key>k</key><real></real></dict></plist>", "unreadable <real>"},
        {"unknown.plist", "<plist><dict><key>k</key><set/></dict></plist>", "unreadable <set>"},
        {"nestedbad.plist",
         "<plist><array><dict><key>k</key><array><integer>1.5</integer></array></dict></array></plist>",
         "unreadable <integer>"},
        {"scalar.plist", "<plist><string>v</string></plist>", "holds no"},
    };
    // A missing file has no contents to write. Both readers run under one log capture, so the
    // expected message may come from either of them.
    for (const auto& c : cases) {
        if (c.contents) {
            resources.write(c.name, c.contents);
        }
        test::GXLogCapture log;
        EXPECT_EQ(files()->createGXDictionaryWithContentsOfFile(c.name), nullptr) << c.name;
        GXArray* array = files()->createGXArrayWithContentsOfFile(c.name);
        // The array reader does not return null on refusal: it returns an empty array, which the
        // caller still owns and must release.
        ASSERT_NE(array, nullptr) << c.name;
        EXPECT_EQ(array->count(), 0u) << c.name;
        array->release();
        EXPECT_TRUE(log.contains(c.message)) << c.name;
    }

    // Each reader refuses the other kind.
    resources.write("dict.plist", "<plist><dict><key>k</key><string>v</string></dict></plist>");
    resources.write("array.plist", "<plist><array><string>v</string></array></plist>");
    test::GXLogCapture log;
    GXArray* array = files()->createGXArrayWithContentsOfFile("dict.plist");
    EXPECT_EQ(array->count(), 0u);
    array->release();
    EXPECT_TRUE(log.contains("holds no array"));
    EXPECT_EQ(files()->createGXDictionaryWithContentsOfFile("array.plist"), nullptr);
    EXPECT_TRUE(log.contains("holds no dictionary"));
}

TEST_F(PlistTest, EmptyKeysAreLeftOutWithoutStopping)
{
    // An empty key drops only its own pair, and the pair after it is still read.
    resources.write("k.plist",
                    "<plist><dict><key></key><string>v</string><key>b</key><string>w</string></dict></plist>");
    test::GXLogCapture log;
    GXDictionary* dict = files()->createGXDictionaryWithContentsOfFile("k.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 1u);
    EXPECT_EQ(textAt(dict, "b"), "w");
    EXPECT_TRUE(log.contains("empty key"));
    dict->release();
}

TEST_F(PlistTest, WriteThenReadRoundTrips)
{
    // The values need escaping, consist only of whitespace, or mix line endings, and one key has
    // leading and trailing spaces; each must come back byte for byte.
    GXDictionary* dict = GXDictionary::create();
    dict->setObject(GXString::create("plain"), "s");
    dict->setObject(GXString::create("<tag> & \"quotes\" \xC3\xA9\xE2\x82\xAC"), "markup");
    dict->setObject(GXString::create(" \t\v"), "blank");
    dict->setObject(GXString::create("line\r\nnext\rlast\n"), "lines");
    dict->setObject(GXString::create(""), "  spaced key ");
    dict->setObject(GXInteger::create(5), "number");  // not writable: left out
    GXArray* list = GXArray::create();
    list->addObject(GXString::create("one"));
    // The integer in the list is left out too, so the list reads back with 3 entries where 4 were
    // added.
    list->addObject(GXInteger::create(2));
    GXDictionary* nested = GXDictionary::create();
    nested->setObject(GXString::create("1"), "flag");
    list->addObject(nested);
    list->addObject(GXArray::create());
    dict->setObject(list, "list");

    const std::string path = resources.file("save.plist");
    ASSERT_TRUE(dict->writeToFile(path.c_str()));
    // The saved file must at least be readable by its owner.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);

    GXDictionary* back = GXDictionary::createWithContentsOfFile(path.c_str());
    ASSERT_NE(back, nullptr);
    // Seven keys were set and the integer is dropped, leaving 6.
    EXPECT_EQ(back->count(), 6u);
    EXPECT_EQ(textAt(back, "s"), "plain");
    EXPECT_EQ(textAt(back, "markup"), "<tag> & \"quotes\" \xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(textAt(back, "blank"), " \t\v");
    EXPECT_EQ(textAt(back, "lines"), "line\r\nnext\rlast\n");
    EXPECT_EQ(textAt(back, "  spaced key "), "");
    EXPECT_EQ(textAt(back, "number"), "<absent>");
    auto* backList = dynamic_cast<GXArray*>(back->objectForKey("list"));
    ASSERT_NE(backList, nullptr);
    ASSERT_EQ(backList->count(), 3u);
    EXPECT_EQ(static_cast<GXString*>(backList->objectAtIndex(0))->m_sString, "one");
    // With the integer gone, the nested dictionary moves to index 1.
    EXPECT_EQ(textAt(static_cast<GXDictionary*>(backList->objectAtIndex(1)), "flag"), "1");
    EXPECT_EQ(static_cast<GXArray*>(backList->objectAtIndex(2))->count(), 0u);

    // Keys come back in the order they were written.
    GXArray* keys = back->allKeys();
    std::vector<std::string> order;
    GXObject* key = nullptr;
    GXARRAY_FOREACH(keys, key)
    {
        order.push_back(static_cast<GXString*>(key)->m_sString);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"s", "markup", "blank", "lines", "  spaced key ", "list"}));

    // Writing again replaces the file and leaves nothing beside it.
    GXDictionary* small = GXDictionary::create();
    ASSERT_TRUE(small->writeToFile(path.c_str()));
    EXPECT_EQ(GXDictionary::createWithContentsOfFile(path.c_str())->count(), 0u);
    // Only save.plist is left in the directory, so the write's temporary file did not remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(resources.path()), {}), 1);
}

TEST_F(PlistTest, FailedWritesReportFalseAndKeepTheOldFile)
{
    GXDictionary* dict = GXDictionary::create();
    // 64 KiB of text makes the output far larger than the 1024-byte size limit set below.
    dict->setObject(GXString::create(std::string(64 * 1024, 'x')), "big");

    const std::string blocker = resources.write("blocker", "I am a file");
    const std::string folderTarget = resources.file("folder.plist");
    std::filesystem::create_directory(folderTarget);
    resources.write("folder.plist/inside", "kept");

    // There are three unwritable targets: a path under a regular file, a path that is an existing
    // directory, and an empty path.
    for (const std::string& target : {blocker + "/save.plist", folderTarget, std::string("")}) {
        test::GXLogCapture log;
        EXPECT_FALSE(dict->writeToFile(target.c_str())) << target;
        EXPECT_TRUE(log.contains("cannot write")) << target;
    }
    EXPECT_EQ(test::readFile(blocker), "I am a file");
    EXPECT_EQ(test::readFile(resources.file("folder.plist/inside")), "kept");

    // A write cut short (here by a file-size limit, which binds root too)
    // keeps the old save and leaves no temporary file behind.
    const std::string save = resources.write("save.plist", "old contents");
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // SIGXFSZ would end the process when a write passes the limit; ignoring it makes the write
    // fail with an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = dict->writeToFile(save.c_str());
    // The limit and the handler are restored before any expectation, so later writes run without
    // the limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(test::readFile(save), "old contents");
    for (const auto& entry : std::filesystem::directory_iterator(resources.path())) {
        // A name containing ".tmp" would mean that a temporary file was left behind.
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TEST_F(PlistTest, ASuccessfulWriteRemovesTheTemporariesOfKilledWrites)
{
    // What writes killed between creating their temporary file and renaming
    // it leave beside the target: one of a process that is gone, and one of
    // the older unnamed form, left long before this process began.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(gone, ::waitpid(gone, nullptr, 0));
    const std::string save = resources.write("save.plist", "old contents");
    for (const std::string& stale :
         {std::string("save.plist.tmp-a1B2c3"), "save.plist.tmp-" + std::to_string(gone) + "-ZZZZZZ"}) {
        const std::string path = resources.write(stale, "<plist><dict><key>half");
        // Both files are dated far in the past, so their age alone cannot save them from removal.
        const struct timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), longAgo, 0));
    }
    // Files that only look alike, and the temporary of a writer that lives
    // (this test's parent stands for another game writing the same file).
    const std::vector<std::string> unrelated = {"other.plist.tmp-a1B2c3", "save.plist.tmp-short",
                                                "xsave.plist.tmp-a1B2c3", "save.plist.tmp-a1B2c3.keep",
                                                "save.plist.tmp-" + std::to_string(::getppid()) + "-q1w2e3"};
    for (const std::string& name : unrelated) {
        resources.write(name, "not mine");
    }

    GXDictionary* dict = GXDictionary::create();
    dict->setObject(GXString::create("new"), "state");
    ASSERT_TRUE(dict->writeToFile(save.c_str()));

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(resources.path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = unrelated;
    expected.push_back("save.plist");
    std::sort(expected.begin(), expected.end());
    // Only the two stale temporaries are gone; the directory holds exactly the unrelated files and
    // the save.
    EXPECT_EQ(left, expected);
    EXPECT_EQ(GXDictionary::createWithContentsOfFile(save.c_str())->stringForKey("state")->m_sString, "new");
}

TEST_F(PlistTest, BaseClassReadsAndWritesNothing)
{
    // Overrides just these three members and keeps the base class's plist reading and writing,
    // which must return null and false.
    struct BareFileUtils : GXFileUtils {
        const std::string& getResourceRootPath() const override { return m_root; }
        std::string getWritablePath() override { return "/"; }
        bool isFileExist(const std::string&) override { return false; }
        std::string m_root;
    } bare;
    resources.write("d.plist", "<plist><dict/></plist>");
    EXPECT_EQ(bare.createGXDictionaryWithContentsOfFile(resources.file("d.plist")), nullptr);
    EXPECT_EQ(bare.createGXArrayWithContentsOfFile(resources.file("d.plist")), nullptr);
    EXPECT_FALSE(bare.writeToFile(GXDictionary::create(), resources.file("w.plist")));
}

TEST_F(PlistTest, DictionaryFromMissingFileIsNull)
{
    // Both the create form and the new form give null for a file that does not exist.
    EXPECT_EQ(GXDictionary::createWithContentsOfFile("nothing.plist"), nullptr);
    EXPECT_EQ(GXDictionary::newWithContentsOfFile("nothing.plist"), nullptr);
}

TEST(PlistDeathTest, IntegerKeyedDictionariesCannotBeWritten)
{
    test::GXTempDir temp;
    GXDictionary* dict = new GXDictionary();
    GXDictionary* inner = new GXDictionary();
    inner->setObject(GXString::create("x"), intptr_t(1));
    dict->setObject(inner, "inner");
    // The integer-keyed inner dictionary trips an assertion once writing reaches it; EXPECT_DEATH
    // runs the write in a child process, so this test goes on.
    EXPECT_DEATH(dict->writeToFile(temp.file("x.plist").c_str()),
                 "Assert failed: Should not call this function for integer dictionary");
    inner->release();
    dict->release();
    // This test has no fixture, so it pops the autorelease pool itself.
    GXAutoreleasePoolManager::sharedManager()->popPool();
}

// A list of a million keys would hold hundreds of megabytes of parsed tree:
// it is refused on its bytes alone, costing no more than they do. A list at
// the bound still reads whole.
TEST_F(PlistTest, ListsOfMoreElementsThanTheBoundAreRefusedBeforeParsing)
{
    // Keys and values, with <plist> and <dict>.
    const auto listOf = [](size_t pairs) {
        // Each pair is a key k<i> and the string v, so n pairs make 2n elements.
        std::string text = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n";
        // About 40 bytes per pair are reserved up front, so a million pairs do not make the string
        // grow again and again.
        text.reserve(pairs * 40);
        char number[24];
        for (size_t i = 0; i < pairs; ++i) {
            text.append("<key>k");
            // to_chars writes the decimal digits without a terminator, and ptr marks their end.
            text.append(number, std::to_chars(number, number + sizeof number, i).ptr);
            text.append("</key><string>v</string>\n");
        }
        return text + "</dict></plist>\n";
    };
    // With 2 elements for plist and dict plus 2 per pair, the most pairs within the bound is
    // (bound - 2) / 2; the logged bound of 200000 gives 99999.
    const size_t atBound = (GXFileUtilsLinux::kMaxPlistElements - 2) / 2;
    const struct {
        const char* name;
        size_t pairs;
        bool reads;
    } cases[] = {
        {"million.plist", 1000000, false},
        {"past.plist", atBound + 1, false},
        {"bound.plist", atBound, true},
    };
    for (const auto& c : cases) {
        const std::string text = listOf(c.pairs);
        resources.write(c.name, text);
        test::GXLogCapture log;
        GXDictionary* dict = nullptr;
        size_t peak = 0;
        {
            // Allocation is measured only around the read, so building the text does not count.
            test::GXPeakAllocation measure;
            dict = files()->createGXDictionaryWithContentsOfFile(c.name);
            peak = measure.peakBytes();
        }
        if (c.reads) {
            ASSERT_NE(dict, nullptr) << c.name;
            EXPECT_EQ(dict->count(), c.pairs);
            dict->release();
            continue;
        }
        EXPECT_EQ(dict, nullptr) << c.name;
        EXPECT_TRUE(log.contains("holds more than 200000 elements: refused")) << c.name;
        // The file's bytes, read to count them, and nothing more.
        EXPECT_LT(peak, text.size() + 1024 * 1024) << c.name;
        // The array reader refuses the same file and returns an empty array.
        GXArray* array = files()->createGXArrayWithContentsOfFile(c.name);
        EXPECT_EQ(array->count(), 0u) << c.name;
        array->release();
    }
}
