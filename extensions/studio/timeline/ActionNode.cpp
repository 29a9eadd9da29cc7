/*
 * Holds one widget's keyframes in five lists, one per ActionFrame::FrameType, and turns them into
 * engine actions. The readers fill the lists in file order and then look for the widget whose
 * action tag matches under the root. buildAction chains each list's frame actions into a sequence,
 * with durations from index differences times the unit time, and runs the sequences together in
 * one spawn. play wraps that spawn and runs it on the widget, while updateToTime sets the widget
 * straight to the pose at a given time. setUnitTime rebuilds the actions, so it has to come after
 * the frames are read and the widget is bound; play does nothing until a build with a target has
 * happened.
 */
#include "extensions/studio/timeline/ActionNode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/base_nodes/GXNode.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/timeline/ActionFrame.h"
#include "extensions/studio/widgets/Widget.h"
#include "extensions/studio/widgets/WidgetFinder.h"

namespace gx::extension {

namespace {

// An unchecked cast: appendFrame is the only place frames are added, and it adds only
// ActionFrames.
ActionFrame* frameAt(GXArray* pList, unsigned int index)
{
    return static_cast<ActionFrame*>(pList->objectAtIndex(index));
}

// The time between two frames; the indexes come from a file and may lie
// anywhere in the int range, so their difference is taken in 64 bits.
float stepTime(const ActionFrame* pFrom, const ActionFrame* pTo, float fUnitTime)
{
    // Example: indexes 10 and 25 with a unit of 0.1 give 1.5 s; from -2147483648 to 2147483647 the
    // difference is 4294967295 steps, which would wrap in 32 bits.
    return static_cast<float>(int64_t(pTo->getFrameIndex()) - pFrom->getFrameIndex()) * fUnitTime;
}

uint8_t lowByte(int value)
{
    // Keeps the low 8 bits: 256 gives 0, 300 gives 44, -1 gives 255.
    return static_cast<uint8_t>(value & 0xff);
}

}  // namespace

// The five lists match the five FrameType values, so m_iFrameArrayNum must stay equal to that
// count.
ActionNode::ActionNode()
    : m_fUnitTime(0.1f),
      m_iActionTag(0),
      m_pTarget(nullptr),
      m_pActionSpawn(nullptr),
      m_pAction(nullptr),
      m_pFrameArray(GXArray::create()),
      m_iFrameArrayNum(5)
{
    // The outer array is retained here and released in the destructor; it in turn holds the five
    // inner lists.
    m_pFrameArray->retain();
    for (int i = 0; i < m_iFrameArrayNum; ++i) {
        m_pFrameArray->addObject(GXArray::create());
    }
}

ActionNode::~ActionNode()
{
    GX_SAFE_RELEASE(m_pActionSpawn);
    GX_SAFE_RELEASE(m_pAction);
    GX_SAFE_RELEASE(m_pFrameArray);
}

GXArray* ActionNode::getFrameList(int frameType) const
{
    // Any type outside 0 to 4, such as -1 for a frame of no kind, gets null.
    if (frameType < 0 || frameType >= m_iFrameArrayNum) {
        return nullptr;
    }
    return static_cast<GXArray*>(m_pFrameArray->objectAtIndex(frameType));
}

void ActionNode::appendFrame(ActionFrame* pFrame, int frameIndex, int easingType, const std::vector<float>& parameters)
{
    // The list takes hold of the frame, so the autorelease balances the new made by the caller.
    pFrame->autorelease();
    pFrame->setEasingType(easingType);
    pFrame->setEasingParameter(parameters);
    pFrame->setFrameIndex(frameIndex);
    // Frames are appended in reading order and never sorted, so the file's order is taken as time
    // order by buildAction, updateToTime and the first/last index scans.
    getFrameList(pFrame->getFrameType())->addObject(pFrame);
}

void ActionNode::readFromJson(const rapidjson::Value& dic, GXObject* pRoot)
{
    JsonHelper* pHelper = JsonHelper::sharedHelper();
    // The tag must be read before bindToRoot, which looks the widget up by it.
    setActionTag(pHelper->getIntValue(dic, "ActionTag"));
    const int frameCount = pHelper->getArrayCount(dic, "actionframelist");
    // One entry can add up to five frames, one for each kind key it has, and they all share its
    // index, tween type and parameters.
    for (int i = 0; i < frameCount; ++i) {
        const rapidjson::Value& frameDic = pHelper->getSubValueFromArray(dic, "actionframelist", i);
        const int frameIndex = pHelper->getIntValue(frameDic, "frameid");
        const int easingType = pHelper->getIntValue(frameDic, "tweenType");
        std::vector<float> parameters;
        const int parameterCount = pHelper->getArrayCount(frameDic, "tweenParameter");
        for (int j = 0; j < parameterCount; ++j) {
            parameters.push_back(pHelper->getFloatValueFromArray(frameDic, "tweenParameter", j));
        }
        // Only positionx decides whether a move frame is made; positiony is read alongside it.
        if (pHelper->hasMember(frameDic, "positionx")) {
            auto* pFrame = new ActionMoveFrame();
            pFrame->setPosition(
                GXPoint(pHelper->getFloatValue(frameDic, "positionx"), pHelper->getFloatValue(frameDic, "positiony")));
            appendFrame(pFrame, frameIndex, easingType, parameters);
        }
        if (pHelper->hasMember(frameDic, "scalex")) {
            auto* pFrame = new ActionScaleFrame();
            pFrame->setScaleX(pHelper->getFloatValue(frameDic, "scalex"));
            pFrame->setScaleY(pHelper->getFloatValue(frameDic, "scaley"));
            appendFrame(pFrame, frameIndex, easingType, parameters);
        }
        if (pHelper->hasMember(frameDic, "rotation")) {
            auto* pFrame = new ActionRotationFrame();
            pFrame->setRotation(pHelper->getFloatValue(frameDic, "rotation"));
            appendFrame(pFrame, frameIndex, easingType, parameters);
        }
        if (pHelper->hasMember(frameDic, "opacity")) {
            auto* pFrame = new ActionFadeFrame();
            pFrame->setOpacity(pHelper->getIntValue(frameDic, "opacity"));
            appendFrame(pFrame, frameIndex, easingType, parameters);
        }
        if (pHelper->hasMember(frameDic, "colorr")) {
            auto* pFrame = new ActionTintFrame();
            pFrame->setColor(_gxColor3B{lowByte(pHelper->getIntValue(frameDic, "colorr")),
                                        lowByte(pHelper->getIntValue(frameDic, "colorg")),
                                        lowByte(pHelper->getIntValue(frameDic, "colorb"))});
            appendFrame(pFrame, frameIndex, easingType, parameters);
        }
    }
    // Binding comes last because the tag is read inside this method.
    bindToRoot(pRoot);
}

void ActionNode::readFromBinary(BinLoader* pLoader, BinNode* pNode, GXObject* pRoot)
{
    BinNode* pFrameList = nullptr;
    BinNode* pAttributes = pNode->GetChildArray(pLoader);
    // A first pass collects the tag and the frame list node; if the tag appears more than once,
    // the last value wins.
    for (int i = 0; i < pNode->GetChildNum(); ++i) {
        const char* key = pAttributes[i].GetName(pLoader);
        if (std::strcmp(key, "ActionTag") == 0) {
            setActionTag(std::atoi(pAttributes[i].GetValue(pLoader)));
        } else if (std::strcmp(key, "actionframelist") == 0) {
            pFrameList = &pAttributes[i];
        }
    }
    if (pFrameList) {
        // The index, tween type and the x halves carry over from one entry to
        // the next when an entry lacks them.
        int frameIndex = 0;
        int easingType = 0;
        float positionX = 0;
        float scaleX = 0;
        BinNode* pEntries = pFrameList->GetChildArray(pLoader);
        for (int i = 0; i < pFrameList->GetChildNum(); ++i) {
            // Frames are created as soon as their last field is met, using the index, tween type
            // and parameters read so far. Example: an entry ordered positionx, positiony, frameid
            // makes a move frame with the previous entry's index.
            std::vector<float> parameters;
            // A colour component not read yet is -1, 255 as a byte.
            int green = -1;
            int blue = -1;
            BinNode* pFields = pEntries[i].GetChildArray(pLoader);
            for (int j = 0; j < pEntries[i].GetChildNum(); ++j) {
                BinNode& field = pFields[j];
                const char* key = field.GetName(pLoader);
                const char* value = field.GetValue(pLoader);
                if (std::strcmp(key, "frameid") == 0) {
                    frameIndex = std::atoi(value);
                } else if (std::strcmp(key, "tweenType") == 0) {
                    easingType = std::atoi(value);
                } else if (std::strcmp(key, "tweenParameter") == 0) {
                    BinNode* pValues = field.GetChildArray(pLoader);
                    for (int k = 0; k < field.GetChildNum(); ++k) {
                        parameters.push_back(static_cast<float>(std::atof(pValues[k].GetValue(pLoader))));
                    }
                } else if (std::strcmp(key, "positionx") == 0) {
                    positionX = static_cast<float>(std::atof(value));
                } else if (std::strcmp(key, "positiony") == 0) {
                    auto* pFrame = new ActionMoveFrame();
                    pFrame->setPosition(GXPoint(positionX, static_cast<float>(std::atof(value))));
                    appendFrame(pFrame, frameIndex, easingType, parameters);
                } else if (std::strcmp(key, "scalex") == 0) {
                    scaleX = static_cast<float>(std::atof(value));
                } else if (std::strcmp(key, "scaley") == 0) {
                    auto* pFrame = new ActionScaleFrame();
                    pFrame->setScaleX(scaleX);
                    pFrame->setScaleY(static_cast<float>(std::atof(value)));
                    appendFrame(pFrame, frameIndex, easingType, parameters);
                } else if (std::strcmp(key, "rotation") == 0) {
                    auto* pFrame = new ActionRotationFrame();
                    pFrame->setRotation(static_cast<float>(std::atof(value)));
                    appendFrame(pFrame, frameIndex, easingType, parameters);
                } else if (std::strcmp(key, "opacity") == 0) {
                    auto* pFrame = new ActionFadeFrame();
                    pFrame->setOpacity(std::atoi(value));
                    appendFrame(pFrame, frameIndex, easingType, parameters);
                } else if (std::strcmp(key, "colorb") == 0) {
                    blue = std::atoi(value);
                } else if (std::strcmp(key, "colorg") == 0) {
                    green = std::atoi(value);
                } else if (std::strcmp(key, "colorr") == 0) {
                    auto* pFrame = new ActionTintFrame();
                    pFrame->setColor(_gxColor3B{lowByte(std::atoi(value)), lowByte(green), lowByte(blue)});
                    appendFrame(pFrame, frameIndex, easingType, parameters);
                }
            }
        }
    }
    bindToRoot(pRoot);
}

void ActionNode::bindToRoot(GXObject* pRoot)
{
    // If the root is not a Widget, the target is left as it was, which is null for a new node.
    auto* pRootWidget = dynamic_cast<ui::Widget*>(pRoot);
    if (!pRootWidget) {
        return;
    }
    // If no widget has the tag, the target is also left unchanged.
    if (ui::Widget* pWidget = ui::WidgetFinder::findByActionTag(pRootWidget, m_iActionTag)) {
        setTarget(pWidget);
    }
}

void ActionNode::setUnitTime(float fTime)
{
    m_fUnitTime = fTime;
    // The actions are rebuilt on every call; without a target the rebuild returns at once and
    // keeps the old actions.
    buildAction();
}

int ActionNode::getFirstFrameIndex()
{
    // Only each list's first entry is checked, which relies on reading order. found makes an empty
    // node report 0 instead of 99999.
    int frameIndex = 99999;
    bool found = false;
    for (int n = 0; n < m_iFrameArrayNum; ++n) {
        GXArray* pList = getFrameList(n);
        if (pList->count() > 0) {
            found = true;
            frameIndex = std::min(frameIndex, frameAt(pList, 0)->getFrameIndex());
        }
    }
    return found ? frameIndex : 0;
}

int ActionNode::getLastFrameIndex()
{
    // Each list's last entry is used in the same way; found makes an empty node report 0 instead
    // of -1.
    int frameIndex = -1;
    bool found = false;
    for (int n = 0; n < m_iFrameArrayNum; ++n) {
        GXArray* pList = getFrameList(n);
        if (pList->count() > 0) {
            found = true;
            frameIndex = std::max(frameIndex, frameAt(pList, pList->count() - 1)->getFrameIndex());
        }
    }
    return found ? frameIndex : 0;
}

GXSpawn* ActionNode::buildAction()
{
    // Without a target, nothing is built and the previous spawn and sequence stay.
    if (!m_pTarget) {
        return nullptr;
    }
    // Example: move frames at 0, 10 and 30 with a unit of 0.1 give getAction(0), then 1.0 s from
    // frame 0, then 2.0 s from frame 10. The first step snaps the widget to the first value.
    GXArray* pGroup = GXArray::create();
    for (int n = 0; n < m_iFrameArrayNum; ++n) {
        GXArray* pList = getFrameList(n);
        if (pList->count() == 0) {
            continue;
        }
        GXArray* pSteps = GXArray::create();
        for (unsigned int k = 0; k < pList->count(); ++k) {
            ActionFrame* pFrame = frameAt(pList, k);
            GXActionInterval* pStep =
                k == 0 ? pFrame->getAction(0)
                       : pFrame->getAction(stepTime(frameAt(pList, k - 1), pFrame, m_fUnitTime), frameAt(pList, k - 1));
            // Frames of no kind give null and are left out of the chain.
            if (pStep) {
                pSteps->addObject(pStep);
            }
        }
        if (GXSequence* pSequence = GXSequence::create(pSteps)) {
            pGroup->addObject(pSequence);
        }
    }
    // The old spawn and the sequence wrapping it are both dropped, so play has to be called again
    // after a rebuild.
    GX_SAFE_RELEASE_NULL(m_pActionSpawn);
    GX_SAFE_RELEASE_NULL(m_pAction);
    // The spawn lasts as long as its longest sequence.
    m_pActionSpawn = GXSpawn::create(pGroup);
    GX_SAFE_RETAIN(m_pActionSpawn);
    return m_pActionSpawn;
}

void ActionNode::play()
{
    // Needs a built spawn and a target, so a node whose widget was never found cannot play.
    if (!m_pTarget || !m_pActionSpawn) {
        return;
    }
    GX_SAFE_RELEASE_NULL(m_pAction);
    // The null ends the variadic list; each play makes a new sequence around the same spawn.
    m_pAction = GXSequence::create(m_pActionSpawn, nullptr);
    m_pAction->retain();
    runOnTarget();
}

void ActionNode::runOnTarget()
{
    GXNode* pNode = getTargetNode();
    if (pNode && m_pAction) {
        pNode->runAction(m_pAction);
    }
}

void ActionNode::stop()
{
    GXNode* pNode = getTargetNode();
    // Only the sequence from the last play is stopped.
    if (pNode && m_pAction) {
        pNode->stopAction(m_pAction);
    }
}

bool ActionNode::isDone()
{
    // Before any play, or after a rebuild cleared the sequence, the node counts as done.
    return m_pAction ? m_pAction->isDone() : true;
}

GXNode* ActionNode::getTargetNode()
{
    // A target that is not a GXNode gives null, and then run, stop and easeToFrame do nothing.
    return dynamic_cast<GXNode*>(m_pTarget);
}

bool ActionNode::updateToTime(float fTime)
{
    bool result = false;
    // Each list is handled on its own; a list whose frames all lie before fTime is left untouched.
    for (int n = 0; n < m_iFrameArrayNum; ++n) {
        GXArray* pList = getFrameList(n);
        for (unsigned int k = 0; k < pList->count(); ++k) {
            ActionFrame* pFrame = frameAt(pList, k);
            const float frameTime = static_cast<float>(pFrame->getFrameIndex()) * m_fUnitTime;
            // An exact float comparison: index times unit has to equal fTime exactly; a value just
            // short of it falls to the interpolation branch with a fraction near 1.
            if (frameTime == fTime) {
                easeToFrame(1, 1, nullptr, pFrame);
                result = true;
                break;
            }
            if (frameTime > fTime) {
                // Before a list's first frame, the widget takes that frame's value. result is
                // overwritten by every list that reaches a frame, so the return reflects the last
                // such list.
                if (k == 0) {
                    easeToFrame(1, 1, nullptr, pFrame);
                    result = false;
                } else {
                    ActionFrame* pPrevious = frameAt(pList, k - 1);
                    const float duration = stepTime(pPrevious, pFrame, m_fUnitTime);
                    const float previousTime = static_cast<float>(pPrevious->getFrameIndex()) * m_fUnitTime;
                    // The previous frame is applied in full first, so the transition starts from
                    // its value; this matters for rotation, whose action from a source frame turns
                    // by a difference.
                    easeToFrame(duration, 1, nullptr, pPrevious);
                    // Example: frames at 10 and 20, a unit of 0.1 and fTime 1.5 give a duration of
                    // 1.0 and a fraction of (1.5 - 1.0) / 1.0 = 0.5.
                    easeToFrame(duration, (fTime - previousTime) / duration, pPrevious, pFrame);
                    result = true;
                }
                break;
            }
        }
    }
    return result;
}

void ActionNode::easeToFrame(float fDuration, float fFraction, ActionFrame* pSrcFrame, ActionFrame* pDestFrame)
{
    // Called with a null source, this is the frame's plain action; a duration of 1 with fraction 1
    // just sets the final value.
    GXActionInterval* pAction = pDestFrame->getAction(fDuration, pSrcFrame);
    GXNode* pNode = getTargetNode();
    if (pAction && pNode) {
        // startWithTarget takes the start values from the node's current state, and update then
        // applies the fraction once, without scheduling.
        pAction->startWithTarget(pNode);
        pAction->update(fFraction);
    }
}

}  // namespace gx::extension
