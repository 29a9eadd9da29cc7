#include "game/online/PlistStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "game/shell/DamagedFile.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

PlistStore::PlistStore(const std::string& path) : m_sPath(path) {}

std::string PlistStore::InWritableArea(const char* name)
{
    return gx::GXFileUtils::sharedFileUtils()->getWritablePath() + name;
}

bool PlistStore::readOnce(gx::GXDictionary*& dict)
{
    dict = nullptr;
    if (m_bRead) {
        return false;
    }
    m_bRead = true;
    struct stat info;
    if (::lstat(m_sPath.c_str(), &info) != 0 && errno == ENOENT) {
        return true;
    }
    std::string unreadable = UnreadableReason(m_sPath);
    if (unreadable.empty()) {
        // Capped as the save is: a file of gigabytes is no board of the
        // game's, and reading it whole would take the memory of the machine.
        unreadable = OversizedReason(m_sPath, KZUserInfo::kMaxSaveBytes);
    }
    if (!unreadable.empty()) {
        // Not damaged: whole, perhaps, behind a permission the player can
        // mend. It is neither moved nor replaced; the run goes on without it.
        gx::gxLog("[[[ERROR]]]%s cannot be opened (%s): it is left untouched and this game plays without it",
                  m_sPath.c_str(), unreadable.c_str());
        m_bWritingOff = true;
        return true;
    }
    dict = gx::GXFileUtils::sharedFileUtils()->createGXDictionaryWithContentsOfFile(m_sPath);
    if (!dict) {
        reject("it is not a property list with a dictionary at its top");
        return true;
    }
    dict->autorelease();
    return true;
}

void PlistStore::reject(const std::string& what)
{
    std::string keptAs;
    std::string failure;
    if (KeepDamagedFile(m_sPath, GetCurrentSeconds(), keptAs, failure)) {
        gx::gxLog("[[[ERROR]]]%s is damaged (%s): it is kept as %s and a new one is started", m_sPath.c_str(),
                  what.c_str(), keptAs.c_str());
        return;
    }
    gx::gxLog(
        "[[[ERROR]]]%s is damaged (%s) and cannot be kept aside (%s): it is left untouched and nothing is "
        "written to it in this run",
        m_sPath.c_str(), what.c_str(), failure.c_str());
    m_bWritingOff = true;
}

std::string PlistStore::write(gx::GXDictionary* dict)
{
    if (m_bWritingOff) {
        return "cannot write " + m_sPath + ": the file there is kept as it is";
    }
    const std::size_t slash = m_sPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "./" : m_sPath.substr(0, slash + 1);
    if (KZUserInfo::IsFolderOfAnotherGame(folder)) {
        // Said once, when the save found the folder taken.
        return "cannot write " + m_sPath + ": another game is using the data folder";
    }
    if (gx::GXFileUtils::sharedFileUtils()->writeToFile(dict, m_sPath)) {
        return std::string();
    }
    const std::string reason = ::access(folder.c_str(), W_OK) != 0 ? std::strerror(errno) : "the write failed";
    const std::string error = "cannot write " + m_sPath + ": " + reason;
    gx::gxLog("[[[ERROR]]]%s", error.c_str());
    return error;
}
