#include "game/online/KZLeaderBoard.h"

namespace IOS_TO_CPP {

KZLeaderBoard* KZLeaderBoard::sharedInstance()
{
    static KZLeaderBoard* s_pSharedLeaderBoard = new KZLeaderBoard();
    return s_pSharedLeaderBoard;
}

}  // namespace IOS_TO_CPP
