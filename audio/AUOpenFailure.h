#pragma once

#include <string>

namespace gxaudio {

// Why the sound file at the path did not open, just after libsndfile refused
// it, in words true of the file: the library blames the file's existence
// ("possibly a pipe?") for a real file that its MP3 decoder turns down, and
// says nothing plain of an empty file or a folder.
std::string AUOpenFailure(const std::string& path);

}  // namespace gxaudio
