#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXObject.h"

namespace gx::extension {

class BinLoader;
struct BinNode;

// One named animation of a layout file: a node per animated widget.
class ActionObject : public GXObject {
public:
    ActionObject();
    ~ActionObject() override;

    // A missing name is the empty name.
    void setName(const char* pszName);
    const char* getName() const { return m_name.c_str(); }
    void setLoop(bool bLoop) { m_bLoop = bLoop; }
    bool getLoop() const { return m_bLoop; }
    // Stores the time of one frame step and hands it to every node held.
    void setUnitTime(float fTime);
    float getUnitTime() const { return m_fUnitTime; }
    // The longest node span in frame steps times the unit time.
    float getTotalTime() const { return m_fTotalTime; }
    GXArray* getActionNodeList() const { return m_pActionNodeList; }

    void readFromJson(const rapidjson::Value& dic, GXObject* pRoot);
    void readFromBinary(BinLoader* pLoader, BinNode* pNode, GXObject* pRoot);

private:
    template <class ReadNode>
    void readNodes(int count, ReadNode readNode);

    GXArray* m_pActionNodeList;
    std::string m_name;
    bool m_bLoop;
    float m_fUnitTime;
    float m_fTotalTime;
};

}  // namespace gx::extension
