// The save written again and again, for the kill trials (bench/kill-trials/run):
// each change is acknowledged on stdout only once its write has returned, so
// the trials know what a kill at any moment may cost at most.
//
//   save-kill-writer DIR          change and save until killed, printing the
//                                 stones after each acknowledged save
//   save-kill-writer DIR --check  load the save as a start does and print its
//                                 stones; status 1 when it was judged damaged
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "game/shell/KZUserInfo.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: save-kill-writer DIR [--check]\n");
        return 2;
    }
    const bool check = argc > 2 && std::strcmp(argv[2], "--check") == 0;
    auto* files = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    files->setResourceRootPath(GX_RESOURCES_DIR);
    files->setWritablePath(argv[1]);
    // Any line of damage, or of a save that could not be written or read, fails the trial.
    static bool s_damaged = false;
    gx::gxSetLogDetails(false);
    gx::gxSetLogSink([](const std::string& line) {
        if (line.find("[[[ERROR]]]") != std::string::npos || line.find("cannot") != std::string::npos) {
            s_damaged = true;
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    KZUserInfo* user = KZUserInfo::create();
    if (!user) {
        return 1;
    }
    if (check) {
        std::printf("%d\n", user->m_nCoin);
        return s_damaged ? 1 : 0;
    }
    for (int round = 0;; ++round) {
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        user->UpdateCoin(1);
        user->AddMatchResult(round % 2 == 0);
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
        std::printf("%d\n", user->m_nCoin);
        std::fflush(stdout);
    }
}
