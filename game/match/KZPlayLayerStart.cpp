#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXArray.h"
#include "engine/platform/GXCommon.h"
#include "game/match/KZPlayLayer.h"

// The start of a round, the serve, the landing prediction, the pause and
// the end of the match. For now the match waits here: nothing serves the ball.

void KZPlayLayer::initReady()
{
    gx::gxLog("The ready banner is not shown yet");
}

void KZPlayLayer::StartMatch(float) {}

void KZPlayLayer::ServeBall() {}

void KZPlayLayer::ReleaseServeBall() {}

void KZPlayLayer::ResetWorldBodies() {}

void KZPlayLayer::MakeStageTint(int) {}

void KZPlayLayer::AfterStep() {}

void KZPlayLayer::NextDefenceShooter() {}

void KZPlayLayer::PauseButtonPressed(gx::GXObject*) {}

void KZPlayLayer::PauseResumeChildren(gx::GXNode* node, bool resume, bool immediate)
{
    if (gx::GXArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            PauseResumeChildren(static_cast<gx::GXNode*>(children->objectAtIndex(i)), resume, immediate);
        }
    }
    if (resume) {
        node->resumeSchedulerAndActions();
    } else {
        node->pauseSchedulerAndActions();
    }
}

void KZPlayLayer::StartRecord() {}

void KZPlayLayer::PauseRecord() {}

void KZPlayLayer::ResumeRecord() {}

void KZPlayLayer::StopRecord() {}

void PlayLastRecording() {}

void KZPlayLayer::FinishGame() {}

void KZPlayLayer::FinishBall() {}

void KZPlayLayer::ShowFinishLayer() {}

void KZPlayLayer::ArcadeBossEnding() {}

void KZPlayLayer::ArcadeBossStun() {}

void KZPlayLayer::ArcadeBossDown() {}

void KZPlayLayer::ArcadeBossBoom() {}

void KZPlayLayer::LazyResume(bool) {}

void KZPlayLayer::LazyResumeAction() {}
