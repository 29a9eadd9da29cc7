#include "game/shell/KZScrambler.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "engine/platform/GXCommon.h"

namespace {

// Key A scrambles the coin and the record texts; key B the statistics and options.
// Every character lies in 33 to 67, so a digit, ";" or "-" plus it stays printable 7-bit text.
const char kKeyA[] =
    "484C@?)#8/6)%!%(/8B$3&*!<&7)0)!.</)B#%;472,!(!A&6';'=.*=$2?<1<:C92@9A8&'(?-?0''4'+-.7(&(>='B!:)<1B'-"
    "*0(=>!5=)<(9=1)7#%7+/4A9/#$6CBB=)9.392.'&A:)),927*0'6=(,B!@.(?'3<8/@B$!+A1;!>'84-'1*4B&'&*(2.?$9B!)("
    "05+-A&<.2+'+%CB@&=0(1':+;*6$,!-57=%4)+,4,:7C=AC$-2((2;";
const char kKeyB[] =
    "<-:)((3(2*A5C?:>#:003#8.:$+=,&$A/*#.8?.0A##+#+).8!>.>3=:B;=,*:/C0%B9!>C.C&<4<.;4@#:>0/C3.;%<:/:#!?.%"
    ",&%$=55819;)?A9+A(32(6=9(#%9/7$3-(8%&933B96&7>;232C943<+;&48944#0C8863)C53$?$@&;.)%$>$3=;!A)(@5&<2>8"
    "%0,0A;214?0&;?!?>61!5439;4<($79:4>><4*B7*20C1/8BC?*41*";

const std::size_t kKeyLength = sizeof(kKeyA) - 1;
static_assert(sizeof(kKeyA) == 255 && sizeof(kKeyB) == 255, "both keys hold 254 characters");

// Seven digits that read the same backwards, so the whole coin text does too.
const char kCoinMarker[] = "4830384";
const std::size_t kCoinMarkerLength = sizeof(kCoinMarker) - 1;

enum class Check { None, Digits, DigitsAfterName };

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Adds (sign 1) or subtracts (sign -1) the key character at each position,
// wrapping at 8 bits. With keepName the text up to its first ";" passes as it
// is, so a record's name stays readable.
gx::GXString* scramble(gx::GXString* text, const char* key, int sign, bool keepName, Check check, const char* errorLog)
{
    if (!text) {
        return nullptr;
    }
    const std::string& in = text->m_sString;
    if (in.size() > kKeyLength) {
        if (errorLog) {
            gx::gxLog("%s", errorLog);
        }
        return nullptr;
    }
    std::string out(in.size(), '\0');
    bool inName = keepName;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (inName) {
            out[i] = in[i];
            inName = in[i] != ';';
            continue;
        }
        out[i] = static_cast<char>(static_cast<unsigned char>(in[i]) + sign * static_cast<unsigned char>(key[i]));
        const bool bad = (check == Check::Digits && !isDigit(out[i])) ||
                         (check == Check::DigitsAfterName && !isDigit(out[i]) && out[i] != ';');
        if (bad) {
            return nullptr;
        }
    }
    return gx::GXString::create(out);
}

}  // namespace

gx::GXString* EncodeCoinString(gx::GXString* text)
{
    return scramble(text, kKeyA, 1, false, Check::None, "encode error");
}

gx::GXString* DecodeCoinString(gx::GXString* text)
{
    return scramble(text, kKeyA, -1, false, Check::Digits, nullptr);
}

gx::GXString* EncodeExNameString(gx::GXString* text)
{
    return scramble(text, kKeyA, 1, true, Check::None, "ExName encode error");
}

gx::GXString* DecodeExNameString(gx::GXString* text)
{
    return scramble(text, kKeyA, -1, true, Check::DigitsAfterName, nullptr);
}

gx::GXString* EncodeInfoString(gx::GXString* text)
{
    return scramble(text, kKeyB, 1, false, Check::None, "encode error");
}

gx::GXString* DecodeInfoString(gx::GXString* text)
{
    return scramble(text, kKeyB, -1, false, Check::None, nullptr);
}

gx::GXString* MakeCoinString(int coins)
{
    const std::string digits = std::to_string(coins);
    std::string reversed(digits.rbegin(), digits.rend());
    return EncodeCoinString(gx::GXString::create(digits + kCoinMarker + reversed));
}

bool ReadCoinString(gx::GXString* scrambled, int* coins)
{
    gx::GXString* plain = DecodeCoinString(scrambled);
    if (!plain || plain->m_sString.empty()) {
        return false;
    }
    const std::string& text = plain->m_sString;
    if (!std::equal(text.begin(), text.begin() + text.size() / 2, text.rbegin())) {
        return false;
    }
    if (text.size() < kCoinMarkerLength || (text.size() - kCoinMarkerLength) % 2 != 0) {
        return false;
    }
    // The marker is taken from the middle, so a count that itself contains
    // the marker's digits still reads whole.
    const std::size_t countLength = (text.size() - kCoinMarkerLength) / 2;
    if (text.compare(countLength, kCoinMarkerLength, kCoinMarker) != 0) {
        return false;
    }
    // No stored count has more digits than an int; a longer one is damage.
    const long long count = countLength == 0 ? 0 : std::stoll(text.substr(0, std::min<std::size_t>(countLength, 11)));
    if (countLength > 10 || count > INT_MAX) {
        return false;
    }
    *coins = static_cast<int>(count);
    return true;
}
