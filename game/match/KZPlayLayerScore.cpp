#include "game/match/KZPlayLayer.h"

// The clock and the points. For now the clock stands and no point is given.

void KZPlayLayer::UpdateClock(float) {}

void KZPlayLayer::CheckScore(bool) {}

void KZPlayLayer::EndRally() {}

void KZPlayLayer::UpdateScoreLabels() {}

void KZPlayLayer::ScorePracticePoint(bool, KZMonster*) {}

void KZPlayLayer::ShowPracticeScore() {}

void KZPlayLayer::CaptureScreenshot() {}
