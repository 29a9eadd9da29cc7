#pragma once

#include "engine/foundation/GXString.h"

// The save file's number values are stored scrambled, position by position
// against a fixed key, so that a hand edit breaks them. Each function returns
// a new autoreleased string, or null when the text is longer than the key or
// (for the checking decoders) unscrambles to something a save never holds.
gx::GXString* EncodeCoinString(gx::GXString* text);
gx::GXString* DecodeCoinString(gx::GXString* text);
gx::GXString* EncodeExNameString(gx::GXString* text);
gx::GXString* DecodeExNameString(gx::GXString* text);
gx::GXString* EncodeInfoString(gx::GXString* text);
gx::GXString* DecodeInfoString(gx::GXString* text);

// The coin count as stored: digits, the palindromic marker, the digits reversed.
gx::GXString* MakeCoinString(int coins);
// Unscrambles a stored coin text and checks its shape; the count on success.
bool ReadCoinString(gx::GXString* scrambled, int* coins);
