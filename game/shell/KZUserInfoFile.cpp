#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "engine/platform/GXCommon.h"
#include "engine/platform/linux/gxAtomicWrite.h"
#include "game/shell/DamagedFile.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

// The locks this process holds, by lock file: the user data of one game is
// made more than once (a copy read back after a change, say), and every one
// of them is this game, not another.
struct HeldLock {
    int fd = -1;
    int users = 0;
};

std::map<std::string, HeldLock>& heldLocks()
{
    static std::map<std::string, HeldLock> s_locks;
    return s_locks;
}

std::set<std::string>& foldersOfAnotherGame()
{
    static std::set<std::string> s_folders;
    return s_folders;
}

std::string lockPathOf(const std::string& savePath)
{
    return savePath.substr(0, savePath.find_last_of('/') + 1) + KZUserInfo::kLockFileName;
}

}  // namespace

bool KZUserInfo::lockDataFolder()
{
    if (!m_pFileUtils) {
        return true;
    }
    const std::string lockPath = lockPathOf(m_sSavePath);
    const std::string folder = lockPath.substr(0, lockPath.find_last_of('/') + 1);
    HeldLock& held = heldLocks()[lockPath];
    if (held.users > 0) {
        ++held.users;
        m_bHoldsLock = true;
        return true;
    }
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // A folder where not even the lock can be made takes no save either;
        // the write says so when it comes.
        gx::gxLogDetail("No lock on the data folder %s: %s", folder.c_str(), std::strerror(errno));
        return true;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Two games writing one save in turn would each overwrite what the
        // other earned: the later one plays but keeps its hands off the file.
        gx::gxLog("[[[ERROR]]]Another game is using the data folder %s: this game plays on without saving",
                  folder.c_str());
        foldersOfAnotherGame().insert(folder);
        ::close(fd);
        return false;
    }
    held.fd = fd;
    held.users = 1;
    m_bHoldsLock = true;
    // Temporaries of writes killed before they finished; a live writer's are
    // left alone, and with the lock held there is none but this one.
    gx::gxRemoveStaleTemporaries(m_sSavePath);
    return true;
}

bool KZUserInfo::IsFolderOfAnotherGame(const std::string& folder)
{
    return foldersOfAnotherGame().count(folder) > 0;
}

void KZUserInfo::unlockDataFolder()
{
    if (!m_bHoldsLock) {
        return;
    }
    m_bHoldsLock = false;
    const auto found = heldLocks().find(lockPathOf(m_sSavePath));
    if (found != heldLocks().end() && --found->second.users == 0) {
        ::close(found->second.fd);
        heldLocks().erase(found);
    }
}

std::string KZUserInfo::oversizedSave() const
{
    struct stat info;
    if (::stat(m_sSavePath.c_str(), &info) != 0 || info.st_size <= kMaxSaveBytes) {
        return std::string();
    }
    return "it is " + std::to_string(static_cast<long long>(info.st_size)) + " bytes, far more than any save";
}

bool KZUserInfo::writeSaveFile()
{
    if (!m_pSaveDict) {
        return false;
    }
    const bool written = m_pSaveDict->writeToFile(m_sSavePath.c_str());
    if (!written && !m_bProgressOnlyInMemory) {
        gx::gxLog(
            "[[[ERROR]]]The save file %s cannot be written now: this game's progress is kept and written "
            "with the next save that succeeds",
            m_sSavePath.c_str());
    } else if (written && m_bProgressOnlyInMemory) {
        gx::gxLog("The progress kept since the failed write is now saved in %s", m_sSavePath.c_str());
    }
    m_bProgressOnlyInMemory = !written;
    return written;
}

void KZUserInfo::replaceDamagedSave(const std::string& what)
{
    // A save that is a link keeps pointing where it did: the damaged file it
    // points to is the one moved aside, and the new save goes in its place.
    const std::string target = m_pFileUtils ? gx::gxWriteTarget(m_sSavePath) : m_sSavePath;
    struct stat info;
    const bool onDisk =
        !m_bMakingNew && !m_bSavingOff && m_pFileUtils && ::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!onDisk) {
        if (m_bSavingOff && !m_bMakingNew) {
            gx::gxLog(
                "[[[ERROR]]]The save in %s is damaged (%s): this game starts from a new save and leaves the "
                "file as it is",
                m_sSavePath.c_str(), what.c_str());
        } else {
            gx::gxLog("[[[ERROR]]]The save in %s is damaged (%s): a new save replaces it", m_sSavePath.c_str(),
                      what.c_str());
        }
        MakeNewUserData();
        return;
    }
    std::string keptAs;
    std::string failure;
    if (KeepDamagedFile(target, GetCurrentSeconds(), keptAs, failure)) {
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
