#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "game/shell/KZUserInfo.h"

// Loads the save in a folder through this process's user data, as the game
// would, hands it to `use` (null when it cannot be made) and lets it go; the
// program tests read and write the real program's save this way.
inline void withSaveIn(const std::string& folder, const std::function<void(KZUserInfo*)>& use)
{
    std::filesystem::create_directories(folder);
    auto* files = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    files->setResourceRootPath(GX_RESOURCES_DIR);
    files->setWritablePath(folder);
    gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    KZUserInfo* user = KZUserInfo::create();
    use(user);
    if (user) {
        user->release();
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    files->setWritablePath("");
}
