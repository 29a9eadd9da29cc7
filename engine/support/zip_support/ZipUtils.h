#pragma once

namespace gx {

// Inflating zlib and gzip data in memory and reading gzip and GXZ files.
// Every buffer handed out is allocated with malloc and grown with realloc:
// the receiver frees it with free().
class ZipUtils {
public:
    // Inflates a zlib or gzip stream (the header is detected). Returns the
    // inflated length, or 0 with *out null after a log line on failure.
    static int gxInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);
    static int gxInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int outLengthHint);

    // Reads a whole gzip file. Returns its inflated length or -1.
    static int gxInflateGZipFile(const char* pszPath, unsigned char** out);

    // Reads a GXZ file: a 16-byte header then a zlib stream. Returns the
    // inflated length or -1.
    static int gxInflateGXZFile(const char* pszPath, unsigned char** out);

    // The same for a GXZ file already in memory.
    static int gxInflateGXZData(const unsigned char* data, unsigned long length, unsigned char** out);
};

}  // namespace gx
