/*
 * Builds kSkillTable, the constant dispatch table with one row per stage of a skill or special and
 * one column per character, and checks it while compiling. The initializer gives 10 rows of 16
 * cells. Columns 2, 4, 5, 9, 11 and 14 point every row at the placeholder routines, and the other
 * columns at that character's own routines. Each cell is a SkillCell that AsRoutine builds from a
 * member-function pointer. RowsHoldTheirSignatures then reads, for each row, the one SkillCell
 * field that matches that row's signature. A row added to the table goes unchecked until it gets
 * its own clause there.
 */
#include "game/skills/SpecialForce.h"

namespace {

// F is deduced from the routine's pointer type, so this one template serves every row. The
// SkillCell constructor chosen for that pointer type decides which field of the cell gets filled.
template <class F>
constexpr SpecialForce::SkillCell AsRoutine(F routine)
{
    // Because it is constexpr, the whole table can be constant-initialized and then read by the
    // static_assert below without any run-time step.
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
        AsRoutine(&SpecialForce::InitSkillChar3),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillChar6),
        AsRoutine(&SpecialForce::InitSkillChar7),
        AsRoutine(&SpecialForce::InitSkillChar8),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillChar10),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillChar12),
        AsRoutine(&SpecialForce::InitSkillChar13),
        AsRoutine(&SpecialForce::InitSkillPlaceholder),
        AsRoutine(&SpecialForce::InitSkillChar15),
    },
    {
        AsRoutine(&SpecialForce::UpdateSkillChar0),
        AsRoutine(&SpecialForce::UpdateSkillChar1),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillChar3),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillChar6),
        AsRoutine(&SpecialForce::UpdateSkillChar7),
        AsRoutine(&SpecialForce::UpdateSkillChar8),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillChar10),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillChar12),
        AsRoutine(&SpecialForce::UpdateSkillChar13),
        AsRoutine(&SpecialForce::UpdateSkillPlaceholder),
        AsRoutine(&SpecialForce::UpdateSkillChar15),
    },
    {
        AsRoutine(&SpecialForce::ExecuteSkillChar0),
        AsRoutine(&SpecialForce::ExecuteSkillChar1),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillChar3),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillChar6),
        AsRoutine(&SpecialForce::ExecuteSkillChar7),
        AsRoutine(&SpecialForce::ExecuteSkillChar8),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillChar10),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillChar12),
        AsRoutine(&SpecialForce::ExecuteSkillChar13),
        AsRoutine(&SpecialForce::ExecuteSkillPlaceholder),
        AsRoutine(&SpecialForce::ExecuteSkillChar15),
    },
    {
        AsRoutine(&SpecialForce::SkillCollisionChar0),
        AsRoutine(&SpecialForce::SkillCollisionChar1),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionChar3),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionChar6),
        AsRoutine(&SpecialForce::SkillCollisionChar7),
        AsRoutine(&SpecialForce::SkillCollisionChar8),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionChar10),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionChar12),
        AsRoutine(&SpecialForce::SkillCollisionChar13),
        AsRoutine(&SpecialForce::SkillCollisionPlaceholder),
        AsRoutine(&SpecialForce::SkillCollisionChar15),
    },
    {
        AsRoutine(&SpecialForce::FinishSkillObjectChar0),
        AsRoutine(&SpecialForce::FinishSkillObjectChar1),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectChar3),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectChar6),
        AsRoutine(&SpecialForce::FinishSkillObjectChar7),
        AsRoutine(&SpecialForce::FinishSkillObjectChar8),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectChar10),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectChar12),
        AsRoutine(&SpecialForce::FinishSkillObjectChar13),
        AsRoutine(&SpecialForce::FinishSkillObjectPlaceholder),
        AsRoutine(&SpecialForce::FinishSkillObjectChar15),
    },
    {
        AsRoutine(&SpecialForce::SpecialStep1Char0),
        AsRoutine(&SpecialForce::SpecialStep1Char1),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Char3),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Char6),
        AsRoutine(&SpecialForce::SpecialStep1Char7),
        AsRoutine(&SpecialForce::SpecialStep1Char8),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Char10),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Char12),
        AsRoutine(&SpecialForce::SpecialStep1Char13),
        AsRoutine(&SpecialForce::SpecialStep1Placeholder),
        AsRoutine(&SpecialForce::SpecialStep1Char15),
    },
    {
        AsRoutine(&SpecialForce::SpecialStep2Char0),
        AsRoutine(&SpecialForce::SpecialStep2Char1),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Char3),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Char6),
        AsRoutine(&SpecialForce::SpecialStep2Char7),
        AsRoutine(&SpecialForce::SpecialStep2Char8),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Char10),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Char12),
        AsRoutine(&SpecialForce::SpecialStep2Char13),
        AsRoutine(&SpecialForce::SpecialStep2Placeholder),
        AsRoutine(&SpecialForce::SpecialStep2Char15),
    },
    {
        AsRoutine(&SpecialForce::SpecialStep3Char0),
        AsRoutine(&SpecialForce::SpecialStep3Char1),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Char3),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Char6),
        AsRoutine(&SpecialForce::SpecialStep3Char7),
        AsRoutine(&SpecialForce::SpecialStep3Char8),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Char10),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Char12),
        AsRoutine(&SpecialForce::SpecialStep3Char13),
        AsRoutine(&SpecialForce::SpecialStep3Placeholder),
        AsRoutine(&SpecialForce::SpecialStep3Char15),
    },
    {
        AsRoutine(&SpecialForce::SpecialHitChar0),
        AsRoutine(&SpecialForce::SpecialHitChar1),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitChar3),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitChar6),
        AsRoutine(&SpecialForce::SpecialHitChar7),
        AsRoutine(&SpecialForce::SpecialHitChar8),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitChar10),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitChar12),
        AsRoutine(&SpecialForce::SpecialHitChar13),
        AsRoutine(&SpecialForce::SpecialHitPlaceholder),
        AsRoutine(&SpecialForce::SpecialHitChar15),
    },
    {
        AsRoutine(&SpecialForce::ReleaseSkillChar0),
        AsRoutine(&SpecialForce::ReleaseSkillChar1),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillChar3),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillChar6),
        AsRoutine(&SpecialForce::ReleaseSkillChar7),
        AsRoutine(&SpecialForce::ReleaseSkillChar8),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillChar10),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillChar12),
        AsRoutine(&SpecialForce::ReleaseSkillChar13),
        AsRoutine(&SpecialForce::ReleaseSkillPlaceholder),
        AsRoutine(&SpecialForce::ReleaseSkillChar15),
    },
};

namespace {

// Each row holds routines of its own signature only: a routine put into the
// wrong row stops the build here rather than calling through a wrong type.
constexpr bool RowsHoldTheirSignatures()
{
    // Walks every character column up to kCharacters, so a column added to the table is checked
    // with no change here.
    for (int c = 0; c < SpecialForce::kCharacters; ++c) {
        // Binds a reference to the whole array rather than copying it; table is only a shorter
        // name for kSkillTable within the checks.
        const SpecialForce::SkillCell(&table)[SpecialForce::kRows][SpecialForce::kCharacters] =
            SpecialForce::kSkillTable;
        // Maps each row to a field, matching the placeholder signatures. Rows 0, 5, 6, 7 and 9
        // take no arguments (plain), row 1 takes a float (update), and rows 2 and 4 take a GXNode*
        // (node). Row 3 takes a GXNode* and a bool (collision), and row 8 takes a bool (hit). A
        // cell passes only if that field holds a non-null pointer.
        const bool typed = table[0][c].plain && table[1][c].update && table[2][c].node && table[3][c].collision &&
                           table[4][c].node && table[5][c].plain && table[6][c].plain && table[7][c].plain &&
                           table[8][c].hit && table[9][c].plain;
        // The first column that fails ends the check with false.
        if (!typed) {
            return false;
        }
    }
    // Reached only when every row of every column has passed.
    return true;
}

// static_assert needs a constant expression, which is why kSkillTable and AsRoutine are constexpr.
// A false result stops compilation with this message, before any routine can be dispatched.
static_assert(RowsHoldTheirSignatures(), "a skill routine stands in a row of another signature");

}  // namespace
