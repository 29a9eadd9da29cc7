#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {
class GXFiniteTimeAction;
class GXLabelTTF;
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZMonsterInfo;
class KZUserInfo;

// One entrant of the tournament on its screen: the card with the fighter's
// portrait, the score of its match and, on the player's own card, a badge.
// It walks the bracket's lines when it wins, clashes with its opponent in
// the middle of the screen, greys when its entrant is out and slides in and
// out with the pages. The tournament screen sets its scale, facing, slot,
// result, entrant number and opponent directly.
class TourCard : public gx::GXNode {
public:
    static TourCard* create(KZMonsterInfo* info, bool isPlayer);
    TourCard(KZMonsterInfo* info, bool isPlayer);
    ~TourCard() override;
    bool init() override;

    void ResetPos();
    void InitCard();
    void MakeBracketPos(bool initial);
    void SetLoseColor(bool animated);
    void SetNormalColor(bool animated);
    void MoveToFight();
    void FightAction();
    void SetFightPos();
    void MoveBack();
    void ResetLabelFlip();
    void FinishMatch();
    void MoveIn();
    void MoveOut(bool animated);
    // Turns the card to face left: mirrored, its words flipped back.
    void FaceLeft();

    gx::GXLabelTTF* m_pScoreLabel = nullptr;
    KZMonsterInfo* m_pInfo = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    KZUserInfo* m_pUserInfo = nullptr;
    gx::GXSprite* m_pBase = nullptr;
    gx::GXSprite* m_pPortrait = nullptr;
    gx::GXSprite* m_pOutline = nullptr;
    gx::GXSprite* m_pBadge = nullptr;
    gx::GXPoint m_obHome;
    gx::GXPoint m_obPath1;
    gx::GXPoint m_obPath2;
    gx::GXPoint m_obPath3;
    TourCard* m_pOpponent = nullptr;
    float m_fBaseScale = 0.4f;
    bool m_bFaceRight = false;
    bool m_bIsPlayer = false;
    int m_nResult = 0;
    int m_nSlot = 0;
    int m_nEntrant = 0;

private:
    void InitPortrait(float width, float height);
    // The score and the badge read normally whichever way the card is turned.
    void FlipWords(bool flipped);
    bool FightsOnLeft() const;
    // The score back to "-", the words turned for the side the card fights
    // on, and the way there in `duration`.
    gx::GXFiniteTimeAction* StepToFight(float duration, bool eased);
    bool InBracket() const;
    void Tint(bool animated, float duration, int shade, int labelShade);
};
