#include "game/skills/SpecialForce.h"

namespace {

template <class F>
constexpr SpecialForce::SkillCell AsRoutine(F routine)
{
    return SpecialForce::SkillCell(routine);
}

}  // namespace

// Rows: set-up, frame, skill start or guard, collision, object finished,
// special steps 1 to 3, special hit, release. Columns: the characters.
constexpr SpecialForce::SkillCell SpecialForce::kSkillTable[kRows][kCharacters] = {
    {
        AsRoutine(&SpecialForce::InitSkillChar0),
        AsRoutine(&SpecialForce::InitSkillChar1),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillChar6),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
    },
    {
        AsRoutine(&SpecialForce::UpdateSkillChar0),
        AsRoutine(&SpecialForce::UpdateSkillChar1),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillChar6),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
    },
    {
        AsRoutine(&SpecialForce::ExecuteSkillChar0),
        AsRoutine(&SpecialForce::ExecuteSkillChar1),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillChar6),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
    },
    {
        AsRoutine(&SpecialForce::SkillCollisionChar0),
        AsRoutine(&SpecialForce::SkillCollisionChar1),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionChar6),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
    },
    {
        AsRoutine(&SpecialForce::FinishSkillObjectChar0),
        AsRoutine(&SpecialForce::FinishSkillObjectChar1),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectChar6),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
    },
    {
        AsRoutine(&SpecialForce::SpecialStep1Char0),
        AsRoutine(&SpecialForce::SpecialStep1Char1),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Char6),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
    },
    {
        AsRoutine(&SpecialForce::SpecialStep2Char0),
        AsRoutine(&SpecialForce::SpecialStep2Char1),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Char6),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
    },
    {
        AsRoutine(&SpecialForce::SpecialStep3Char0),
        AsRoutine(&SpecialForce::SpecialStep3Char1),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Char6),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
    },
    {
        AsRoutine(&SpecialForce::SpecialHitChar0),
        AsRoutine(&SpecialForce::SpecialHitChar1),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitChar6),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
    },
    {
        AsRoutine(&SpecialForce::ReleaseSkillChar0),
        AsRoutine(&SpecialForce::ReleaseSkillChar1),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillChar6),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
    },
};

namespace {

// Each row holds routines of its own signature only: a routine put into the
// wrong row stops the build here rather than calling through a wrong type.
constexpr bool RowsHoldTheirSignatures()
{
    for (int c = 0; c < SpecialForce::kCharacters; ++c) {
        const SpecialForce::SkillCell(&table)[SpecialForce::kRows][SpecialForce::kCharacters] =
            SpecialForce::kSkillTable;
        const bool typed = table[0][c].plain && table[1][c].update && table[2][c].node && table[3][c].collision &&
                           table[4][c].node && table[5][c].plain && table[6][c].plain && table[7][c].plain &&
                           table[8][c].hit && table[9][c].plain;
        if (!typed) {
            return false;
        }
    }
    return true;
}

static_assert(RowsHoldTheirSignatures(), "a skill routine stands in a row of another signature");

}  // namespace
