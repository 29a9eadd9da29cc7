#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/platform/GXImage.h"
#include "game/online/MXEntry.h"
#include "game/online/MachineSpeed.h"
#include "game/online/URLOpener.h"
#include "game/online/VideoRecorder.h"
#include "tests/game/online/DecodedVideo.h"
#include "tests/game/online/RecordingFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"
#include "tests/harness/GXTempDir.h"
#include "tests/harness/GXTestImageFile.h"

namespace {

// Sets an environment variable for as long as it lives, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_bHadOld = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_bHadOld) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_bHadOld = false;
};

class ThumbnailDelegate : public VideoRecorderDelegate {
public:
    void recordingReady() override {}
    void recorderScreenDidShow() override {}
    void recorderScreenDidHide() override {}
    void recordingDidStop() override { ++stops; }
    void thumbnailReady(const std::string& path) override { thumbnails.push_back(path); }
    int stops = 0;
    std::vector<std::string> thumbnails;
};

}  // namespace

class MXEntryTest : public RecordingTest {
protected:
    void SetUp() override { openView(160, 120); }

    // Recordings finished so far, oldest first.
    std::vector<std::string> recordings() const
    {
        std::vector<std::string> found;
        // No folder yet: nothing has asked to record.
        std::error_code none;
        for (const auto& entry : std::filesystem::directory_iterator(m_data.file("recordings"), none)) {
            if (entry.path().extension() == ".mp4") {
                found.push_back(entry.path().string());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    size_t thumbnails() const
    {
        size_t count = 0;
        std::error_code none;
        for (const auto& entry : std::filesystem::directory_iterator(m_data.file("recordings"), none)) {
            count += entry.path().extension() == ".png";
        }
        return count;
    }

    // Runs "S" start, "X" stop, "P" pause, "R" resume, "T" thumbnail, "d" draw a frame.
    void run(const std::string& steps)
    {
        int frame = 0;
        for (char step : steps) {
            switch (step) {
            case 'S':
                MXEntry::startRecord();
                break;
            case 'X':
                MXEntry::stopRecord();
                break;
            case 'P':
                MXEntry::pauseRecord();
                break;
            case 'R':
                MXEntry::resumeRecord();
                break;
            case 'T':
                MXEntry::takeThumbnail();
                break;
            case 'd':
                drawFrame(frame++);
                break;
            default:
                FAIL() << "unknown step " << step;
            }
        }
    }
};

TEST_F(MXEntryTest, EachOperationDoesNothingInAStateWhereItMakesNoSense)
{
    struct Case {
        const char* what;
        const char* steps;
        size_t files;
        size_t framesOfLast;
        size_t pictures;
    };
    const Case cases[] = {
        {"start while recording goes on with the same file", "SddSddX", 1, 4, 0},
        {"resume while not paused changes nothing", "SddRddX", 1, 4, 0},
        {"pause while paused needs only one resume", "SdPdPdRdX", 1, 2, 0},
        {"stop while not recording makes no file", "XdX", 0, 0, 0},
        {"a thumbnail while not recording is not taken", "TdSdXT", 1, 1, 0},
        {"a thumbnail while recording is", "SdTdX", 1, 2, 1},
        {"start after stop begins a new file", "SdXSddX", 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_data.file("recordings"));
        run(c.steps);
        EXPECT_FALSE(VideoRecorder::sharedRecorder()->isRecording());
        const std::vector<std::string> files = recordings();
        ASSERT_EQ(files.size(), c.files);
        EXPECT_EQ(thumbnails(), c.pictures);
        if (!files.empty()) {
            const DecodedVideo video = DecodedVideo::read(files.back());
            ASSERT_TRUE(video.ok) << video.error;
            EXPECT_EQ(video.frames.size(), c.framesOfLast);
        }
    }
}

TEST_F(MXEntryTest, TheThumbnailIsTheScreenPixelForPixel)
{
    ThumbnailDelegate delegate;
    VideoRecorder::sharedRecorder()->start(&delegate);
    run("SdddT");
    const std::vector<uint8_t> screen = m_pView->lastFrame();
    run("X");
    VideoRecorder::sharedRecorder()->stop();

    ASSERT_EQ(delegate.thumbnails.size(), 1u);
    gx::GXImage* image = gx::test::gxTestLoadImageFile(delegate.thumbnails[0]);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 160);
    ASSERT_EQ(image->getHeight(), 120);
    const bool same = std::memcmp(image->getData(), screen.data(), screen.size()) == 0;
    image->release();
    EXPECT_TRUE(same);
    EXPECT_EQ(std::filesystem::path(delegate.thumbnails[0]).stem(), std::filesystem::path(recordings()[0]).stem())
        << "the picture lies beside its recording";
}

TEST_F(MXEntryTest, ASlowMachineNeverRecordsNorOpensAnything)
{
    ScopedEnv machine("BRIMVALE_MACHINE", "iPod4,1");
    gx::test::GXLogCapture log;
    EXPECT_FALSE(MXEntry::isSpeedyDevice());
    run("SddTX");
    MXEntry::playLast();
    MXEntry::showMXCommunity();
    EXPECT_FALSE(VideoRecorder::sharedRecorder()->isRecording());
    EXPECT_FALSE(std::filesystem::exists(m_data.file("recordings")) && !recordings().empty());
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("Cannot open"), std::string::npos) << line;
    }
}

TEST_F(MXEntryTest, AnyOtherMachineIsMeasuredAndLogged)
{
    ScopedEnv machine("BRIMVALE_MACHINE", "iPod4,2");
    gx::test::GXLogCapture log;
    const bool first = MXEntry::isSpeedyDevice();
    EXPECT_TRUE(log.contains("identifier iPod4,2"));
    EXPECT_TRUE(log.contains("a frame encodes in"));
    EXPECT_EQ(MXEntry::isSpeedyDevice(), first) << "the answer is kept for the process";
}

TEST_F(MXEntryTest, TheKeptVerdictForThisMachineSparesTheSpeedTest)
{
    struct Case {
        const char* what;
        bool ownIdentity;
        const char* verdict;  // the second line; nullptr: no file at all
        bool measured;
        bool speedy;  // when not measured
    };
    const Case cases[] = {
        {"no verdict yet", true, nullptr, true, false},
        {"kept: records", true, "1 0.004 0", false, true},
        {"kept from before starts were counted: records", true, "1 0.004", false, true},
        {"kept: too slow at three starts in a row", true, "0 0.05 3", false, false},
        // One busy moment must not switch recording off for good.
        {"kept: too slow at one start", true, "0 0.05 1", true, false},
        {"kept from before starts were counted: too slow", true, "0 0.05", true, false},
        {"kept: too slow at two starts", true, "0 0.05 2", true, false},
        {"another machine's verdict", false, "1 0.004 0", true, false},
        {"a damaged verdict", true, "1 fast", true, false},
        {"a speedy verdict counting slow starts", true, "1 0.004 9", true, false},
        {"a verdict with more after it", true, "0 0.05 1 x", true, false},
        {"an unknown verdict", true, "2 0.004", true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A machine of its own for each case, so that no answer kept in the
        // process stands in for the folder's.
        ScopedEnv machine("BRIMVALE_MACHINE", "verdict-test-" + std::to_string(n++));
        const std::string path = MachineSpeed::verdictPath();
        std::filesystem::remove(path);
        if (c.verdict) {
            const std::string identity = c.ownIdentity ? MachineSpeed::machineIdentity() : "elsewhere; another cpu";
            m_data.write("machine-speed.txt", identity + "\n" + c.verdict + "\n");
        }
        const int before = MachineSpeed::measurements();
        const bool speedy = MachineSpeed::isSpeedy();
        EXPECT_EQ(MachineSpeed::measurements() - before, c.measured ? 1 : 0);
        if (!c.measured) {
            EXPECT_EQ(speedy, c.speedy);
            continue;
        }
        // Measured: the verdict is kept for this machine, and the next
        // question reads it instead of measuring again.
        std::ifstream kept(path);
        std::string identity;
        int verdict = -1;
        double seconds = -1;
        int slowStarts = -1;
        ASSERT_TRUE(std::getline(kept, identity));
        EXPECT_EQ(identity, MachineSpeed::machineIdentity());
        ASSERT_TRUE(kept >> verdict >> seconds >> slowStarts);
        EXPECT_EQ(verdict, speedy ? 1 : 0);
        // A slow start counts on from the slow starts kept before it.
        const std::string was = c.verdict ? c.verdict : "";
        const int keptSlow = was == "0 0.05" ? 1 : was.rfind("0 0.05 ", 0) == 0 ? was.back() - '0' : 0;
        EXPECT_EQ(slowStarts, speedy ? 0 : (c.ownIdentity ? keptSlow : 0) + 1);
        EXPECT_EQ(MachineSpeed::isSpeedy(), speedy);
        EXPECT_EQ(MachineSpeed::measurements() - before, 1);
    }
}

// The verdict rests on the median of the frames timed, not on their sum:
// a few frames caught by a busy moment do not make the machine slow.
TEST(MachineSpeedTest, TheVerdictIsTheMedianFrameAgainstTheFrameInterval)
{
    const double fast = 0.008;
    const double busy = 0.060;
    const struct {
        const char* what;
        std::vector<double> frames;
        bool keepsUp;
        double median;
    } cases[] = {
        {"all fast", std::vector<double>(10, fast), true, fast},
        {"three of ten caught by a busy moment",
         {fast, busy, fast, fast, busy, fast, fast, busy, fast, fast},
         true,
         fast},
        {"one frame very slow", {fast, fast, fast, 1.0, fast}, true, fast},
        {"most frames slow", {busy, busy, fast, busy, fast, busy}, false, busy},
        {"an even count takes the middle two", {0.010, 0.020, 0.030, 0.040}, false, 0.025},
        {"nothing timed", {}, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double median = -1;
        EXPECT_EQ(MachineSpeed::keepsUp(c.frames, &median), c.keepsUp);
        EXPECT_DOUBLE_EQ(median, c.median);
    }
}

// The verdict's file is read as the save is: a plain file of a few bytes.
// Anything else is no verdict: it is measured again at once, the read never
// waits nor grows, and the new verdict replaces the name itself, never the
// file a link there (or at a name beside it) points to. Every link here
// points into the test's own folder, so that a write that followed it would
// harm nothing outside.
TEST_F(MXEntryTest, AVerdictFileThatIsNoPlainSmallFileIsMeasuredAgainAndNothingElseIsTouched)
{
    const std::string victim = m_data.write("victim.txt", "the player's own");
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
    } cases[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0644)); }},
        {"a gigabyte",
         [](const std::string& path) {
             std::ofstream(path) << "x";
             ASSERT_EQ(0, ::truncate(path.c_str(), 1LL << 30));
         }},
        {"a link to the player's file",
         [&victim](const std::string& path) { ASSERT_EQ(0, ::symlink(victim.c_str(), path.c_str())); }},
        {"a link at the name a writer once used beside it",
         [&victim](const std::string& path) { ASSERT_EQ(0, ::symlink(victim.c_str(), (path + ".new").c_str())); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv machine("BRIMVALE_MACHINE", "odd-verdict-file-" + std::to_string(n++));
        const std::string path = MachineSpeed::verdictPath();
        c.make(path);
        const int before = MachineSpeed::measurements();
        size_t peak = 0;
        bool speedy = false;
        {
            gx::test::GXPeakAllocation measure;
            speedy = MachineSpeed::isSpeedy();
            peak = measure.peakBytes();
        }
        EXPECT_EQ(MachineSpeed::measurements() - before, 1);
        EXPECT_LT(peak, 64u * 1024 * 1024) << "nothing of the file is held";
        EXPECT_EQ(gx::test::readFile(victim), "the player's own");
        struct stat info;
        ASSERT_EQ(0, ::lstat(path.c_str(), &info));
        EXPECT_TRUE(S_ISREG(info.st_mode)) << "the verdict took the name itself";
        EXPECT_LT(info.st_size, 4096);
        EXPECT_EQ(gx::test::readFile(path).rfind(MachineSpeed::machineIdentity() + "\n" + (speedy ? "1 " : "0 "), 0),
                  0u);
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".new");
    }
}

// Only read: a test that wrote through a link to a device would replace the
// device itself should the write ever follow links again.
TEST(MachineSpeedTest, AVerdictLinkedToAnEndlessDeviceIsRefusedAtOnce)
{
    gx::test::GXTempDir folder;
    const std::string path = folder.file("machine-speed.txt");
    ASSERT_EQ(0, ::symlink("/dev/zero", path.c_str()));
    MachineSpeed::Verdict verdict;
    size_t peak = 0;
    {
        gx::test::GXPeakAllocation measure;
        EXPECT_FALSE(MachineSpeed::readVerdict(path, MachineSpeed::machineIdentity(), &verdict));
        peak = measure.peakBytes();
    }
    EXPECT_LT(peak, 1u * 1024 * 1024);
}

TEST_F(MXEntryTest, AVerdictThatCannotBeKeptCostsOnlyAnotherMeasurement)
{
    ScopedEnv machine("BRIMVALE_MACHINE", "verdict-test-unkept");
    // A folder in the verdict's place: it cannot be replaced by a file.
    std::filesystem::create_directories(MachineSpeed::verdictPath());
    const int before = MachineSpeed::measurements();
    const bool speedy = MachineSpeed::isSpeedy();
    EXPECT_EQ(MachineSpeed::measurements() - before, 1);
    EXPECT_TRUE(std::filesystem::is_directory(MachineSpeed::verdictPath()));
    EXPECT_FALSE(std::filesystem::exists(MachineSpeed::verdictPath() + ".new"));
    EXPECT_EQ(MachineSpeed::isSpeedy(), speedy) << "the answer is still kept for the process";
}

// Every match asks the recorder to stop at its start and its end, and to
// pause and resume with the game; none of that may run the speed test when
// nothing is being recorded, nor may a start whose frames are never drawn.
TEST_F(MXEntryTest, NothingToRecordCostsNoSpeedTest)
{
    struct Case {
        const char* what;
        bool skipDraw;
        const char* steps;
    };
    const Case cases[] = {
        {"stop, pause, resume and a thumbnail with no recording", false, "XdPdRdTX"},
        {"every step while the director skips its draws", true, "SdPdRdTdX"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv machine("BRIMVALE_MACHINE", "nothing-recorded-" + std::to_string(n++));
        std::filesystem::remove(MachineSpeed::verdictPath());
        m_pDirector->setSkipDraw(c.skipDraw);
        const int before = MachineSpeed::measurements();
        run(c.steps);
        m_pDirector->setSkipDraw(false);
        EXPECT_EQ(MachineSpeed::measurements(), before);
        EXPECT_FALSE(VideoRecorder::sharedRecorder()->isRecording());
        EXPECT_FALSE(std::filesystem::exists(MachineSpeed::verdictPath()));
    }
}

namespace {

// A stand-in "xdg-open" in a folder put first on PATH: it writes how many
// arguments it got and the first into a pipe that the test reads.
class StandInOpener {
public:
    StandInOpener() : m_path("PATH", m_bin.path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""))
    {
        m_fifo = m_bin.file("said");
        EXPECT_EQ(mkfifo(m_fifo.c_str(), 0600), 0);
        const std::string script =
            m_bin.write("xdg-open", "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" + m_fifo + "'\n");
        chmod(script.c_str(), 0700);
    }
    // What the opener wrote, or an empty text when it did not run in time.
    std::string heard()
    {
        auto reading = std::async(std::launch::async, [this] { return gx::test::readFile(m_fifo); });
        if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            // Unblocks the reader, which then sees an empty pipe.
            close(open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK));
            return {};
        }
        return reading.get();
    }

private:
    gx::test::GXTempDir m_bin;
    ScopedEnv m_path;
    std::string m_fifo;
};

}  // namespace

TEST_F(MXEntryTest, PlayLastHandsTheLastRecordingAsOneArgumentWhateverItsFolderIsCalled)
{
    const char* folders[] = {"plain", "a data folder's \"name\" $(touch gotcha); with `spaces`"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const std::string data = m_data.file(folder);
        std::filesystem::create_directories(data);
        files()->setWritablePath(data);
        StandInOpener opener;
        run("SddX");
        run("SdddX");
        const std::string last = VideoRecorder::sharedRecorder()->lastRecording();
        ASSERT_EQ(std::filesystem::path(last).parent_path().parent_path(), std::filesystem::path(data));
        MXEntry::playLast();
        EXPECT_EQ(opener.heard(), "1\n" + last + "\n");
        EXPECT_FALSE(std::filesystem::exists(m_data.file("gotcha")));
        EXPECT_FALSE(std::filesystem::exists("gotcha"));
    }
}

TEST_F(MXEntryTest, PlayLastWhileRecordingStopsFirstAndTheFileDecodesWhole)
{
    StandInOpener opener;
    run("Sddddd");
    MXEntry::playLast();
    EXPECT_FALSE(VideoRecorder::sharedRecorder()->isRecording());
    const std::string last = VideoRecorder::sharedRecorder()->lastRecording();
    EXPECT_EQ(opener.heard(), "1\n" + last + "\n");
    const DecodedVideo video = DecodedVideo::read(last);
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_EQ(video.frames.size(), 5u);

    // The developer data goes into every recording finished after it.
    run("SdX");
    const DecodedVideo next = DecodedVideo::read(VideoRecorder::sharedRecorder()->lastRecording());
    EXPECT_EQ(next.metadata.count("score") ? next.metadata.at("score") : "", "42");
    EXPECT_EQ(next.metadata.count("level_name") ? next.metadata.at("level_name") : "", "Brimvale : Ostrandel");
}

TEST_F(MXEntryTest, WithoutAPlayerOrARecordingOneLineSaysSo)
{
    struct Case {
        const char* what;
        const char* steps;
        const char* said;
    };
    const Case cases[] = {
        {"no recording yet", "", "No recording to play yet"},
        {"no player on PATH", "SdX", "no xdg-open on PATH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gx::test::GXTempDir emptyBin;
        ScopedEnv path("PATH", emptyBin.path());
        run(c.steps);
        gx::test::GXLogCapture log;
        MXEntry::playLast();
        std::vector<std::string> said;
        bool noticed = false;
        for (const std::string& line : log.lines()) {
            // The player's notice follows the line for the log; building its
            // box here, without the game's pictures, says more that is not ours.
            if (line.rfind("Notice", 0) == 0) {
                noticed = true;
                break;
            }
            if (line.rfind("Machine: ", 0) != 0 && line.find("a frame encodes in") == std::string::npos) {
                said.push_back(line);
            }
        }
        EXPECT_EQ(noticed, c.steps[0] != '\0') << "without a player the player is told too";
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
    }
}

TEST_F(MXEntryTest, TheCommunityIsTheRecordingsFolder)
{
    StandInOpener opener;
    MXEntry::showMXCommunity();
    EXPECT_EQ(opener.heard(), "1\n" + VideoRecorder::sharedRecorder()->recordingsFolder() + "\n");
}

// A page goes to the browser through the same opener as the recordings, the
// address as its one argument whatever it holds; with no opener on PATH the
// address is still kept and one line says why nothing opened.
TEST_F(MXEntryTest, APageOpensThroughTheDesktopOpener)
{
    const std::string page = "https://video.brimvale.example/home?a=1&b=$(touch gotcha);`x` y";
    URLOpener::setOpener(nullptr);
    {
        StandInOpener opener;
        URLOpener::openURL(page);
        EXPECT_EQ(opener.heard(), "1\n" + page + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists("gotcha"));
    {
        gx::test::GXTempDir emptyBin;
        ScopedEnv path("PATH", emptyBin.path());
        gx::test::GXLogCapture log;
        URLOpener::forgetLastURL();
        URLOpener::openURL(page);
        EXPECT_TRUE(log.contains("no xdg-open on PATH"));
        EXPECT_EQ(URLOpener::lastURL(), page);
    }
    URLOpener::setOpener([](const std::string&) { return true; });
}
