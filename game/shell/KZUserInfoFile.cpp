#include <sys/stat.h>

#include <string>

#include "engine/platform/GXCommon.h"
#include "game/shell/DamagedFile.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

void KZUserInfo::replaceDamagedSave(const std::string& what)
{
    struct stat info;
    const bool onDisk = !m_bMakingNew && !m_bSavingOff && m_pFileUtils && ::lstat(m_sSavePath.c_str(), &info) == 0 &&
                        S_ISREG(info.st_mode);
    if (!onDisk) {
        gx::gxLog("[[[ERROR]]]The save in %s is damaged (%s): a new save replaces it", m_sSavePath.c_str(),
                  what.c_str());
        MakeNewUserData();
        return;
    }
    std::string keptAs;
    std::string failure;
    if (KeepDamagedFile(m_sSavePath, GetCurrentSeconds(), keptAs, failure)) {
        gx::gxLog("[[[ERROR]]]The save file %s is damaged (%s): a new save replaces it, the old file is kept as %s",
                  m_sSavePath.c_str(), what.c_str(), keptAs.c_str());
    } else {
        // Without a copy the old file stays where it is, and nothing of
        // this run may overwrite it.
        gx::gxLog(
            "[[[ERROR]]]The save file %s is damaged (%s) and cannot be kept aside (%s): it is left untouched "
            "and this game is not saved",
            m_sSavePath.c_str(), what.c_str(), failure.c_str());
        m_bSavingOff = true;
    }
    MakeNewUserData();
}
