#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <cstddef>
#include <string>

namespace gx {

// Replaces the file at path with the given bytes, all or nothing: the bytes go
// to a temporary file beside it, which is flushed to disk and then renamed
// over the target. On any failure the target keeps its old contents, the
// temporary file is removed, the reason is logged and the result is false.
bool gxWriteFileAtomically(const std::string& path, const void* data, size_t size);

}  // namespace gx
