/*
 * Encodes RGBA frames as H.264, or MPEG-4 when that is missing, at 60 frames a second, and writes
 * the packets to an MP4 file when open() is given a path. With an empty path, frames only go
 * through the codec. FFmpeg's libraries are loaded through dlopen the first time one of the calls
 * that need them runs. The order is open(), then encode() once per frame with rising stamps, then
 * finish() to flush the encoder and end the file. close(), which the destructor also calls, frees
 * whatever the session holds without ending the file.
 */
#include "game/online/VideoEncoder.h"

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include "engine/platform/GXCommon.h"

namespace {

// FFmpeg's libraries are opened when the game first encodes, not linked into
// the program: mapping and relocating them and what they pull in cost every
// start tens of milliseconds and megabytes, and most starts never record.
#define BRIMVALE_FFMPEG_FUNCTIONS(X)            \
    X(avcodec, avcodec_find_encoder)            \
    X(avcodec, avcodec_alloc_context3)          \
    X(avcodec, avcodec_free_context)            \
    X(avcodec, avcodec_open2)                   \
    X(avcodec, avcodec_parameters_from_context) \
    X(avcodec, avcodec_receive_packet)          \
    X(avcodec, avcodec_send_frame)              \
    X(avcodec, av_packet_alloc)                 \
    X(avcodec, av_packet_free)                  \
    X(avcodec, av_packet_rescale_ts)            \
    X(avcodec, av_packet_unref)                 \
    X(avformat, av_interleaved_write_frame)     \
    X(avformat, av_write_trailer)               \
    X(avformat, avformat_alloc_output_context2) \
    X(avformat, avformat_free_context)          \
    X(avformat, avformat_new_stream)            \
    X(avformat, avformat_write_header)          \
    X(avformat, avio_closep)                    \
    X(avformat, avio_open)                      \
    X(avutil, av_dict_free)                     \
    X(avutil, av_dict_set)                      \
    X(avutil, av_frame_alloc)                   \
    X(avutil, av_frame_free)                    \
    X(avutil, av_frame_get_buffer)              \
    X(avutil, av_frame_make_writable)           \
    X(avutil, av_log_set_level)                 \
    X(avutil, av_opt_set)                       \
    X(avutil, av_strerror)                      \
    X(swscale, sws_getCachedContext)            \
    X(swscale, sws_scale)                       \
    X(swscale, sws_freeContext)

struct FFmpeg {
// One pointer per listed function, typed from FFmpeg's own declaration through decltype, and null
// until loaded.
#define BRIMVALE_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    BRIMVALE_FFMPEG_FUNCTIONS(BRIMVALE_FFMPEG_POINTER)
#undef BRIMVALE_FFMPEG_POINTER
};

// The libraries of the major versions the encoder was built against.
const char* const kAvcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
const char* const kAvformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
const char* const kAvutil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
const char* const kSwscale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

// FFmpeg's functions, loaded at the first call; null, said once in the log,
// when a library or a function is missing, and then nothing records.
const FFmpeg* loadFFmpeg()
{
    // The lambda runs once, under C++'s one-time initialisation of local statics. Its answer is
    // kept even when it is null, so a failed load is logged once and never retried.
    static const FFmpeg* const s_pLoaded = []() -> const FFmpeg* {
        static FFmpeg functions;
        // Opened one after another in the order avutil, swscale, avcodec, avformat, each only when
        // the one before it loaded, so dlerror reports the first failure. The handles are never
        // closed, since every pointer points into them.
        void* const avutil = dlopen(kAvutil, RTLD_NOW | RTLD_LOCAL);
        void* const swscale = avutil ? dlopen(kSwscale, RTLD_NOW | RTLD_LOCAL) : nullptr;
        void* const avcodec = swscale ? dlopen(kAvcodec, RTLD_NOW | RTLD_LOCAL) : nullptr;
        void* const avformat = avcodec ? dlopen(kAvformat, RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!avformat) {
            gx::gxLog("Recording: FFmpeg's libraries cannot be loaded (%s), so nothing is recorded", dlerror());
            return nullptr;
        }
// Looks up each name in its own library; the first missing function makes the whole load null.
#define BRIMVALE_FFMPEG_LOAD(library, name)                                                     \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, #name));         \
    if (!functions.name) {                                                                      \
        gx::gxLog("Recording: FFmpeg's %s has no %s, so nothing is recorded", #library, #name); \
        return nullptr;                                                                         \
    }
        BRIMVALE_FFMPEG_FUNCTIONS(BRIMVALE_FFMPEG_LOAD)
#undef BRIMVALE_FFMPEG_LOAD
        return &functions;
    }();
    return s_pLoaded;
}

// Only once loadFFmpeg() has answered with the functions.
const FFmpeg& ffmpeg()
{
    // open() checks loadFFmpeg first. close() returns early when it holds nothing, so an encoder
    // that never loaded FFmpeg never reaches this call.
    return *loadFFmpeg();
}

// The codec's time base is 1/60 second, so a stamp is a frame index at 60 frames a second.
constexpr int kFramesPerSecond = 60;

const AVCodec* findEncoder()
{
    // H.264 is preferred; a null answer from both look-ups leaves the recorder without an encoder.
    if (const AVCodec* h264 = ffmpeg().avcodec_find_encoder(AV_CODEC_ID_H264)) {
        return h264;
    }
    return ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

std::string errorText(int error)
{
    // Sized by FFmpeg's own limit for error texts.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(error, text, sizeof(text));
    return text;
}

}  // namespace

VideoEncoder::~VideoEncoder()
{
    close();
}

bool VideoEncoder::hasEncoder()
{
    // Short-circuit: findEncoder, which needs the functions, runs only once they are loaded.
    return loadFFmpeg() && findEncoder() != nullptr;
}

bool VideoEncoder::openCodec(int width, int height)
{
    const AVCodec* codec = findEncoder();
    // 4:2:0 colour samples cover 2-by-2 pixel blocks, so the codec works at even sizes; a size
    // that comes out zero or below is refused.
    const int evenWidth = evenSize(width);
    const int evenHeight = evenSize(height);
    if (!codec || evenWidth <= 0 || evenHeight <= 0) {
        gx::gxLog("Recording: no video encoder for a %d by %d view", width, height);
        return false;
    }
    m_pCodec = ffmpeg().avcodec_alloc_context3(codec);
    m_pFrame = ffmpeg().av_frame_alloc();
    m_pPacket = ffmpeg().av_packet_alloc();
    // Whatever was allocated stays in the members; open() calls close() on a false answer and
    // frees it.
    if (!m_pCodec || !m_pFrame || !m_pPacket) {
        gx::gxLog("Recording: out of memory for the encoder");
        return false;
    }
    m_pCodec->width = evenWidth;
    m_pCodec->height = evenHeight;
    m_pCodec->pix_fmt = AV_PIX_FMT_YUV420P;
    m_pCodec->time_base = AVRational{1, kFramesPerSecond};
    m_pCodec->framerate = AVRational{kFramesPerSecond, 1};
    // A key frame every 60 frames, one a second; with no B-frames, packets leave in display order
    // and without a reordering delay.
    m_pCodec->gop_size = kFramesPerSecond;
    m_pCodec->max_b_frames = 0;
    // The recorder gives encoding one thread of its own; the encoder keeps to it.
    m_pCodec->thread_count = 1;
    if (codec->id == AV_CODEC_ID_H264) {
        // Speed first, since a frame waits for the encoder, and a quality
        // that keeps the game's flat colours true.
        ffmpeg().av_opt_set(m_pCodec->priv_data, "preset", "ultrafast", 0);
        ffmpeg().av_opt_set(m_pCodec->priv_data, "crf", "15", 0);
    } else {
        // Example: 1280 by 720 gives 7,372,800 bits a second, and qmax 4 keeps the quantiser fine.
        m_pCodec->bit_rate = static_cast<int64_t>(evenWidth) * evenHeight * 8;
        m_pCodec->qmax = 4;
    }
    // m_pFormat exists here only because open() creates the container before calling openCodec; a
    // container that needs global headers must have the flag set before avcodec_open2.
    if (m_pFormat && (m_pFormat->oformat->flags & AVFMT_GLOBALHEADER)) {
        m_pCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    const int opened = ffmpeg().avcodec_open2(m_pCodec, codec, nullptr);
    if (opened < 0) {
        gx::gxLog("Recording: cannot open the %s encoder: %s", codec->name, errorText(opened).c_str());
        return false;
    }
    // The frame's format and size must be set before av_frame_get_buffer; an alignment of 0 lets
    // FFmpeg choose.
    m_pFrame->format = m_pCodec->pix_fmt;
    m_pFrame->width = evenWidth;
    m_pFrame->height = evenHeight;
    if (ffmpeg().av_frame_get_buffer(m_pFrame, 0) < 0) {
        gx::gxLog("Recording: out of memory for a video frame");
        return false;
    }
    return true;
}

bool VideoEncoder::open(const std::string& path, int width, int height,
                        const std::map<std::string, std::string>& metadata)
{
    if (!loadFFmpeg()) {
        return false;
    }
    // The encoder's own chatter is not the game's; its errors still show.
    ffmpeg().av_log_set_level(AV_LOG_ERROR);
    // A session still open is dropped without its trailer before a new one starts.
    close();
    m_nFrames = 0;
    // An empty path makes no container; encode() then runs the codec and sendFrame drops its
    // packets.
    if (!path.empty()) {
        if (ffmpeg().avformat_alloc_output_context2(&m_pFormat, nullptr, "mp4", nullptr) < 0 || !m_pFormat) {
            gx::gxLog("Recording: the MP4 writer is missing");
            close();
            return false;
        }
    }
    if (!openCodec(width, height)) {
        close();
        return false;
    }
    // Without a file, the codec alone is the session.
    if (!m_pFormat) {
        return true;
    }
    m_pStream = ffmpeg().avformat_new_stream(m_pFormat, nullptr);
    if (!m_pStream || ffmpeg().avcodec_parameters_from_context(m_pStream->codecpar, m_pCodec) < 0) {
        gx::gxLog("Recording: cannot add the video stream");
        close();
        return false;
    }
    // The muxer may change this time base while writing the header, which is why sendFrame
    // rescales every packet.
    m_pStream->time_base = m_pCodec->time_base;
    for (const auto& [key, value] : metadata) {
        ffmpeg().av_dict_set(&m_pFormat->metadata, key.c_str(), value.c_str(), 0);
    }
    const int opened = ffmpeg().avio_open(&m_pFormat->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (opened < 0) {
        gx::gxLog("Recording: cannot write %s: %s", path.c_str(), errorText(opened).c_str());
        close();
        return false;
    }
    // Marks the file handle as one that finish() or close() must close.
    m_bFileOpen = true;
    // Our own keys (the developer data) are kept only when the muxer is told to.
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "movflags", "use_metadata_tags", 0);
    const int written = ffmpeg().avformat_write_header(m_pFormat, &options);
    ffmpeg().av_dict_free(&options);
    if (written < 0) {
        gx::gxLog("Recording: cannot start %s: %s", path.c_str(), errorText(written).c_str());
        close();
        return false;
    }
    return true;
}

int64_t VideoEncoder::stampOf(double seconds)
{
    // Example: 1.5 seconds is stamp 90, and 0.51 seconds, 30.6 ticks, rounds to 31.
    return std::llround(seconds * kFramesPerSecond);
}

bool VideoEncoder::encode(const uint8_t* rgba, int width, int height, int64_t stamp)
{
    if (!m_pCodec || width <= 0 || height <= 0) {
        return false;
    }
    // A stamp below the next one is dropped but reported as success: stamps 10, 10, 11 encode
    // frames 10 and 11, and a stamp that goes back is skipped too.
    if (stamp < m_nNextStamp) {
        return true;
    }
    // At the video's size, an odd last column or row is left out rather than scaled in.
    const bool same = evenSize(width) == m_pCodec->width && evenSize(height) == m_pCodec->height;
    const int sourceWidth = same ? m_pCodec->width : width;
    const int sourceHeight = same ? m_pCodec->height : height;
    // The cached context is reused while every parameter matches; otherwise it is freed and a new
    // one made.
    m_pScaler = ffmpeg().sws_getCachedContext(m_pScaler, sourceWidth, sourceHeight, AV_PIX_FMT_RGBA, m_pCodec->width,
                                              m_pCodec->height, AV_PIX_FMT_YUV420P, same ? SWS_POINT : SWS_BILINEAR,
                                              nullptr, nullptr, nullptr);
    if (!m_pScaler) {
        gx::gxLog("Recording: cannot convert a %d by %d frame", width, height);
        return false;
    }
    // The encoder may still hold the last frame's buffers; this gives the frame buffers of its own
    // before they are overwritten.
    if (ffmpeg().av_frame_make_writable(m_pFrame) < 0) {
        gx::gxLog("Recording: out of memory for a video frame");
        return false;
    }
    // The source rows keep their full width whatever part is read.
    const uint8_t* source[1] = {rgba};
    // Four bytes per RGBA pixel of the full width: 5124 for a 1281-pixel row, even when only 1280
    // pixels are read.
    const int stride[1] = {width * 4};
    ffmpeg().sws_scale(m_pScaler, source, stride, 0, sourceHeight, m_pFrame->data, m_pFrame->linesize);
    m_pFrame->pts = stamp;
    if (!sendFrame(m_pFrame)) {
        return false;
    }
    ++m_nFrames;
    // The next frame must carry a later stamp than this one.
    m_nNextStamp = stamp + 1;
    return true;
}

bool VideoEncoder::sendFrame(AVFrame* frame)
{
    // A null frame, sent by finish(), asks the encoder to hand out everything it still holds.
    int result = ffmpeg().avcodec_send_frame(m_pCodec, frame);
    if (result < 0) {
        gx::gxLog("Recording: the encoder failed: %s", errorText(result).c_str());
        return false;
    }
    // Takes every packet ready now; EAGAIN means the encoder wants more input, and EOF means it is
    // fully drained.
    while ((result = ffmpeg().avcodec_receive_packet(m_pCodec, m_pPacket)) >= 0) {
        if (m_pFormat) {
            // Every frame lasts one tick of the frame clock, the last one too:
            // without a duration the file's edit list would cut it off.
            m_pPacket->duration = 1;
            // From the codec's 1/60 to whatever time base the stream ended up with.
            ffmpeg().av_packet_rescale_ts(m_pPacket, m_pCodec->time_base, m_pStream->time_base);
            m_pPacket->stream_index = m_pStream->index;
            result = ffmpeg().av_interleaved_write_frame(m_pFormat, m_pPacket);
            if (result < 0) {
                gx::gxLog("Recording: cannot write the video: %s", errorText(result).c_str());
                ffmpeg().av_packet_unref(m_pPacket);
                return false;
            }
        }
        // Without a file, packets are dropped here.
        ffmpeg().av_packet_unref(m_pPacket);
    }
    // Any other negative result ends the loop as a failure.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

bool VideoEncoder::finish()
{
    if (!m_pCodec) {
        return false;
    }
    // A failed flush is remembered, but the file is still ended and closed.
    bool whole = sendFrame(nullptr);
    if (m_pFormat && m_bFileOpen) {
        const int written = ffmpeg().av_write_trailer(m_pFormat);
        if (written < 0) {
            gx::gxLog("Recording: cannot end the video: %s", errorText(written).c_str());
            whole = false;
        }
        // avio_closep also sets the handle to null.
        if (ffmpeg().avio_closep(&m_pFormat->pb) < 0) {
            gx::gxLog("Recording: cannot close the video file");
            whole = false;
        }
        // Keeps close() from closing the file handle a second time.
        m_bFileOpen = false;
    }
    // Frees the codec, frame, packet and scaler whatever the outcome, so the encoder must be
    // opened again before further use.
    close();
    return whole;
}

void VideoEncoder::close()
{
    // Nothing was made (and FFmpeg perhaps never loaded) by an encoder never opened.
    if (!m_pFormat && !m_pCodec && !m_pFrame && !m_pPacket && !m_pScaler) {
        // Nothing to free, and FFmpeg's functions are not touched.
        return;
    }
    if (m_pFormat) {
        if (m_bFileOpen) {
            // A file given up here is closed without its trailer.
            ffmpeg().avio_closep(&m_pFormat->pb);
        }
        ffmpeg().avformat_free_context(m_pFormat);
    }
    m_pFormat = nullptr;
    m_pStream = nullptr;
    m_bFileOpen = false;
    // These free functions take the pointer's address and set it to null.
    ffmpeg().avcodec_free_context(&m_pCodec);
    ffmpeg().av_frame_free(&m_pFrame);
    ffmpeg().av_packet_free(&m_pPacket);
    // sws_freeContext takes the pointer itself and leaves it set, hence the reset below.
    ffmpeg().sws_freeContext(m_pScaler);
    m_pScaler = nullptr;
}
