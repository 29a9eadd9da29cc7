#pragma once

#include "engine/base_nodes/GXNode.h"

namespace gx {
class GXProgressTimer;
class GXSprite;
}  // namespace gx
class KZGameInfo;

// The banner over the court: the opening ready banner (or its survival and
// practice forms) with its stroke bar, the GO that lets play start, the
// warning when a fighter transforms and the sudden-death banner. In a network
// match GO waits until both sides have reached it.
class Ready : public gx::GXNode {
public:
    static Ready* create();
    ~Ready() override;
    bool init() override;

    void Start();
    void multiGo();
    void ShowWarning();
    void ShowSuddenDeath();

    void PlaySound(const char* file);
    void PlaySound(const char* file, float delay);
    void PlayEfSound(gx::GXObject* name);
    void FreeTexture(const char* file);
    void UnvisibleSprite(gx::GXObject* node);

    void ShowReady();
    void HideReady();
    void ReleaseReady();
    void ShowGo();
    void GoFinished();
    void ReleaseWarning();
    void ReleaseSuddenDeath();

    KZGameInfo* gameInfo = nullptr;
    gx::GXProgressTimer* strokeBar = nullptr;
    gx::GXSprite* bannerSprites[2] = {};
    gx::GXSprite* goSprite = nullptr;
    gx::GXSprite* suddenDeathSprite = nullptr;
    gx::GXSprite* warningSprites[2] = {};

private:
    void InitSprites();
    // The banner copies the opening sequence runs: null once they are released.
    bool HasBanner() const { return bannerSprites[0] || bannerSprites[1]; }
};
