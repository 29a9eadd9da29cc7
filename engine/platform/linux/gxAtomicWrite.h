#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <cstddef>
#include <string>

namespace gx {

// Replaces the file at path with the given bytes, all or nothing: the bytes go
// to a temporary file beside it, which is flushed to disk and then renamed
// over the target. On any failure the target keeps its old contents, the
// temporary file is removed, the reason is logged and the result is false.
// A path that is a symbolic link stays one: the file it points to is replaced,
// from a temporary beside that file.
bool gxWriteFileAtomically(const std::string& path, const void* data, size_t size);

// The same, except that a link at path is not followed: the link itself is
// replaced by the new file, and what it pointed to is left as it was.
bool gxReplaceFileAtomically(const std::string& path, const void* data, size_t size);

// The file a write to path replaces: path itself, or the end of the chain of
// symbolic links it starts (which need not exist yet).
std::string gxWriteTarget(const std::string& path);

// Removes the temporaries that writes to path left behind when they were
// killed before their rename: this process's own and those of processes that
// are gone. A live writer's temporary, another game's on the same folder, is
// left alone.
void gxRemoveStaleTemporaries(const std::string& path);

}  // namespace gx
