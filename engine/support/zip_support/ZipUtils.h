#pragma once

namespace gx {

// Inflating zlib and gzip data in memory and reading gzip and GXZ files.
// Every buffer handed out is allocated with malloc and grown with realloc:
// the receiver frees it with free().
class ZipUtils {
public:
    // How many inflated bytes a file can need, judged from its first inflated
    // bytes (all of them when there are fewer than kInflatedHeadLength). A
    // file that inflates past that is refused before it takes more memory.
    using InflatedLengthLimit = unsigned long long (*)(const unsigned char* head, unsigned long headLength);
    static constexpr unsigned long kInflatedHeadLength = 64;

    // Inflates a zlib or gzip stream (the header is detected). Returns the
    // inflated length, or 0 with *out null after a log line on failure.
    static int gxInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);
    static int gxInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int outLengthHint);
    // The same for a stream whose largest sensible size is known: one that
    // inflates past maxLength bytes is refused, with a log line naming what
    // it is, having held no more than that. Memory grows only as inflated
    // bytes arrive, so a length the caller was told and cannot trust costs
    // nothing until the stream delivers it.
    static int gxInflateMemoryWithLimit(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                        unsigned int outLengthHint, unsigned int maxLength, const char* what);

    // Reads a whole gzip file. Returns its inflated length or -1.
    static int gxInflateGZipFile(const char* pszPath, unsigned char** out);
    static int gxInflateGZipFileWithLimit(const char* pszPath, unsigned char** out, InflatedLengthLimit limit);

    // Reads a GXZ file: a 16-byte header then a zlib stream. Returns the
    // inflated length or -1.
    static int gxInflateGXZFile(const char* pszPath, unsigned char** out);
    static int gxInflateGXZFileWithLimit(const char* pszPath, unsigned char** out, InflatedLengthLimit limit);

    // The same for a GXZ file already in memory.
    static int gxInflateGXZData(const unsigned char* data, unsigned long length, unsigned char** out,
                                InflatedLengthLimit limit = nullptr);
};

}  // namespace gx
