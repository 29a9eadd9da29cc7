#include "game/match/KZPlayLayer.h"

#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "game/shell/KZGameInfo.h"

float g_groundHeight = 50;

KZPlayLayer* KZPlayLayer::create()
{
    return gx::gxCreate<KZPlayLayer>([](KZPlayLayer* layer) { return layer->init(); });
}

KZPlayLayer::~KZPlayLayer()
{
    if (KZGameInfo* gameInfo = KZGameInfo::sharedInstance(); gameInfo && gameInfo->m_pPlayLayer == this) {
        gameInfo->m_pPlayLayer = nullptr;
    }
}

bool KZPlayLayer::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    if (!gameInfo) {
        return false;
    }
    gameInfo->ResetGameInformation(false);
    gameInfo->m_pPlayLayer = this;
    return true;
}

void KZPlayLayer::ConnectionPaused(bool)
{
    ++m_nConnectionPauseCount;
    if (!m_bConnectionPaused) {
        m_bConnectionPaused = true;
        PauseResumeChildren(this, false);
    }
}

void KZPlayLayer::ConnectionResumed(bool)
{
    --m_nConnectionPauseCount;
    if (m_nConnectionPauseCount <= 0) {
        m_bConnectionPaused = false;
        PauseResumeChildren(this, true);
    }
}

void KZPlayLayer::ConnectionClosed(bool)
{
    stopAllActions();
    unscheduleUpdate();
    PauseResumeChildren(this, false);
}

void KZPlayLayer::PauseResumeChildren(gx::GXNode* node, bool resume)
{
    if (gx::GXArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            PauseResumeChildren(static_cast<gx::GXNode*>(children->objectAtIndex(i)), resume);
        }
    }
    if (resume) {
        node->resumeSchedulerAndActions();
    } else {
        node->pauseSchedulerAndActions();
    }
}
