// Reads arbitrary text as a character record (as a save or a peer sends it)
// and as each kind of scrambled save value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "game/shell/KZMonsterInfo.h"
#include "game/shell/KZScrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gx::GXString* text = gx::GXString::create(std::string(reinterpret_cast<const char*>(data), size));
    for (bool recompute : {false, true}) {
        KZMonsterInfo info;
        if (info.SetMonsterInfo(0, text, recompute)) {
            info.GetMonsterInfo();
            info.CalculateStat();
        }
    }
    DecodeExNameString(text);
    DecodeInfoString(text);
    int coins = 0;
    ReadCoinString(text, &coins);
    ReadCoinString(EncodeCoinString(text), &coins);
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
