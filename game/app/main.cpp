/*
 * Entry point: reads and checks the command line, checks the resource bundle and the data folder,
 * then runs the game through GXHost with the one AppDelegate. An autoplayed run, local or over the
 * network, is enabled before the host runs. Its callbacks write into run's locals and end the
 * host's run, and after the run the result decides the exit status. That status is 0 on success, 2
 * for a bad command line, 1 for a missing bundle, an unusable folder, an unmade local autoplay or
 * an unsaved run, and for a network run without a result the status set by KZNetAutoplay.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "audio/AUAudioEngine.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/GXHost.h"
#include "engine/platform/linux/GXLifeCycle.h"
#include "engine/platform/linux/GXStderrLog.h"
#include "engine/platform/linux/gxProgram.h"
#include "engine/support/gxShownText.h"
#include "game/app/AppController.h"
#include "game/app/AppDelegate.h"
#include "game/app/KZNetAutoplay.h"
#include "game/match/KZAutoplay.h"
#include "game/shell/KZUserInfo.h"

namespace {

// Begins every error line and names the program to the host and the log.
const char kProgram[] = "brimvale";

// This is a printf format with one %d, filled with the headless default frame count, so any other
// percent sign in it must be doubled.
const char kUsage[] =
    "usage: brimvale [--headless] [--frames N] [--screenshot FILE] [--seed N]\n"
    "                [--data-dir DIR] [--quiet] [--verbose] [--help]\n"
    "                [--autoplay [--character C] [--opponent C] [--stage S]]\n"
    "                [--net gamecenter --host-port N | --join HOST:N]\n"
    "                [--net peer [--lan-port N] [--lan-broadcast ADDR]]\n"
    "                [--net room --server HOST:N [--invite | --room-code C]]\n"
    "Plays Brimvale. The mouse is a finger (click to tap, drag to slide); in a\n"
    "match the keys play:\n"
    "  Left/Right walk, Up jump (held in the air: spike, longer: charged), Down\n"
    "  drop shot, S slide, Z special skill, P pause; Enter goes on (title, ready,\n"
    "  next); Escape goes back (pauses a match, closes a pop-up; on the title it\n"
    "  asks before quitting); F11 fullscreen.\n"
    "  A gamepad: d-pad or stick walk, A jump, X slide, Y special, Start pause,\n"
    "  Back goes back.\n"
    "Ctrl+Q or closing the window quits at once; the game is saved as it goes.\n"
    "The game speaks Korean when the desktop's language is Korean, the first of\n"
    "LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set: LANGUAGE=ko brimvale.\n"
    "  --headless         play without a window (also when there is no display)\n"
    "  --frames N         stop after N frames, 1 or more (headless: %d by default)\n"
    "  --screenshot FILE  write the last frame as a PNG; a relative FILE is taken\n"
    "                     from the current folder (headless runs default to a\n"
    "                     temporary file)\n"
    "  --seed N           seed the game's random draws\n"
    "  --data-dir DIR     the save file's folder (default $XDG_DATA_HOME/brimvale)\n"
    "  --quiet            print nothing but errors\n"
    "  --verbose          log the game's routine details too (sizes, configuration)\n"
    "  --autoplay         the computer plays one match on both sides, prints its\n"
    "                     result and ends; headless it runs as fast as it can and\n"
    "                     draws only the last frame\n"
    "  --character C      --autoplay's own character: 0 to 15 or its letter 0 to 8,\n"
    "                     v, A to F; with --net, the character this side plays\n"
    "  --opponent C       --autoplay's opponent, as --character (not with --net:\n"
    "                     the other game plays its own --character)\n"
    "  --stage S          --autoplay's stage, 0 to 4 (each left out is drawn from\n"
    "                     the seed; not with --net: the left-hand game draws it)\n"
    "  --net KIND         play against another desktop: gamecenter, peer or room;\n"
    "                     with --autoplay the computer makes every choice and plays\n"
    "                     this side, in real time\n"
    "  --host-port N      gamecenter: host the match on UDP port N\n"
    "  --join HOST:N      gamecenter: join the match hosted at HOST:N, as an\n"
    "                     accepted invitation\n"
    "  --lan-port N       peer: the port the games on the local network answer on\n"
    "  --lan-broadcast A  peer: the IPv4 address the probe is sent to (default\n"
    "                     255.255.255.255)\n"
    "  --server HOST:N    room: the room host (brimvale-server)\n"
    "  --invite           room: open a room and print its code for a friend\n"
    "  --room-code C      room: join the friend's room by its six-letter code\n"
    "                     (a room without --invite or --room-code is a quick match)\n"
    "  --help, -h         print this and exit\n";

const char kSaveTemplate[] = "UserGame.plist";

// An autoplayed match that has not ended after an hour of play is stuck.
const int kAutoplayFrameLimit = 60 * 60 * 60;

// The one application object, made before anything else runs, as the
// engine expects it.
AppDelegate s_application;

// What the game cannot start without.
const std::vector<std::string>& bundleFiles()
{
    // Built once and handed to gxCheckBundle; the save template is also opened to check that it
    // can be read.
    static const std::vector<std::string> files = {kSaveTemplate, "gameplay_en.plist", "gameplay_ko.plist",
                                                   "ma_bg_title.png", "share_default.png"};
    return files;
}

// The save grows from the template: a template that cannot be read would
// leave a new player with nothing to play.
bool checkSaveTemplate(const std::string& folder)
{
    const std::string path = folder + "/" + kSaveTemplate;
    // The dictionary is read only to prove that the file parses, then released at once.
    gx::GXDictionary* dictionary = gx::GXDictionary::newWithContentsOfFile(path.c_str());
    if (!dictionary) {
        std::fprintf(stderr, "%s: the save template %s cannot be read\n", kProgram, path.c_str());
        return false;
    }
    dictionary->release();
    return true;
}

// What --autoplay and its three choices asked for.
struct AutoplayOptions {
    bool wanted = false;
    KZAutoplayChoice choice;
    // The first choice given, for the line that says it needs --autoplay.
    std::string firstChoice;
};

bool isAutoplayOption(const std::string& option)
{
    return option == "--character" || option == "--opponent" || option == "--stage";
}

// One line naming the value and what is accepted when the value is not a choice.
bool readAutoplayOption(const std::string& option, const std::string& value, AutoplayOptions* pAutoplay)
{
    // A negative parse result means the text is not a stage or character.
    const bool stage = option == "--stage";
    const int parsed = stage ? KZAutoplay::ParseStage(value) : KZAutoplay::ParseCharacter(value);
    if (parsed < 0) {
        std::fprintf(stderr, "%s: %s %s is not %s\n", kProgram, option.c_str(), gx::gxShownText(value).c_str(),
                     stage ? "a stage: 0 to 4" : "a character: 0 to 15, or a letter 0 to 8, v, A to F");
        return false;
    }
    KZAutoplayChoice& choice = pAutoplay->choice;
    *(stage ? &choice.stage : option == "--character" ? &choice.character : &choice.opponent) = parsed;
    // Keeps the earliest choice given, so the error names the first one.
    if (pAutoplay->firstChoice.empty()) {
        pAutoplay->firstChoice = option;
    }
    return true;
}

bool checkAutoplay(const AutoplayOptions& autoplay)
{
    if (!autoplay.wanted && !autoplay.firstChoice.empty()) {
        std::fprintf(stderr, "%s: %s chooses for --autoplay and needs it\n", kProgram, autoplay.firstChoice.c_str());
        return false;
    }
    const KZAutoplayChoice& choice = autoplay.choice;
    // Only a chosen character, 0 or more, is compared, so two choices left unset do not count as
    // the same fighter.
    if (choice.character >= 0 && choice.character == choice.opponent) {
        std::fprintf(stderr, "%s: --character and --opponent are both %d; the opponent is one of the other 15\n",
                     kProgram, choice.character);
        return false;
    }
    return true;
}

bool prepareDataFolder(const std::string& folder)
{
    std::error_code error;
    // create_directories also succeeds when the folder already exists. Being able to make it does
    // not prove it can be written, hence the access check.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot make the data folder %s: %s\n", kProgram, gx::gxShownText(folder).c_str(),
                     error.message().c_str());
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "%s: cannot write in the data folder %s\n", kProgram, gx::gxShownText(folder).c_str());
        return false;
    }
    return true;
}

int run(int argc, char** argv)
{
    gx::GXHostOptions options;
    std::vector<std::string> rest;
    std::string error;
    // The words listed here take a value; the loop below reads each one's value as the next entry
    // in rest.
    if (!gx::gxParseHostOptions(argc, argv, &options, &rest, &error,
                                {"--data-dir", "--character", "--opponent", "--stage", "--net", "--host-port", "--join",
                                 "--lan-port", "--lan-broadcast", "--server", "--room-code"})) {
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", kProgram, error.c_str(), kProgram);
        // Every command-line error ends the program with status 2.
        return 2;
    }
    AutoplayOptions autoplay;
    KZNetChoice net;
    bool anyNetOption = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--autoplay") {
            autoplay.wanted = true;
            continue;
        }
        if (KZNetAutoplay::IsOption(rest[i])) {
            const std::string& option = rest[i];
            // Value-taking options consume the next entry; --invite is read with an empty value.
            const std::string value = KZNetAutoplay::TakesValue(option) ? rest[++i] : std::string();
            // --net is left out, so CheckChoice can tell transport options that were given without
            // a kind.
            anyNetOption = anyNetOption || option != "--net";
            if (!KZNetAutoplay::ReadOption(option, value, &net, &error)) {
                std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
                return 2;
            }
            continue;
        }
        // Whatever is left must be --data-dir or one of the three autoplay choices, each followed
        // by its value.
        if (rest[i] != "--data-dir" && !isAutoplayOption(rest[i])) {
            std::fprintf(stderr, "%s: unknown argument %s (%s --help lists the options)\n", kProgram,
                         gx::gxShownText(rest[i]).c_str(), kProgram);
            return 2;
        }
        const std::string& option = rest[i];
        const std::string& value = rest[++i];
        if (option == "--data-dir" && value.empty()) {
            std::fprintf(stderr, "%s: --data-dir needs a folder\n", kProgram);
            return 2;
        }
        if (option == "--data-dir") {
            // Made absolute now, from the folder the player started in: a
            // relative path would later be looked up among the resources. A
            // ".." after a link leads where the system takes it, beside the
            // link's target, so the links of the part that exists are followed.
            std::error_code absoluteError;
            const std::filesystem::path absolute = std::filesystem::absolute(value, absoluteError);
            if (!absoluteError) {
                options.writableFolder = std::filesystem::weakly_canonical(absolute, absoluteError).string();
            }
            // This reports a failure from either step, making the path absolute or resolving its
            // links.
            if (absoluteError) {
                std::fprintf(stderr, "%s: --data-dir %s: %s\n", kProgram, gx::gxShownText(value).c_str(),
                             absoluteError.message().c_str());
                return 2;
            }
        } else if (!readAutoplayOption(option, value, &autoplay)) {
            return 2;
        }
    }
    if (!checkAutoplay(autoplay)) {
        return 2;
    }
    if (!KZNetAutoplay::CheckChoice(net, anyNetOption, &error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 2;
    }
    // --net without --autoplay only hands the transports their options below, and the player makes
    // the choices; only both together start the network autoplay.
    const bool netAutoplay = autoplay.wanted && net.kind != KZNetChoice::kNone;
    // In a network match the other game chooses its own fighter, and the
    // left-hand game the stage: asking for either here would be ignored.
    if (netAutoplay && autoplay.choice.opponent >= 0) {
        std::fprintf(stderr, "%s: --opponent is not for a network match: the other game plays its own --character\n",
                     kProgram);
        return 2;
    }
    if (netAutoplay && autoplay.choice.stage >= 0) {
        std::fprintf(stderr, "%s: --stage is not for a network match: the left-hand game draws the stage\n", kProgram);
        return 2;
    }
    // Help is checked only after all the validation, so a bad option given together with --help
    // still exits with 2.
    if (options.help) {
        std::printf(kUsage, gx::GXHost::kDefaultHeadlessFrames);
        return 0;
    }
    // Before anything can log: where saved files go when HOME is unset is
    // said as the folder is chosen, below.
    gx::GXStderrLog log(kProgram, options);
    // The bundle that tools/make-resources writes next to the program.
    auto* fileUtils = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    options.resourceFolder = fileUtils->getResourceRootPath() + "/resources";
    // A missing bundle file or an unreadable save template stops the run with status 1 before any
    // window opens.
    if (!gx::gxCheckBundle(kProgram, options.resourceFolder, bundleFiles()) ||
        !checkSaveTemplate(options.resourceFolder)) {
        return 1;
    }
    // Without --data-dir, the file utilities' own default writable path is used.
    if (options.writableFolder.empty()) {
        fileUtils->setWritablePath("");
        options.writableFolder = fileUtils->getWritablePath();
    }
    if (!prepareDataFolder(options.writableFolder)) {
        return 1;
    }

    if (autoplay.wanted) {
        // The result line is what an autoplayed run shows.
        options.skipDrawHeadless = true;
        options.headlessScreenshot = false;
        // A negative frame count means none was given. The autoplay limit of 60 × 60 × 60 = 216000
        // frames is an hour at 60 frames a second.
        if (options.frames < 0) {
            options.frames = kAutoplayFrameLimit;
        }
        // The peer plays in real time.
        options.wallClockHeadless = netAutoplay;
    }
    // This runs for every run, not only an autoplayed one, so a player's own network game uses the
    // given room host and local network options.
    KZNetAutoplay::ApplyTransportOptions(net);
    AppController controller;
    // The controller lives on this stack frame, so it is unregistered right after host.run
    // returns.
    gx::GXLifeCycle::sharedLifeCycle()->setDelegate(&controller);
    gx::GXHost host(kProgram, options);
    // The process ends with the run.
    host.leaveHeadlessSurfaceToExit();
    bool reported = false;
    std::string result;
    // 3 stands for a network run without a result until the ended callback says otherwise.
    int netStatus = 3;
    std::string netEnd;
    if (netAutoplay) {
        // Each output line is flushed at once, so a watcher sees the run's progress live. The
        // ended callback records status and reason, then stops the host's run; the captured locals
        // outlive it, because host.run returns before run does.
        KZNetAutoplay::Enable(
            net, autoplay.choice,
            [](const std::string& line) {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            },
            [&host, &reported, &netStatus, &netEnd](int status, const std::string& why) {
                reported = true;
                netStatus = status;
                netEnd = why;
                host.endRun();
            });
    } else if (autoplay.wanted) {
        // An empty result line with reported set means the match could not be made; a line with
        // text is the match's result.
        KZAutoplay::Enable(autoplay.choice, [&host, &reported, &result](const std::string& line) {
            reported = true;
            result = line;
            host.endRun();
        });
    }
    // A nonzero status from the host itself is kept below over any autoplay outcome.
    int status = host.run(&s_application);
    gx::GXLifeCycle::sharedLifeCycle()->setDelegate(nullptr);
    if (netAutoplay) {
        // The network autoplay is disabled before its result is read, which unschedules its driver
        // and clears the hooks it set on the screens.
        KZNetAutoplay::Disable();
        if (!reported) {
            netEnd = "the network game did not end within the frames it had";
        }
        // The network status replaces the host's only after a clean host exit. If no end was
        // reported, it is 3, with the reason set just above.
        if (status == 0) {
            if (!netEnd.empty()) {
                std::fprintf(stderr, "%s: %s\n", kProgram, netEnd.c_str());
            }
            status = reported ? netStatus : 3;
        }
    } else if (autoplay.wanted) {
        KZAutoplay::Disable();
        if (!result.empty()) {
            std::printf("%s: %s\n", kProgram, result.c_str());
        } else if (status == 0) {
            std::fprintf(stderr, "%s: the autoplayed match %s\n", kProgram,
                         reported ? "could not be made" : "did not finish within the frames it had");
            status = 1;
        }
    }
    // A save that failed during the run (a full disk) is tried once more; a
    // run whose progress is still not saved says so and does not pass for a
    // good one.
    std::string unsaved;
    if (!KZUserInfo::SaveSharedAtEnd(unsaved)) {
        std::fprintf(stderr, "%s: this run's progress was not saved: %s cannot be written\n", kProgram,
                     unsaved.c_str());
        // A failed save turns success into 1 but leaves an earlier failure status as it was.
        status = status == 0 ? 1 : status;
    }
    // The sound device is closed before the process ends, not left to it.
    gxaudio::AUAudioEngine::end();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // gxRunProgram receives the program's name and calls run with the arguments; main returns
    // whatever status it gives back.
    return gx::gxRunProgram(kProgram, run, argc, argv);
}
