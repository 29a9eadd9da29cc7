#pragma once

#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXProgressTimer;
class GXScene;
class GXSprite;
}  // namespace gx
class KZGameInfo;
class KZMonsterInfo;
class KZUserInfo;

// The screen between the choice of a match and the match: both fighters'
// portraits slide in under a spinning "VS" sign, each with its name plate
// and stat bars, over the coming stage. Meanwhile what the match will not
// use is unloaded and what it will play is preloaded; in arcade and
// tournament a mission may be drawn. Then it fades into the match by itself,
// so nothing needs to touch it.
class Versus : public gx::GXLayer {
public:
    static gx::GXScene* scene();
    static Versus* create();

    ~Versus() override;
    bool init() override;
    void onTransitionInFinished() override;

    void InitBack();
    void InitPortrait(int side);
    void FillStatBars(int side, KZMonsterInfo* record);
    void UnloadOtherResources();
    void PlayIntro();
    void DrawMission();
    void GoToMatch();
    void PreloadSounds();

    // Every sound the coming match preloads, in the order it asks for them.
    std::vector<const char*> SoundsToPreload() const;
    // The character's own sounds; none for an index outside 0 to 15.
    static const std::vector<const char*>& CharacterSounds(int character);

    KZGameInfo* gameInfo = nullptr;
    KZUserInfo* userInfo = nullptr;
    KZMonsterInfo* leftRecord = nullptr;
    KZMonsterInfo* rightRecord = nullptr;
    gx::GXProgressTimer* statBars[2][6] = {};
    gx::GXSprite* characterSprites[2] = {};
    gx::GXSprite* nameSprites[2] = {};
    gx::GXSprite* statPanels[2] = {};
    gx::GXSprite* lineSprite = nullptr;
    gx::GXSprite* lineBrightSprite = nullptr;
    gx::GXSprite* vsSprite = nullptr;

private:
    // The practice target's portrait stands in for the right record in a
    // solo course; the user's own records are never changed for it.
    char portraitLetter(int side) const;
    int portraitVariant(int side) const;
    bool soloPractice = false;
};
