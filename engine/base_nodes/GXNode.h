#pragma once

#include "engine/GXScheduler.h"
#include "engine/foundation/GXAffineTransform.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"

namespace gx {

class GXCamera;
class GXGridBase;
class GXGLProgram;
class GXActionManager;
class GXAction;
class GXComponent;
class GXComponentContainer;

enum {
    kGXNodeTagInvalid = -1,
};

// The element of the scene graph: a 2D transform, an ordered list of retained
// children drawn in z order, and a running state that follows the node's
// presence in the running scene.
class GXNode : public GXObject {
public:
    GXNode();
    ~GXNode() override;

    static GXNode* create();

    virtual bool init();

    virtual void setZOrder(int nZOrder);
    virtual void storeZOrder(int nZOrder);
    virtual int getZOrder();
    virtual void setVertexZ(float fVertexZ);
    virtual float getVertexZ();

    virtual void setScaleX(float fScaleX);
    virtual float getScaleX();
    virtual void setScaleY(float fScaleY);
    virtual float getScaleY();
    virtual void setScale(float fScale);
    // Requires equal x and y scales.
    virtual float getScale();
    virtual void setScale(float fScaleX, float fScaleY);

    // Set every frame on whatever moves: inline for the overrides that call them.
    virtual void setPosition(const GXPoint& position)
    {
        m_obPosition = position;
        markTransformDirty();
    }
    virtual const GXPoint& getPosition();
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX();
    virtual void setPositionY(float y);
    virtual float getPositionY();

    virtual void setSkewX(float fSkewX);
    virtual float getSkewX();
    virtual void setSkewY(float fSkewY);
    virtual float getSkewY();

    virtual void setAnchorPoint(const GXPoint& anchorPoint);
    virtual const GXPoint& getAnchorPoint();
    virtual const GXPoint& getAnchorPointInPoints();
    virtual void setContentSize(const GXSize& contentSize);
    virtual const GXSize& getContentSize();

    virtual void setVisible(bool visible);
    virtual bool isVisible();

    // Both rotations.
    virtual void setRotation(float fRotation)
    {
        m_fRotationX = m_fRotationY = fRotation;
        markTransformDirty();
    }
    // Requires equal x and y rotations.
    virtual float getRotation();
    virtual void setRotationX(float fRotationX);
    virtual float getRotationX();
    virtual void setRotationY(float fRotationY);
    virtual float getRotationY();

    virtual void setOrderOfArrival(unsigned int uOrderOfArrival);
    virtual unsigned int getOrderOfArrival();
    virtual void setGLServerState(int glServerState);
    virtual int getGLServerState();

    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition();

    virtual void addChild(GXNode* child);
    virtual void addChild(GXNode* child, int zOrder);
    virtual void addChild(GXNode* child, int zOrder, int tag);
    virtual GXNode* getChildByTag(int tag);
    virtual GXArray* getChildren();
    virtual unsigned int getChildrenCount() const;
    virtual void setParent(GXNode* parent);
    virtual GXNode* getParent();
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(GXNode* child);
    virtual void removeChild(GXNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(GXNode* child, int zOrder);
    virtual void sortAllChildren();

    virtual GXGridBase* getGrid();
    virtual void setGrid(GXGridBase* pGrid);
    virtual int getTag() const;
    virtual void setTag(int nTag);
    virtual void* getUserData();
    virtual void setUserData(void* pUserData);
    virtual GXObject* getUserObject();
    virtual void setUserObject(GXObject* pUserObject);
    virtual GXGLProgram* getShaderProgram();
    virtual void setShaderProgram(GXGLProgram* pShaderProgram);
    virtual GXCamera* getCamera();
    virtual bool isRunning();

    virtual void registerScriptHandler(int nHandler);
    virtual void unregisterScriptHandler();

    virtual void onStartRunning();
    virtual void onTransitionInFinished();
    virtual void onStopRunning();
    virtual void onTransitionOutStarted();
    virtual void cleanup();

    // Draws this node alone; a plain node draws nothing.
    virtual void draw();
    // Draws this node and its subtree in z order under the current model-view matrix.
    virtual void drawSubtree();

    virtual GXRect getBoundingBox();

    virtual void setActionManager(GXActionManager* actionManager);
    virtual GXActionManager* getActionManager();
    virtual void setScheduler(GXScheduler* scheduler);
    virtual GXScheduler* getScheduler();

    virtual void updateTransform();
    // Inline, so that a caller whose node does not override it can take the
    // cached transform without a call; the rebuild stays out of line.
    virtual GXAffineTransform getNodeToParentTransform()
    {
        if (m_bTransformDirty) {
            rebuildNodeToParentTransform();
        }
        return m_sTransform;
    }
    virtual GXAffineTransform getParentToNodeTransform();
    virtual GXAffineTransform getNodeToWorldTransform();
    virtual GXAffineTransform getWorldToNodeTransform();

    virtual bool addComponent(GXComponent* pComponent);
    virtual bool removeComponent(const char* pName);
    virtual bool removeComponent(GXComponent* pComponent);
    virtual void removeAllComponents();

    void update(float dt) override;

    // The extra transform is concatenated after the node's own at the next rebuild only.
    void setAdditionalTransform(const GXAffineTransform& additionalTransform);

    GXPoint convertToNodeSpace(const GXPoint& worldPoint);
    GXPoint convertToWorldSpace(const GXPoint& nodePoint);
    GXPoint convertToWorldSpaceAR(const GXPoint& nodePoint);

    // Multiplies this node's matrix into the current model-view matrix.
    void transform();
    // Applies the matrices of every ancestor, the root first, not this node's own.
    void transformAncestors();

    GXAction* runAction(GXAction* action);
    void stopAllActions();
    void stopAction(GXAction* action);
    unsigned int numberOfRunningActions();

    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(GXScheduleSelector selector, float interval, unsigned int repeat, float delay);
    void schedule(GXScheduleSelector selector, float interval);
    void scheduleOnce(GXScheduleSelector selector, float delay);
    void unschedule(GXScheduleSelector selector);
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    void detachChild(GXNode* child, bool doCleanup);

    // The frame every subtree draw shares: nothing when invisible; otherwise
    // the matrix pushed, the grid (when active) grabbing what is drawn, this
    // node's transform, drawSubtreeContent(), and the matrix popped. A node
    // that draws its content in one piece rather than through the children
    // walk (a batch, a render texture) needs its ancestors' transforms again
    // under the grid's own projection.
    void drawSubtreeFrame(bool bGridTransformsAncestors);
    // What the frame holds: the children behind this node, the node, then the
    // children in front, in z order.
    virtual void drawSubtreeContent();

    float m_fRotationX;
    float m_fRotationY;
    float m_fScaleX;
    float m_fScaleY;
    float m_fVertexZ;
    GXPoint m_obPosition;
    float m_fSkewX;
    float m_fSkewY;
    GXPoint m_obAnchorPointInPoints;
    GXPoint m_obAnchorPoint;
    GXSize m_obContentSize;
    GXAffineTransform m_sAdditionalTransform;
    GXAffineTransform m_sTransform;
    GXAffineTransform m_sInverse;
    GXCamera* m_pCamera;
    GXGridBase* m_pGrid;
    int m_nZOrder;
    GXArray* m_pChildren;
    GXNode* m_pParent;
    int m_nTag;
    void* m_pUserData;
    GXObject* m_pUserObject;
    GXGLProgram* m_pShaderProgram;
    int m_eGLServerState;
    unsigned int m_uOrderOfArrival;
    GXScheduler* m_pScheduler;
    GXActionManager* m_pActionManager;
    bool m_bRunning;
    bool m_bTransformDirty;
    bool m_bInverseDirty;
    bool m_bAdditionalTransformDirty;
    bool m_bVisible;
    bool m_bIgnoreAnchorPointForPosition;
    bool m_bReorderChildDirty;
    int m_nScriptHandler;
    int m_nUpdateScriptHandler;
    int m_eScriptType;
    GXComponentContainer* m_pComponentContainer;

private:
    void sendScriptNodeEvent(int nEvent);
    void rebuildNodeToParentTransform();
    void markTransformDirty()
    {
        m_bTransformDirty = true;
        m_bInverseDirty = true;
    }
};

}  // namespace gx
