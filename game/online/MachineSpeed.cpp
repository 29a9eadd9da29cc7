#include "game/online/MachineSpeed.h"

#include <sys/utsname.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/gxAtomicWrite.h"
#include "game/online/VideoEncoder.h"
#include "game/shell/DamagedFile.h"

namespace {

const char* const kSlowMachines[] = {"iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPhone3,2", "iPhone3,3",
                                     "iPod1,1",   "iPod2,1",   "iPod3,1",   "iPod4,1",   "iPad1,1"};
constexpr int kMeasuredFrames = 10;
// Starts in a row that found the machine too slow before the verdict stands.
constexpr int kSlowStartsToSettle = 3;
constexpr double kFrameInterval = 1.0 / 60.0;
// Without a view, the size the game is designed at.
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 640;
const char* const kVerdictFile = "machine-speed.txt";
// Two short lines; anything far larger is no verdict of the game's.
constexpr long long kMaxVerdictBytes = 4096;

int s_nMeasurements = 0;

std::string processorModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return "unknown processor";
}

// The first battery's charge in percent, or an empty text on a machine without one.
std::string batteryLevel()
{
    for (int i = 0; i < 4; ++i) {
        std::ifstream capacity("/sys/class/power_supply/BAT" + std::to_string(i) + "/capacity");
        std::string level;
        if (capacity >> level) {
            return level;
        }
    }
    return {};
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void logMachine(const std::string& identifier)
{
    utsname system{};
    uname(&system);
    const std::string battery = batteryLevel();
    gx::gxLogDetail("Machine: %s; %s %s %s; identifier %s; battery %s", processorModel().c_str(), system.sysname,
                    system.release, system.machine, identifier.c_str(),
                    battery.empty() ? "none" : (battery + "%").c_str());
}

}  // namespace

// The file's first line is the identity, its second "1" or "0", the seconds
// a frame took and how many starts in a row found the machine too slow ("0"
// after a "1"). Anything else, or another machine's verdict, is no verdict.
// The file is read as the save is: a plain file of a few bytes, never a pipe
// or a device.
bool MachineSpeed::readVerdict(const std::string& path, const std::string& identity, Verdict* pVerdict)
{
    std::string bytes;
    std::string why;
    if (!ReadSmallFile(path, kMaxVerdictBytes, bytes, why)) {
        if (why != std::strerror(ENOENT)) {
            gx::gxLogDetail("Recording: the speed verdict %s is not read: %s", path.c_str(), why.c_str());
        }
        return false;
    }
    std::istringstream file(bytes);
    std::string keptIdentity;
    std::string verdictLine;
    if (!std::getline(file, keptIdentity) || keptIdentity != identity || !std::getline(file, verdictLine)) {
        return false;
    }
    std::istringstream verdict(verdictLine);
    int speedy = -1;
    double seconds = -1.0;
    std::string rest;
    if (!(verdict >> speedy >> seconds) || (speedy != 0 && speedy != 1) || seconds < 0.0) {
        return false;
    }
    // A verdict written before the starts were counted was found by one.
    int slowStarts = speedy == 1 ? 0 : 1;
    int counted = -1;
    if (verdict >> counted) {
        slowStarts = counted;
    } else if (!verdict.eof()) {
        return false;
    }
    verdict.clear();
    if (verdict >> rest || slowStarts < 0 || (speedy == 1) != (slowStarts == 0)) {
        return false;
    }
    *pVerdict = {speedy == 1, seconds, slowStarts};
    return true;
}

// Written whole under a temporary name of its own and then renamed over the
// verdict itself (a link there is replaced, never followed), so that a
// launch never reads half a verdict. A folder that cannot take it only costs
// the next launch a measurement.
void MachineSpeed::keepVerdict(const std::string& path, const std::string& identity, const Verdict& verdict)
{
    std::ostringstream text;
    text << identity << '\n' << (verdict.speedy ? 1 : 0) << ' ' << verdict.seconds << ' ' << verdict.slowStarts << '\n';
    const std::string bytes = text.str();
    if (!gx::gxReplaceFileAtomically(path, bytes.data(), bytes.size())) {
        gx::gxLogDetail("Recording: the speed verdict cannot be kept in %s", path.c_str());
    }
}

std::string MachineSpeed::machineIdentifier()
{
    if (const char* machine = std::getenv("BRIMVALE_MACHINE")) {
        return machine;
    }
    utsname system{};
    uname(&system);
    return system.machine;
}

std::string MachineSpeed::machineIdentity()
{
    return machineIdentifier() + "; " + processorModel();
}

std::string MachineSpeed::verdictPath()
{
    return gx::GXFileUtils::sharedFileUtils()->getWritablePath() + kVerdictFile;
}

int MachineSpeed::measurements()
{
    return s_nMeasurements;
}

bool MachineSpeed::measure(double* pSecondsPerFrame)
{
    ++s_nMeasurements;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    if (gx::GXEGLViewProtocol* view = gx::GXDirector::sharedDirector()->getOpenGLView()) {
        width = static_cast<int>(view->getFrameSize().width);
        height = static_cast<int>(view->getFrameSize().height);
    }
    VideoEncoder encoder;
    if (!encoder.open("", width, height, {})) {
        *pSecondsPerFrame = 0.0;
        return false;
    }
    // A picture that moves from frame to frame, as a match does; only the
    // conversion and the encoding are timed.
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 4);
    std::vector<double> timings;
    for (int n = 0; n < kMeasuredFrames; ++n) {
        for (size_t i = 0; i < frame.size(); ++i) {
            const size_t pixel = i / 4;
            frame[i] = static_cast<uint8_t>(pixel % width + pixel / width + n * 8 + (i % 4) * 64);
        }
        // The thread's own processor time: a busy machine must not pass for a slow one.
        const double begin = threadSeconds();
        const bool encoded = encoder.encode(frame.data(), width, height);
        timings.push_back(threadSeconds() - begin);
        if (!encoded) {
            *pSecondsPerFrame = 0.0;
            return false;
        }
    }
    return keepsUp(timings, pSecondsPerFrame);
}

bool MachineSpeed::keepsUp(std::vector<double> frameSeconds, double* pMedian)
{
    if (frameSeconds.empty()) {
        *pMedian = 0.0;
        return false;
    }
    // The median: a few frames caught by a busy moment (another program, the
    // processor slowing down) do not decide it.
    const size_t middle = frameSeconds.size() / 2;
    std::nth_element(frameSeconds.begin(), frameSeconds.begin() + static_cast<std::ptrdiff_t>(middle),
                     frameSeconds.end());
    double median = frameSeconds[middle];
    if (frameSeconds.size() % 2 == 0) {
        median = (median +
                  *std::max_element(frameSeconds.begin(), frameSeconds.begin() + static_cast<std::ptrdiff_t>(middle))) /
                 2.0;
    }
    *pMedian = median;
    return median <= kFrameInterval;
}

bool MachineSpeed::isListedSlow()
{
    const std::string identifier = machineIdentifier();
    logMachine(identifier);
    for (const char* slow : kSlowMachines) {
        if (identifier == slow) {
            gx::gxLogDetail("Recording: %s is too slow to record", identifier.c_str());
            return true;
        }
    }
    return false;
}

bool MachineSpeed::isSpeedy()
{
    if (isListedSlow()) {
        return false;
    }
    // Kept for the process too, for the identity and the folder it was found
    // for: the machine does not change while the game runs.
    static std::string s_forIdentity;
    static std::string s_forPath;
    static bool s_bSpeedy = false;
    const std::string identity = machineIdentity();
    const std::string path = verdictPath();
    if (identity == s_forIdentity && path == s_forPath) {
        return s_bSpeedy;
    }
    Verdict kept;
    const bool read = readVerdict(path, identity, &kept);
    if (read && (kept.speedy || kept.slowStarts >= kSlowStartsToSettle)) {
        s_bSpeedy = kept.speedy;
        gx::gxLogDetail("Recording: a frame encoded in %.2f ms when last measured, so this machine %s",
                        kept.seconds * 1000.0, s_bSpeedy ? "records" : "does not record");
    } else {
        // "Too slow" is looked at again at the next starts: one busy moment
        // must not switch recording off for good.
        Verdict found;
        s_bSpeedy = found.speedy = measure(&found.seconds);
        found.slowStarts = found.speedy ? 0 : (read ? kept.slowStarts : 0) + 1;
        gx::gxLogDetail("Recording: a frame encodes in %.2f ms, so this machine %s", found.seconds * 1000.0,
                        s_bSpeedy ? "records" : "does not record");
        keepVerdict(path, identity, found);
    }
    s_forIdentity = identity;
    s_forPath = path;
    return s_bSpeedy;
}
