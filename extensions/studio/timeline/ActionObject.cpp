/*
 * Holds one named animation as a list of ActionNodes, one per animated widget. Both readers take
 * the name, loop flag and unit time, then read each node through readNodes. readNodes hands every
 * node the unit time, which builds that node's actions, and sets the total time from the longest
 * node span.
 */
#include "extensions/studio/timeline/ActionObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/timeline/ActionNode.h"

namespace gx::extension {

// Defaults: a unit of 0.1 and no looping.
ActionObject::ActionObject() : m_pActionNodeList(GXArray::create()), m_bLoop(false), m_fUnitTime(0.1f), m_fTotalTime(0)
{
    // Retained for the object's life and released in the destructor.
    m_pActionNodeList->retain();
}

ActionObject::~ActionObject()
{
    m_pActionNodeList->removeAllObjects();
    GX_SAFE_RELEASE(m_pActionNodeList);
}

void ActionObject::setName(const char* pszName)
{
    m_name = pszName ? pszName : "";
}

void ActionObject::setUnitTime(float fTime)
{
    m_fUnitTime = fTime;
    for (unsigned int i = 0; i < m_pActionNodeList->count(); ++i) {
        // Each node rebuilds its actions with the new unit.
        static_cast<ActionNode*>(m_pActionNodeList->objectAtIndex(i))->setUnitTime(m_fUnitTime);
    }
}

template <class ReadNode>
void ActionObject::readNodes(int count, ReadNode readNode)
{
    // Spans are taken in 64 bits: frame indexes come from the file.
    int64_t longestSpan = 0;
    for (int i = 0; i < count; ++i) {
        auto* pNode = new ActionNode();
        pNode->autorelease();
        readNode(pNode, i);
        // Setting the unit time after the node is read is what builds its actions; the setUnitTime
        // called before readNodes found no nodes and only stored the value.
        pNode->setUnitTime(m_fUnitTime);
        m_pActionNodeList->addObject(pNode);
        // Example: a node with frames from 5 to 25 spans 20 steps; at a unit of 0.1 the total time
        // is 2.0. An empty node spans 0.
        longestSpan = std::max(longestSpan, int64_t(pNode->getLastFrameIndex()) - pNode->getFirstFrameIndex());
    }
    // The total uses the unit time at reading; a later setUnitTime does not recompute it.
    m_fTotalTime = static_cast<float>(longestSpan) * m_fUnitTime;
}

void ActionObject::readFromJson(const rapidjson::Value& dic, GXObject* pRoot)
{
    JsonHelper* pHelper = JsonHelper::sharedHelper();
    setName(pHelper->getStringValue(dic, "name"));
    setLoop(pHelper->getBoolValue(dic, "loop"));
    // Set before the nodes are read so they get the file's unit time.
    setUnitTime(pHelper->getFloatValue(dic, "unittime"));
    readNodes(pHelper->getArrayCount(dic, "actionnodelist"), [&](ActionNode* pNode, int i) {
        pNode->readFromJson(pHelper->getSubValueFromArray(dic, "actionnodelist", i), pRoot);
    });
}

void ActionObject::readFromBinary(BinLoader* pLoader, BinNode* pNode, GXObject* pRoot)
{
    BinNode* pNodeList = nullptr;
    BinNode* pAttributes = pNode->GetChildArray(pLoader);
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        const char* key = pAttributes[i].GetName(pLoader);
        const char* value = pAttributes[i].GetValue(pLoader);
        if (std::strcmp(key, "name") == 0) {
            setName(value);
        } else if (std::strcmp(key, "loop") == 0) {
            // Only the value 1 turns looping on.
            setLoop(std::atoi(value) == 1);
        } else if (std::strcmp(key, "unittime") == 0) {
            setUnitTime(static_cast<float>(std::atof(value)));
        } else if (std::strcmp(key, "actionnodelist") == 0) {
            pNodeList = &pAttributes[i];
        }
    }
    // Nodes are read only after every attribute has been seen, so unittime counts wherever it
    // appears. Without a node list, the total time keeps its earlier value.
    if (pNodeList) {
        BinNode* pEntries = pNodeList->GetChildArray(pLoader);
        readNodes(pNodeList->GetChildNum(),
                  [&](ActionNode* pActionNode, int i) { pActionNode->readFromBinary(pLoader, &pEntries[i], pRoot); });
    }
}

}  // namespace gx::extension
