#include "game/online/MachineSpeed.h"

#include <sys/utsname.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/platform/GXFileUtils.h"
#include "game/online/VideoEncoder.h"

namespace {

const char* const kSlowMachines[] = {"iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPhone3,2", "iPhone3,3",
                                     "iPod1,1",   "iPod2,1",   "iPod3,1",   "iPod4,1",   "iPad1,1"};
constexpr int kMeasuredFrames = 10;
constexpr double kFrameInterval = 1.0 / 60.0;
// Without a view, the size the game is designed at.
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 640;
const char* const kVerdictFile = "machine-speed.txt";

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

// The verdict kept for this identity: its first line the identity, its
// second "1" or "0" and the seconds a frame took. Anything else, or another
// machine's verdict, is no verdict.
bool readVerdict(const std::string& path, const std::string& identity, bool* pSpeedy, double* pSeconds)
{
    std::ifstream file(path);
    std::string keptIdentity;
    std::string verdictLine;
    if (!std::getline(file, keptIdentity) || keptIdentity != identity || !std::getline(file, verdictLine)) {
        return false;
    }
    std::istringstream verdict(verdictLine);
    int speedy = -1;
    double seconds = -1.0;
    std::string rest;
    if (!(verdict >> speedy >> seconds) || (speedy != 0 && speedy != 1) || seconds < 0.0 || verdict >> rest) {
        return false;
    }
    *pSpeedy = speedy == 1;
    *pSeconds = seconds;
    return true;
}

// Written whole under a temporary name and then renamed, so that a launch
// never reads half a verdict. A folder that cannot take it only costs the
// next launch a measurement.
void keepVerdict(const std::string& path, const std::string& identity, bool speedy, double seconds)
{
    const std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << identity << '\n' << (speedy ? 1 : 0) << ' ' << seconds << '\n';
        if (!file.flush()) {
            gx::gxLogDetail("Recording: the speed verdict cannot be kept in %s", path.c_str());
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        gx::gxLogDetail("Recording: the speed verdict cannot be kept in %s", path.c_str());
        std::remove(temporary.c_str());
    }
}

}  // namespace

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
    double spent = 0.0;
    for (int n = 0; n < kMeasuredFrames; ++n) {
        for (size_t i = 0; i < frame.size(); ++i) {
            const size_t pixel = i / 4;
            frame[i] = static_cast<uint8_t>(pixel % width + pixel / width + n * 8 + (i % 4) * 64);
        }
        // The thread's own processor time: a busy machine must not pass for a slow one.
        const double begin = threadSeconds();
        const bool encoded = encoder.encode(frame.data(), width, height);
        spent += threadSeconds() - begin;
        if (!encoded) {
            *pSecondsPerFrame = 0.0;
            return false;
        }
    }
    *pSecondsPerFrame = spent / kMeasuredFrames;
    return *pSecondsPerFrame <= kFrameInterval;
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
    double seconds = 0.0;
    if (readVerdict(path, identity, &s_bSpeedy, &seconds)) {
        gx::gxLogDetail("Recording: a frame encoded in %.2f ms when last measured, so this machine %s",
                        seconds * 1000.0, s_bSpeedy ? "records" : "does not record");
    } else {
        s_bSpeedy = measure(&seconds);
        gx::gxLogDetail("Recording: a frame encodes in %.2f ms, so this machine %s", seconds * 1000.0,
                        s_bSpeedy ? "records" : "does not record");
        keepVerdict(path, identity, s_bSpeedy, seconds);
    }
    s_forIdentity = identity;
    s_forPath = path;
    return s_bSpeedy;
}
