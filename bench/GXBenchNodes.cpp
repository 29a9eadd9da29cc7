#include "bench/GXBenchGroups.h"

#include "bench/support/GXFrameBench.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXSequence.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx::bench {

namespace {

constexpr int kNodes = 10000;
const char* const kEmptyScene = "empty scene";
const char* const kNodesWithActions = "nodes: 10,000 eased move sequences";

// Plain nodes draw nothing: a frame is the scheduler, the action manager
// stepping every node's actions and the walk that rebuilds each moved node's
// transform, on top of the empty frame's clear and finish.
GXScene* nodesWithActions(int count)
{
    GXScene* scene = GXScene::create();
    for (int i = 0; i < count; ++i) {
        GXNode* node = GXNode::create();
        node->setPosition(float(i % 960), float(i % 640));
        // Different lengths, so that the nodes are not all at the same step.
        const float seconds = 0.5f + 0.1f * float(i % 10);
        const GXPoint step(40.0f, 25.0f);
        auto* there = GXEaseInOut::create(GXMoveBy::create(seconds, step), 2.0f);
        auto* back = GXEaseInOut::create(GXMoveBy::create(seconds, GXPoint(-step.x, -step.y)), 2.0f);
        node->runAction(GXRepeatForever::create(GXSequence::create(there, back, nullptr)));
        scene->addChild(node);
    }
    return scene;
}

}  // namespace

std::vector<std::string> gxBenchNodeNames()
{
    return {kEmptyScene, kNodesWithActions};
}

bool gxBenchNodes()
{
    return gxBenchRunScene(kEmptyScene, [] { return GXScene::create(); }) &&
           gxBenchRunScene(kNodesWithActions, [] { return nodesWithActions(kNodes); });
}

}  // namespace gx::bench
