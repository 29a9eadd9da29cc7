#pragma once

#include <cstddef>
#include <string>

namespace gx {

// The most bytes of a value that a one-line message quotes.
constexpr std::size_t kShownTextLength = 200;

// A value from a command line or a file as a one-line message quotes it: its
// first kShownTextLength bytes, never cutting a character in two, then "..."
// when there was more; control characters show as "?". A command-line value
// may hold 128 KB, and the message that refuses it stays one line; a path as
// long as real ones are is quoted whole.
std::string gxShownText(const std::string& text);

}  // namespace gx
