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
#include "game/shell/SaveNotices.h"

namespace {

// The locks this process holds, by lock file: the user data of one game is
// made more than once (a copy read back after a change, say), and every one
// of them is this game, not another.
struct HeldLock {
    int folderFd = -1;
    int fileFd = -1;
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

enum class LockTaken { kYes, kByAnotherGame, kNot };

// On failure, why names what could not be locked and the reason.
LockTaken lockExclusively(int fd, const std::string& what, std::string& why)
{
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        return LockTaken::kYes;
    }
    if (errno == EWOULDBLOCK) {
        return LockTaken::kByAnotherGame;
    }
    why = what + ": " + std::strerror(errno);
    return LockTaken::kNot;
}

// The folder itself is locked: a lock file can be deleted or replaced while a
// game holds it, and a second game would then lock the new one beside it. The
// lock file is locked too, for a game that locks only that file.
LockTaken takeLock(const std::string& folder, const std::string& lockPath, HeldLock& held, std::string& why)
{
    const std::string folderPath = folder.empty() ? "." : folder;
    held.folderFd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held.folderFd < 0) {
        why = folderPath + ": " + std::strerror(errno);
        return LockTaken::kNot;
    }
    const LockTaken taken = lockExclusively(held.folderFd, folderPath, why);
    if (taken != LockTaken::kYes) {
        return taken;
    }
    // Never through a link, and never anything but a plain file: what the
    // lock file points to is none of the game's business.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    held.fileFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (held.fileFd < 0 && errno == EACCES) {
        // Left by a run as another user: a lock needs only to read it.
        held.fileFd = ::open(lockPath.c_str(), O_RDONLY | flags);
    }
    struct stat info;
    if (held.fileFd < 0) {
        why = lockPath + ": " + (errno == ELOOP ? "it is a link" : std::strerror(errno));
        return LockTaken::kNot;
    }
    if (::fstat(held.fileFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = lockPath + ": it is not a plain file";
        return LockTaken::kNot;
    }
    return lockExclusively(held.fileFd, lockPath, why);
}

void releaseLock(HeldLock& held)
{
    for (int fd : {held.fileFd, held.folderFd}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    held = HeldLock();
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
    std::string why;
    const LockTaken taken = takeLock(folder, lockPath, held, why);
    if (taken == LockTaken::kYes) {
        held.users = 1;
        m_bHoldsLock = true;
        // Temporaries of writes killed before they finished; a live writer's are
        // left alone, and with the lock held there is none but this one.
        gx::gxRemoveStaleTemporaries(m_sSavePath);
        return true;
    }
    releaseLock(held);
    heldLocks().erase(lockPath);
    // Two games writing one save in turn would each overwrite what the other
    // earned: the later one plays but keeps its hands off the file. A lock
    // that cannot be taken at all may hide another game just the same.
    if (taken == LockTaken::kByAnotherGame) {
        gx::gxLog("[[[ERROR]]]Another game is using the data folder %s: this game plays on without saving",
                  folder.c_str());
    } else {
        gx::gxLog(
            "[[[ERROR]]]The data folder %s cannot be locked (%s): this game plays on without saving, as if "
            "another game were using it",
            folder.c_str(), why.c_str());
    }
    foldersOfAnotherGame().insert(folder);
    SaveNotices::Show(SaveNotices::kFolderInUse);
    return false;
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
        releaseLock(found->second);
        heldLocks().erase(found);
    }
}

std::string KZUserInfo::oversizedSave() const
{
    return OversizedReason(m_sSavePath, kMaxSaveBytes);
}

bool KZUserInfo::writeSaveFile()
{
    if (!m_pSaveDict) {
        return false;
    }
    const bool written = m_pSaveDict->writeToFile(m_sSavePath.c_str());
    if (!written && !m_bProgressOnlyInMemory) {
        gx::gxLog(
            "[[[ERROR]]]The save file %s cannot be written now: this game's progress is not saved; every later "
            "change, and the game's end, tries again",
            m_sSavePath.c_str());
        SaveNotices::Show(SaveNotices::kNotSaved, m_sSavePath);
    } else if (written && m_bProgressOnlyInMemory) {
        gx::gxLog("The progress kept since the failed write is now saved in %s", m_sSavePath.c_str());
    }
    m_bProgressOnlyInMemory = !written;
    return written;
}

bool KZUserInfo::SaveAtEnd()
{
    if (!m_bProgressOnlyInMemory || m_bSavingOff) {
        return true;
    }
    m_nWriteHold = 0;
    m_bWritePending = false;
    return writeSaveFile();
}

bool KZUserInfo::looksLikeSave() const
{
    return m_pSaveDict && (m_pSaveDict->objectForKey("Coin") || m_pSaveDict->objectForKey("Arsenal"));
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
    if (target != m_sSavePath && !looksLikeSave()) {
        // A link to some other file of the player's (or of the system's): it
        // is no save of this game's to move aside or replace.
        gx::gxLog(
            "[[[ERROR]]]The save file %s is a link to %s, which is not a save (%s): it is left untouched and this "
            "game is not saved",
            m_sSavePath.c_str(), target.c_str(), what.c_str());
        m_bSavingOff = true;
        SaveNotices::Show(SaveNotices::kNotSaved, m_sSavePath);
        MakeNewUserData();
        return;
    }
    std::string keptAs;
    std::string failure;
    if (KeepDamagedFile(target, GetCurrentSeconds(), keptAs, failure)) {
        gx::gxLog("[[[ERROR]]]The save file %s is damaged (%s): a new save replaces it, the old file is kept as %s",
                  m_sSavePath.c_str(), what.c_str(), keptAs.c_str());
        SaveNotices::Show(SaveNotices::kSetAside, keptAs);
    } else {
        // Without a copy the old file stays where it is, and nothing of
        // this run may overwrite it.
        gx::gxLog(
            "[[[ERROR]]]The save file %s is damaged (%s) and cannot be kept aside (%s): it is left untouched "
            "and this game is not saved",
            m_sSavePath.c_str(), what.c_str(), failure.c_str());
        m_bSavingOff = true;
        SaveNotices::Show(SaveNotices::kNotSaved, m_sSavePath);
    }
    MakeNewUserData();
}
