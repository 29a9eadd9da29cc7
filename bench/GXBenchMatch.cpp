#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/AUAudioEngine.h"
#include "bench/GXBenchGroups.h"
#include "bench/support/GXFrameBench.h"
#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/support/GXRandom.h"
#include "game/match/KZAutoplay.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/ScreensAroundMatch.h"
#include "game/shell/KZUserInfo.h"

extern char** environ;

namespace gx::bench {

namespace {

using Clock = std::chrono::steady_clock;

struct Pair {
    const char* name;
    uint32_t seed;
    KZAutoplayChoice choice;
};

// Characters with skill units of their own and without, on four stages.
const Pair kPairs[] = {
    {"match: Pip against Boulder, seed 1", 1, {0, 6, 0}},
    {"match: Fizz against Pip, seed 2", 2, {1, 0, 1}},
    {"match: Boulder against Vortex, seed 3", 3, {6, 9, 3}},
    {"match: Thorn against Titan, seed 4", 4, {12, 15, 4}},
};
const char* const kStartUp = "start to first frame: brimvale --headless --frames 1";
const char* const kWholeMatch = "a whole match: brimvale --autoplay --seed 1";
// An hour of play: a match that has not ended by then is stuck.
const int kFrameLimit = 60 * 60 * 60;
const int kStartUpRuns = 9;

int s_rounds = 3;
// Whether this run chose the null sound driver for its own matches: the
// start it measures is then given the environment without it, as a player's
// start has it.
bool s_soundDriverChosen = false;

// The goals the game is held to, and what this run found for each (a
// negative figure: not measured in this run).
const double kStartUpGoalSeconds = 0.15;
const double kPeakGoalMegabytes = 120.0;
const double kLoopGoalRate = 1500.0;
const double kWholeGoalRate = 500.0;
double s_startUpSeconds = -1.0;
double s_slowestLoopRate = -1.0;
double s_wholePeakMegabytes = -1.0;
double s_wholeRate = -1.0;

struct MatchRun {
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    long peakKilobytes = -1;
    bool finished = false;
};

// The processor time of the calling thread, which runs the whole match: on a
// busy machine it says what one core would take where the wall clock cannot.
double threadCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The process's resident high-water mark restarts here (Linux 4.0 and later),
// so that each match's peak is its own.
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

long peakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// The game's data in a folder of the run's own, sound into nothing and no
// video: the match alone is measured.
bool prepareGame(const std::string& folder)
{
    if (!std::getenv("ALSOFT_DRIVERS")) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        s_soundDriverChosen = true;
    }
    std::filesystem::create_directories(folder);
    auto* files = static_cast<GXFileUtilsLinux*>(GXFileUtils::sharedFileUtils());
    files->setResourceRootPath(GX_RESOURCES_DIR);
    files->setWritablePath(folder);
    KZUserInfo* user = KZUserInfo::sharedInstance();
    if (!user) {
        std::fprintf(stderr, "run-benchmarks: the game's user data cannot be made in %s\n", folder.c_str());
        return false;
    }
    user->m_nRecording = 0;
    // The match as the game plays it, with its gauges and finish panel.
    ScreensAroundMatch::PlugIn();
    return true;
}

MatchRun playMatch(const Pair& pair)
{
    GXDirector* director = GXDirector::sharedDirector();
    bool reported = false;
    KZAutoplay::Enable(pair.choice, [&reported](const std::string&) { reported = true; });
    director->setSkipDraw(true);
    gxRandomSeed(pair.seed);
    MatchRun run;
    resetPeakResident();
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCPUSeconds();
    if (GXScene* scene = KZAutoplay::StartMatch()) {
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        int frames = 0;
        while (!reported && frames < kFrameLimit) {
            gxBenchDirectorFrame();
            ++frames;
        }
        run.simulatedSeconds = frames / 60.0;
    }
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpuSeconds = threadCPUSeconds() - cpuStart;
    run.peakKilobytes = peakResidentKilobytes();
    run.finished = reported;
    KZAutoplay::Disable();
    director->replaceScene(GXScene::create());
    gxBenchDirectorFrame();
    director->setSkipDraw(false);
    return run;
}

// The bench's environment as the program would find it started by hand.
std::vector<char*> playerEnvironment()
{
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!(s_soundDriverChosen && std::strncmp(*variable, "ALSOFT_DRIVERS=", 15) == 0)) {
            variables.push_back(*variable);
        }
    }
    variables.push_back(nullptr);
    return variables;
}

// What one run of the program took: a negative wall time if it could not
// be started or did not end well.
struct ProgramRun {
    double wallSeconds = -1.0;
    double cpuSeconds = 0.0;
    double peakMegabytes = 0.0;
};

// Runs the program with these arguments, its output to a file, as a player
// would start it.
ProgramRun runProgram(std::vector<std::string> words, const std::string& output)
{
    words.insert(words.begin(), GX_BRIMVALE_PROGRAM);
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun run;
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    std::vector<char*> environment = playerEnvironment();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    // The child's own high-water mark, read while it runs: what the kernel
    // reports at its exit starts from this bench's size, which the spawn
    // shared until the program was loaded.
    const std::string statusFile = "/proc/" + std::to_string(child) + "/status";
    long peakKilobytes = 0;
    int status = 0;
    struct rusage usage {};
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        std::ifstream file(statusFile);
        std::string word;
        while (file >> word) {
            if (word == "VmHWM:") {
                long kilobytes = 0;
                file >> kilobytes;
                peakKilobytes = std::max(peakKilobytes, kilobytes);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    run.cpuSeconds =
        usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    run.peakMegabytes = peakKilobytes / 1024.0;
    return run;
}

// From spawning the program to its exit once it has drawn its first frame
// and written it, as every headless run does (here to a file of the run's
// own rather than the user's temporary one).
double startUpSeconds(const std::string& folder)
{
    return runProgram({"--headless", "--frames", "1", "--quiet", "--data-dir", folder + "/start-up", "--screenshot",
                       folder + "/start-up.png"},
                      "/dev/null")
        .wallSeconds;
}

// The slowest pair's match played by the program from its start to its
// exit, as `brimvale --autoplay` plays one: the whole process's peak and
// its processor time against the match's own length.
bool runWholeMatch(const std::string& folder)
{
    if (!gxBenchSelected(kWholeMatch)) {
        return true;
    }
    const std::string output = folder + "/whole-match.txt";
    const ProgramRun run = runProgram({"--headless", "--autoplay", "--seed", "1", "--character", "0", "--opponent", "6",
                                       "--stage", "0", "--quiet", "--data-dir", folder + "/whole-match"},
                                      output);
    std::ifstream said(output);
    const std::string line((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    const size_t at = line.find("match time ");
    if (run.wallSeconds < 0.0 || at == std::string::npos) {
        std::fprintf(stderr, "run-benchmarks: %s failed\n", kWholeMatch);
        return false;
    }
    const double matchSeconds = std::atof(line.c_str() + at + 11);
    s_wholePeakMegabytes = run.peakMegabytes;
    s_wholeRate = matchSeconds / run.cpuSeconds;
    std::printf("%s: %.1f s of play in %.2f s of processor time (%.0f times), peak %.1f MB\n", kWholeMatch,
                matchSeconds, run.cpuSeconds, s_wholeRate, run.peakMegabytes);
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

const char* const kMatchFormat = "%-40s %8s %8s %15s %18s %14s %10s\n";

bool runMatches(const std::string& folder)
{
    std::vector<const Pair*> chosen;
    for (const Pair& pair : kPairs) {
        if (gxBenchSelected(pair.name)) {
            chosen.push_back(&pair);
        }
    }
    if (chosen.empty()) {
        return true;
    }
    if (!gxBenchDirector() || !prepareGame(folder)) {
        return false;
    }
    // Rounds interleave the pairs, so that the machine's changing load falls on all alike.
    std::vector<std::vector<MatchRun>> runs(chosen.size());
    for (int round = 0; round < s_rounds; ++round) {
        for (size_t i = 0; i < chosen.size(); ++i) {
            runs[i].push_back(playMatch(*chosen[i]));
        }
    }
    std::printf("\nWhole matches, computer against computer, headless with drawing skipped (%d rounds)\n\n", s_rounds);
    std::printf(kMatchFormat, "match", "match s", "wall s", "match s/wall s", "spread", "match s/CPU s", "peak RSS");
    bool ok = true;
    for (size_t i = 0; i < chosen.size(); ++i) {
        std::vector<double> rates;
        std::vector<double> cpuRates;
        std::vector<double> walls;
        long peak = 0;
        bool finished = true;
        for (const MatchRun& run : runs[i]) {
            rates.push_back(run.simulatedSeconds / run.wallSeconds);
            cpuRates.push_back(run.simulatedSeconds / run.cpuSeconds);
            walls.push_back(run.wallSeconds);
            peak = std::max(peak, run.peakKilobytes);
            finished = finished && run.finished;
        }
        char simulated[32], wall[32], rate[32], spread[48], cpuRate[32], resident[32];
        std::snprintf(simulated, sizeof simulated, "%.1f", runs[i].front().simulatedSeconds);
        std::snprintf(wall, sizeof wall, "%.2f", median(walls));
        std::snprintf(rate, sizeof rate, "%.1f", median(rates));
        std::snprintf(spread, sizeof spread, "%.1f to %.1f", *std::min_element(rates.begin(), rates.end()),
                      *std::max_element(rates.begin(), rates.end()));
        std::snprintf(cpuRate, sizeof cpuRate, "%.1f", median(cpuRates));
        std::snprintf(resident, sizeof resident, "%.1f MB", peak / 1024.0);
        std::printf(kMatchFormat, chosen[i]->name, simulated, wall, rate, spread, cpuRate, resident);
        s_slowestLoopRate = s_slowestLoopRate < 0.0 ? median(cpuRates) : std::min(s_slowestLoopRate, median(cpuRates));
        if (!finished) {
            std::fprintf(stderr, "run-benchmarks: %s did not finish\n", chosen[i]->name);
            ok = false;
        }
    }
    return ok;
}

bool runStartUp(const std::string& folder)
{
    if (!gxBenchSelected(kStartUp)) {
        return true;
    }
    // The first start makes the new player's save; the starts timed are a
    // returning player's, every one alike.
    if (startUpSeconds(folder) < 0.0) {
        std::fprintf(stderr, "run-benchmarks: %s failed\n", GX_BRIMVALE_PROGRAM);
        return false;
    }
    std::vector<double> times;
    for (int i = 0; i < kStartUpRuns; ++i) {
        const double seconds = startUpSeconds(folder);
        if (seconds < 0.0) {
            std::fprintf(stderr, "run-benchmarks: %s failed\n", GX_BRIMVALE_PROGRAM);
            return false;
        }
        times.push_back(seconds);
    }
    s_startUpSeconds = median(times);
    std::printf("\n%s: median %.3f s of %d runs (%.3f to %.3f s), goal under %.2f s\n", kStartUp, median(times),
                kStartUpRuns, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), kStartUpGoalSeconds);
    return true;
}

// Each figure measured in this run beside its goal.
void printGoals()
{
    struct Goal {
        const char* what;
        const char* goal;
        double measured;
        const char* format;
        bool met;
    };
    const Goal goals[] = {
        {"start to first frame, headless", "under 0.15 s", s_startUpSeconds, "%.3f s",
         s_startUpSeconds < kStartUpGoalSeconds},
        {"a whole match's peak memory", "under 120 MB", s_wholePeakMegabytes, "%.1f MB",
         s_wholePeakMegabytes < kPeakGoalMegabytes},
        {"match s/CPU s (slowest pair)", "1,500 or more", s_slowestLoopRate, "%.1f",
         s_slowestLoopRate >= kLoopGoalRate},
        {"a whole match, match s/CPU s", "500 or more", s_wholeRate, "%.1f", s_wholeRate >= kWholeGoalRate},
    };
    std::printf("\n%-40s %14s %12s\n", "goal", "wanted", "measured");
    for (const Goal& goal : goals) {
        if (goal.measured < 0.0) {
            continue;
        }
        char measured[32];
        std::snprintf(measured, sizeof measured, goal.format, goal.measured);
        std::printf("%-40s %14s %12s  %s\n", goal.what, goal.goal, measured, goal.met ? "met" : "missed");
    }
}

}  // namespace

std::vector<std::string> gxBenchMatchNames()
{
    std::vector<std::string> names;
    for (const Pair& pair : kPairs) {
        names.push_back(pair.name);
    }
    names.push_back(kStartUp);
    names.push_back(kWholeMatch);
    return names;
}

void gxBenchSetMatchRounds(int rounds)
{
    s_rounds = rounds;
}

bool gxBenchMatch()
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("run-benchmarks-match-" + std::to_string(getpid()))).string();
    const bool ok = runMatches(folder + "/data") && runStartUp(folder) && runWholeMatch(folder);
    // The matches opened the sound device: closed here, as the game closes
    // it, rather than left to the library's complaint at exit.
    gxaudio::AUAudioEngine::end();
    if (ok) {
        printGoals();
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return ok;
}

}  // namespace gx::bench
