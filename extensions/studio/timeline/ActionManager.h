#pragma once

#include <rapidjson/document.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXObject.h"

namespace gx::extension {

class BinLoader;
struct BinNode;

// The animations of every layout file read, by the file's name without its
// folder. Screens purge it when they stop running, which frees everything
// it holds.
class ActionManager : public GXObject {
public:
    static ActionManager* sharedManager();
    // Destroys the manager, whoever else holds it; the next sharedManager
    // starts empty.
    static void purgeSharedManager();

    // Reads the "animation" value of a layout file, binding its nodes to the
    // widgets of root, and keeps it under the file's name.
    void loadActionsFromJson(const char* pszFileName, const rapidjson::Value& dic, GXObject* pRoot);
    void loadActionsFromBinary(const char* pszFileName, GXObject* pRoot, BinLoader* pLoader, BinNode* pNode);

    // The ActionObjects kept for a layout file, or null.
    GXArray* getActionList(const char* pszFileName) const;

private:
    ActionManager();
    ~ActionManager() override;

    void storeActionList(const char* pszFileName, GXArray* pActionList);

    GXDictionary* m_pActionDic;
};

}  // namespace gx::extension
