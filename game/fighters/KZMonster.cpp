#include "game/fighters/KZMonster.h"

const char* const KZMonster::kActionNames[kActionCount] = {
    "Run",         "Stop",  "RunBack",  "BackStop",  "Jump",   "Landing", "SpikeReady", "SpikeReadyCancel",
    "Spike",       "PowerSpike", "Idle", "Slide",   "Damage", "Stune",   "Win",        "Lose",
    "DownReady",   "Down",  "Transform", "Attack",   "Skill",  "SlideBack", "NewSkill1", "NewSkill2"};

KZMonster* KZMonster::create(b2World* world, short side, short character, bool position)
{
    auto* monster = new KZMonster(world, side, character, position);
    if (!monster->init()) {
        delete monster;
        return nullptr;
    }
    monster->autorelease();
    return monster;
}

KZMonster::KZMonster(b2World* world, short side, short character, bool position)
    : side(side), character(character), positionFlag(position), world(world)
{
}

KZMonster::~KZMonster() = default;

bool KZMonster::init()
{
    return gx::GXNode::init();
}

void KZMonster::ResetMonster() {}
void KZMonster::SetMonsterStat() {}
float KZMonster::GetStandardScale() { return 1.0f; }
gx::GXString* KZMonster::GetCharFileName() { return nullptr; }
bool KZMonster::IsFloatingChar() { return false; }
bool KZMonster::IsBigChar() { return false; }
bool KZMonster::IsLongHairChar() { return false; }
bool KZMonster::IsArenaCharacter() { return false; }
bool KZMonster::IsInMyArea(float) { return false; }
gx::GXPoint KZMonster::GetHeadSkinPos() { return gx::GXPoint(); }
gx::GXPoint KZMonster::GetHandSkinPos() { return gx::GXPoint(); }
void KZMonster::UpdateMyMark(float, float) {}
void KZMonster::HideMyMark(bool) {}
void KZMonster::InitEffects() {}
bool KZMonster::InitBody() { return false; }
void KZMonster::InitMyMark() {}
void KZMonster::InitDot() {}
b2Body* KZMonster::initDummyPhysics(gx::GXSprite*, float) { return nullptr; }
b2Body* KZMonster::MakeSensorBody(const b2Vec2*, int) { return nullptr; }
void KZMonster::InitSpecialTraits() {}
void KZMonster::InitSlideEffect() {}
bool KZMonster::InitArmature() { return false; }
int KZMonster::GetDisplayIndex(gx::extension::GXBone*, const char*) { return -1; }
void KZMonster::GetNewSkin(const char*, char*, int) {}
void KZMonster::EquipPartsItem(int, char, int, int) {}
bool KZMonster::EquipPartsItemSetting(const char*, const char*) { return false; }
void KZMonster::RemoveUnusedSkins() {}
void KZMonster::PlayAnimation(int, int) {}
void KZMonster::SetEffectVisible(gx::GXSprite*, bool) {}
void KZMonster::ClearEffectForGround() {}
void KZMonster::UnvisibleSprite(gx::GXObject*) {}
void KZMonster::AttackCancle() {}
void KZMonster::FinishActionComplete() {}
int KZMonster::FindAction(const char*) { return -1; }
void KZMonster::OnMovementEvent(gx::extension::GXArmature*, gx::extension::MovementEventType, const char*) {}
void KZMonster::OnFrameEvent(gx::extension::GXBone*, const char*, int, int) {}
void KZMonster::OnMovementStart(const char*) {}
void KZMonster::OnMovementComplete(const char*) {}
void KZMonster::OnMovementLoop(const char*) {}
void KZMonster::ShowEffectOnPlayLayer(int) {}
void KZMonster::PlaySound(const char*) {}
void KZMonster::PlaySound(const char*, float) {}
void KZMonster::PlayEfSound(gx::GXObject*) {}
void KZMonster::PlayActionSound(int, bool) {}
void KZMonster::PlayVoice(int) {}
