#pragma once

namespace gx {

// Decodes base64 text (standard alphabet) into a caller's buffer of at least
// three quarters of inLength bytes, a fraction counting as a whole byte.
// Bytes outside the alphabet are skipped, "=" ends the text, and a partial
// group at the end of the input is dropped. Returns the number of errors
// (0 or 1: a single pending character before "=").
int base64DecodeToBuffer(const unsigned char* in, unsigned int inLength, unsigned char* out, unsigned int* outLength);

// Decodes into a new buffer (array new, freed by the caller with array delete)
// and returns the decoded length. On error *out is null and the result 0.
unsigned int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace gx
