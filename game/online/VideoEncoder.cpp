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

#include "engine/platform/GXCommon.h"

namespace {

constexpr int kFramesPerSecond = 60;

const AVCodec* findEncoder()
{
    if (const AVCodec* h264 = avcodec_find_encoder(AV_CODEC_ID_H264)) {
        return h264;
    }
    return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

std::string errorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof(text));
    return text;
}

}  // namespace

VideoEncoder::~VideoEncoder()
{
    close();
}

bool VideoEncoder::hasEncoder()
{
    return findEncoder() != nullptr;
}

bool VideoEncoder::openCodec(int width, int height)
{
    const AVCodec* codec = findEncoder();
    const int evenWidth = evenSize(width);
    const int evenHeight = evenSize(height);
    if (!codec || evenWidth <= 0 || evenHeight <= 0) {
        gx::gxLog("Recording: no video encoder for a %d by %d view", width, height);
        return false;
    }
    m_pCodec = avcodec_alloc_context3(codec);
    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (!m_pCodec || !m_pFrame || !m_pPacket) {
        gx::gxLog("Recording: out of memory for the encoder");
        return false;
    }
    m_pCodec->width = evenWidth;
    m_pCodec->height = evenHeight;
    m_pCodec->pix_fmt = AV_PIX_FMT_YUV420P;
    m_pCodec->time_base = AVRational{1, kFramesPerSecond};
    m_pCodec->framerate = AVRational{kFramesPerSecond, 1};
    m_pCodec->gop_size = kFramesPerSecond;
    m_pCodec->max_b_frames = 0;
    // The recorder gives encoding one thread of its own; the encoder keeps to it.
    m_pCodec->thread_count = 1;
    if (codec->id == AV_CODEC_ID_H264) {
        // Speed first, since a frame waits for the encoder, and a quality
        // that keeps the game's flat colours true.
        av_opt_set(m_pCodec->priv_data, "preset", "ultrafast", 0);
        av_opt_set(m_pCodec->priv_data, "crf", "15", 0);
    } else {
        m_pCodec->bit_rate = static_cast<int64_t>(evenWidth) * evenHeight * 8;
        m_pCodec->qmax = 4;
    }
    if (m_pFormat && (m_pFormat->oformat->flags & AVFMT_GLOBALHEADER)) {
        m_pCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    const int opened = avcodec_open2(m_pCodec, codec, nullptr);
    if (opened < 0) {
        gx::gxLog("Recording: cannot open the %s encoder: %s", codec->name, errorText(opened).c_str());
        return false;
    }
    m_pFrame->format = m_pCodec->pix_fmt;
    m_pFrame->width = evenWidth;
    m_pFrame->height = evenHeight;
    if (av_frame_get_buffer(m_pFrame, 0) < 0) {
        gx::gxLog("Recording: out of memory for a video frame");
        return false;
    }
    return true;
}

bool VideoEncoder::open(const std::string& path, int width, int height,
                        const std::map<std::string, std::string>& metadata)
{
    // The encoder's own chatter is not the game's; its errors still show.
    av_log_set_level(AV_LOG_ERROR);
    close();
    m_nFrames = 0;
    if (!path.empty()) {
        if (avformat_alloc_output_context2(&m_pFormat, nullptr, "mp4", nullptr) < 0 || !m_pFormat) {
            gx::gxLog("Recording: the MP4 writer is missing");
            close();
            return false;
        }
    }
    if (!openCodec(width, height)) {
        close();
        return false;
    }
    if (!m_pFormat) {
        return true;
    }
    m_pStream = avformat_new_stream(m_pFormat, nullptr);
    if (!m_pStream || avcodec_parameters_from_context(m_pStream->codecpar, m_pCodec) < 0) {
        gx::gxLog("Recording: cannot add the video stream");
        close();
        return false;
    }
    m_pStream->time_base = m_pCodec->time_base;
    for (const auto& [key, value] : metadata) {
        av_dict_set(&m_pFormat->metadata, key.c_str(), value.c_str(), 0);
    }
    const int opened = avio_open(&m_pFormat->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (opened < 0) {
        gx::gxLog("Recording: cannot write %s: %s", path.c_str(), errorText(opened).c_str());
        close();
        return false;
    }
    m_bFileOpen = true;
    // Our own keys (the developer data) are kept only when the muxer is told to.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "use_metadata_tags", 0);
    const int written = avformat_write_header(m_pFormat, &options);
    av_dict_free(&options);
    if (written < 0) {
        gx::gxLog("Recording: cannot start %s: %s", path.c_str(), errorText(written).c_str());
        close();
        return false;
    }
    return true;
}

int64_t VideoEncoder::stampOf(double seconds)
{
    return std::llround(seconds * kFramesPerSecond);
}

bool VideoEncoder::encode(const uint8_t* rgba, int width, int height, int64_t stamp)
{
    if (!m_pCodec || width <= 0 || height <= 0) {
        return false;
    }
    if (stamp < m_nNextStamp) {
        return true;
    }
    // At the video's size, an odd last column or row is left out rather than scaled in.
    const bool same = evenSize(width) == m_pCodec->width && evenSize(height) == m_pCodec->height;
    const int sourceWidth = same ? m_pCodec->width : width;
    const int sourceHeight = same ? m_pCodec->height : height;
    m_pScaler =
        sws_getCachedContext(m_pScaler, sourceWidth, sourceHeight, AV_PIX_FMT_RGBA, m_pCodec->width, m_pCodec->height,
                             AV_PIX_FMT_YUV420P, same ? SWS_POINT : SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_pScaler) {
        gx::gxLog("Recording: cannot convert a %d by %d frame", width, height);
        return false;
    }
    if (av_frame_make_writable(m_pFrame) < 0) {
        gx::gxLog("Recording: out of memory for a video frame");
        return false;
    }
    // The source rows keep their full width whatever part is read.
    const uint8_t* source[1] = {rgba};
    const int stride[1] = {width * 4};
    sws_scale(m_pScaler, source, stride, 0, sourceHeight, m_pFrame->data, m_pFrame->linesize);
    m_pFrame->pts = stamp;
    if (!sendFrame(m_pFrame)) {
        return false;
    }
    ++m_nFrames;
    m_nNextStamp = stamp + 1;
    return true;
}

bool VideoEncoder::sendFrame(AVFrame* frame)
{
    int result = avcodec_send_frame(m_pCodec, frame);
    if (result < 0) {
        gx::gxLog("Recording: the encoder failed: %s", errorText(result).c_str());
        return false;
    }
    while ((result = avcodec_receive_packet(m_pCodec, m_pPacket)) >= 0) {
        if (m_pFormat) {
            // Every frame lasts one tick of the frame clock, the last one too:
            // without a duration the file's edit list would cut it off.
            m_pPacket->duration = 1;
            av_packet_rescale_ts(m_pPacket, m_pCodec->time_base, m_pStream->time_base);
            m_pPacket->stream_index = m_pStream->index;
            result = av_interleaved_write_frame(m_pFormat, m_pPacket);
            if (result < 0) {
                gx::gxLog("Recording: cannot write the video: %s", errorText(result).c_str());
                av_packet_unref(m_pPacket);
                return false;
            }
        }
        av_packet_unref(m_pPacket);
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

bool VideoEncoder::finish()
{
    if (!m_pCodec) {
        return false;
    }
    bool whole = sendFrame(nullptr);
    if (m_pFormat && m_bFileOpen) {
        const int written = av_write_trailer(m_pFormat);
        if (written < 0) {
            gx::gxLog("Recording: cannot end the video: %s", errorText(written).c_str());
            whole = false;
        }
        if (avio_closep(&m_pFormat->pb) < 0) {
            gx::gxLog("Recording: cannot close the video file");
            whole = false;
        }
        m_bFileOpen = false;
    }
    close();
    return whole;
}

void VideoEncoder::close()
{
    if (m_pFormat) {
        if (m_bFileOpen) {
            avio_closep(&m_pFormat->pb);
        }
        avformat_free_context(m_pFormat);
    }
    m_pFormat = nullptr;
    m_pStream = nullptr;
    m_bFileOpen = false;
    avcodec_free_context(&m_pCodec);
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
    sws_freeContext(m_pScaler);
    m_pScaler = nullptr;
}
