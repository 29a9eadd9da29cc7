/*
 * Keeps the ActionObjects read from each layout file in one dictionary, keyed by the file name
 * with its folder stripped. Both loaders, from JSON or from a binary tree, build a new list with
 * one ActionObject per "actionlist" entry, each bound to the widgets under the given root, and
 * hand it to storeActionList. getActionList strips the name the same way, so callers may pass
 * either a full path or a bare name. A single shared instance is created on first use and lives
 * until purgeSharedManager deletes it.
 */
#include "extensions/studio/timeline/ActionManager.h"

#include <cstring>
#include <string>

#include "engine/platform/GXCommon.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/timeline/ActionObject.h"

namespace gx::extension {

namespace {

// The single instance: null before the first sharedManager call and again after each purge.
ActionManager* s_pSharedManager = nullptr;

// The file's name without its folder.
std::string fileKey(const char* pszFileName)
{
    // A null name is treated as the empty name.
    const std::string path = pszFileName ? pszFileName : "";
    // Only '/' separates folders: "ui/menu.json" gives "menu.json", "menu.json" stays whole, and
    // "ui/" gives the empty key.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ActionManager* ActionManager::sharedManager()
{
    if (!s_pSharedManager) {
        s_pSharedManager = new ActionManager();
    }
    return s_pSharedManager;
}

void ActionManager::purgeSharedManager()
{
    delete s_pSharedManager;
    s_pSharedManager = nullptr;
}

ActionManager::ActionManager() : m_pActionDic(GXDictionary::create())
{
    // The retain keeps the dictionary for the manager's whole life; the destructor balances it.
    m_pActionDic->retain();
}

ActionManager::~ActionManager()
{
    m_pActionDic->removeAllObjects();
    GX_SAFE_RELEASE(m_pActionDic);
}

void ActionManager::storeActionList(const char* pszFileName, GXArray* pActionList)
{
    const std::string key = fileKey(pszFileName);
    // Nothing is stored under an empty key, so the list read for such a name cannot be fetched
    // back.
    if (key.empty()) {
        gxLog("ActionManager: no file name to keep the animations of \"%s\" under", pszFileName ? pszFileName : "");
        return;
    }
    // Files of the same base name in different folders share this key.
    m_pActionDic->setObject(pActionList, key);
}

void ActionManager::loadActionsFromJson(const char* pszFileName, const rapidjson::Value& dic, GXObject* pRoot)
{
    JsonHelper* pHelper = JsonHelper::sharedHelper();
    GXArray* pActionList = GXArray::create();
    const int count = pHelper->getArrayCount(dic, "actionlist");
    for (int i = 0; i < count; ++i) {
        auto* pAction = new ActionObject();
        // The list holds the object once it is added, so the autorelease balances the new.
        pAction->autorelease();
        pAction->readFromJson(pHelper->getSubValueFromArray(dic, "actionlist", i), pRoot);
        pActionList->addObject(pAction);
    }
    storeActionList(pszFileName, pActionList);
}

void ActionManager::loadActionsFromBinary(const char* pszFileName, GXObject* pRoot, BinLoader* pLoader, BinNode* pNode)
{
    GXArray* pActionList = GXArray::create();
    BinNode* pChildren = pNode->GetChildArray(pLoader);
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        // Only the first child named "actionlist" is read; the break skips any later one, and a
        // node with none still stores an empty list.
        if (std::strcmp(pChildren[i].GetName(pLoader), "actionlist") != 0) {
            continue;
        }
        BinNode* pObjects = pChildren[i].GetChildArray(pLoader);
        for (int j = 0; j < pChildren[i].GetChildNum(); ++j) {
            auto* pAction = new ActionObject();
            pAction->autorelease();
            pAction->readFromBinary(pLoader, &pObjects[j], pRoot);
            pActionList->addObject(pAction);
        }
        break;
    }
    storeActionList(pszFileName, pActionList);
}

GXArray* ActionManager::getActionList(const char* pszFileName) const
{
    // The same key function as the store, so "a/b.json" finds what was kept for "x/b.json".
    return static_cast<GXArray*>(m_pActionDic->objectForKey(fileKey(pszFileName)));
}

}  // namespace gx::extension
