#pragma once

#include <cstdint>

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/shell/KZKeptNodeMaker.h"
#include "game/shell/KZMonsterInfo.h"

// The next opponent: character (-1 when the run is complete), set level and
// worn part (78 for none).
struct KZMatchChoice {
    int16_t character;
    int16_t setLevel;
    int16_t parts;
};

// Everything that outlives a screen but is not saved: the design size and
// scale, the game mode, both fighters' records, score and clock, the run and
// tournament state, the network game, and the two nodes kept for the whole
// process (the coin counter and the top message banner).
class KZGameInfo : public gx::GXObject {
public:
    static KZGameInfo* sharedInstance();
    static KZGameInfo* create();

    KZGameInfo();
    ~KZGameInfo() override;
    bool init();

    void ResetGameInformation(bool full);
    void ResetScore();
    void ResetSetScore();
    void ResetMatchState();
    void initArcadeInformation();
    // The match clock runs 1.27 times faster than the frame time while play
    // goes on, and never below 0.
    void UpdateRemainTime(float dt);
    // A match's length on its clock.
    static constexpr float kMatchSeconds = 90.0f;
    // The clock the match about to start begins with: kMatchSeconds, or for a
    // network match the length the network process tests set in
    // BRIMVALE_TEST_MATCH_SECONDS (1 to 90; tests/harness/GXTestMatchLength.h),
    // so that two games meet and finish in seconds. Both games read the same
    // value, and the clock each sends the other stays within the usual range.
    float MatchSeconds() const;
    // The length a value of that variable sets: kMatchSeconds for none or a bad one.
    static float ReadTestMatchSeconds(const char* text);
    bool IsMultiReady() const;
    bool IsSoloPractice() const;
    bool isSingleOrMultiUser(int side) const;
    bool isMultiGuest(int flag) const;
    bool IsTryOutChar(int index) const;
    // The kept counter and banner, taken from the screen that showed them
    // (null while no maker has made them).
    gx::GXNode* GetMagicStone();
    void FreeMagicStone();
    gx::GXNode* GetTopMessage();
    void FreeTopMessage();
    // The session, when it exists already, makes the kept nodes it does not
    // have yet with the maker plugged in (KZKeptNodeMaker).
    static void MakeKeptNodes();

    KZMatchChoice NextMatchCharacter();
    short GetNextSet(short character);
    short GetNextParts(short character, short setLevel);
    void DecideNextStageBackgroundIndex();
    void DecideNextStageBallIndex();
    void InitTourInformation();

    static const int kTourSlots = 32;

    // The magic-stone counter, retained.
    gx::GXNode* m_pMagicStone = nullptr;
    // The top message banner, retained.
    gx::GXNode* m_pTopMessage = nullptr;
    gx::GXSize m_obWinSize;
    gx::GXPoint m_obWinCenter;
    gx::GXSprite* m_pMatchShot = nullptr;
    int m_nTutorialCount = 0;
    int m_nScore[2] = {};
    int m_nSetScore[2] = {};
    bool m_bInfoExchanged[2] = {};
    bool m_bReady[2] = {};
    bool m_bRandomCharacter = false;
    KZMonsterInfo m_aMonsterInfo[2];
    KZMonsterInfo m_aTourInfo[kTourSlots];
    int m_nTourValue[kTourSlots] = {};
    bool m_bTourAlive[kTourSlots] = {};
    int m_nTourFirst[8] = {};
    int m_nTourSecond[8] = {};
    int m_nTourMySlot = 0;
    int m_nTourState = 0;
    int m_nMatchCount = 0;
    bool m_bCharUsed[KZMonStd::kCharacterCount] = {};
    bool m_bNetJoined = false;
    int m_nGameMode = 0;
    int m_nSubMode = -1;
    int m_nControlType = 1;
    int m_nSlideType = 0;
    int m_nBackground = 0;
    int m_nBallIndex = 0;
    // Drawn once a network game (and again on a tie) by the handshake that
    // first needs it: the sides elected from it hold for the whole game,
    // whenever a copy of a handshake arrives. kNoHandshakeNumber until drawn.
    static constexpr int kNoHandshakeNumber = -1;
    int m_nHandshakeNumber = kNoHandshakeNumber;
    float m_fRemainTime = 90.0f;
    bool m_bSkillTime = false;
    bool m_bMenuEntered = false;
    bool m_bPlaying = false;
    bool m_bGoShown = false;
    bool m_bRallyOver = false;
    bool m_bStageBonus = false;
    int m_nMission = 0;
    bool m_bTryOut = false;
    int m_nTryOutChar = 0;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    int m_nBestScore = 0;
    float m_fTotalScore = 0.0f;
    float m_fTotalLost = 0.0f;
    int m_nContinueCount = 0;
    int m_nPosition = 0;
    // A handshake has elected the sides of this network game: a running match
    // keeps them until it is over.
    bool m_bSidesElected = false;
    int m_nNetworkGame = 0;
    int m_nVersionError = 0;
    float m_fPeerVersion = 0.0f;
    int m_nConnectionState = 4;
    // The network game has ended under this side (it left, or the peer did):
    // whatever still waits for the peer gives up. A new network game clears it.
    bool m_bNetworkGameLeft = false;
    // The thumbnail of the last gameplay recording.
    gx::GXNode* m_pRecordingThumbnail = nullptr;
    // The peer swiped on its side of a network match.
    bool m_bRemoteSwipe = false;
    // An offer is waiting to be shown by the main menu.
    bool m_bOfferPending = false;
    // The computer plays both sides (brimvale --autoplay).
    bool m_bAutoplay = false;

private:
    void makeKeptNodes();
    int16_t weightedCharacter(bool excludeEight);
    KZMatchChoice arenaLevels(int16_t character);
};

// True while the player is a newcomer meeting the tutorial: the tutorial
// state is set and the balance is still the new save's 100 stones.
bool IsTutorialPlay();
