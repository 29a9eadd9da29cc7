#pragma once

#include <rapidjson/document.h>

#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXObject.h"

namespace gx {
class GXNode;
class GXSequence;
class GXSpawn;
}  // namespace gx

namespace gx::extension {

class ActionFrame;
class BinLoader;
struct BinNode;

// The keyframes of one widget in one animation, by kind (move, scale,
// rotation, tint, fade), and the actions built from them. The widget is found
// by action tag in the tree read with the animation and is not retained: the
// node must not be used once its widget is gone.
class ActionNode : public GXObject {
public:
    ActionNode();
    ~ActionNode() override;

    // Shows the widget as it is at the time: true when a frame list reached
    // a frame at or after it.
    virtual bool updateToTime(float fTime);
    virtual void play();
    virtual void stop();
    virtual void readFromJson(const rapidjson::Value& dic, GXObject* pRoot);
    virtual void readFromBinary(BinLoader* pLoader, BinNode* pNode, GXObject* pRoot);
    // True when nothing is playing.
    virtual bool isDone();
    virtual GXNode* getTargetNode();
    // One sequence per non-empty frame list, all run together; null without
    // a target.
    virtual GXSpawn* buildAction();
    virtual void runOnTarget();
    virtual void bindToRoot(GXObject* pRoot);
    // Starts the destination frame's action of that duration on the widget
    // and sets it to the fraction, outside the action manager.
    virtual void easeToFrame(float fDuration, float fFraction, ActionFrame* pSrcFrame, ActionFrame* pDestFrame);

    void setActionTag(int tag) { m_iActionTag = tag; }
    int getActionTag() const { return m_iActionTag; }
    void setTarget(GXObject* pTarget) { m_pTarget = pTarget; }
    // Stores the time of one frame step and builds the actions again.
    void setUnitTime(float fTime);
    float getUnitTime() const { return m_fUnitTime; }
    // The first and last frame index over all lists; 0 without frames.
    int getFirstFrameIndex();
    int getLastFrameIndex();
    // The frames of one kind (ActionFrame::FrameType), in the order read.
    GXArray* getFrameList(int frameType) const;

private:
    void appendFrame(ActionFrame* pFrame, int frameIndex, int easingType, const std::vector<float>& parameters);

    float m_fUnitTime;
    int m_iActionTag;
    GXObject* m_pTarget;
    GXSpawn* m_pActionSpawn;
    GXSequence* m_pAction;
    GXArray* m_pFrameArray;
    int m_iFrameArrayNum;
};

}  // namespace gx::extension
