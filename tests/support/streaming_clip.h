#pragma once
// MP4 clips as a video is published for streaming: H.264 noise (so the
// encoder spends the bits asked for) with a quiet AAC track interleaved,
// the index at the front or at the end, written with the FFmpeg libraries.
// The file's size follows from the bit rate and the length.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace kit::testing {

struct StreamingClip {
  int width = 640;
  int height = 360;
  int seconds = 10;
  // Video bits a second; the sound adds 32 kbit/s.
  std::int64_t bitRate = 800'000;
  bool indexAtFront = true;
};

namespace detail {

inline void check(int result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("clip writer: ") + what);
}

// Sends a frame (none: drain) and writes what the encoder gives back.
inline void encode(AVCodecContext* codec, AVFrame* frame, AVStream* stream, AVFormatContext* file) {
  check(avcodec_send_frame(codec, frame), "send frame");
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(codec, packet) == 0) {
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    check(av_interleaved_write_frame(file, packet), "write packet");
  }
  av_packet_free(&packet);
}

}  // namespace detail

inline void writeStreamingClip(const std::filesystem::path& path, const StreamingClip& clip) {
  using detail::check;
  constexpr int kRate = 25;
  constexpr int kSampleRate = 44100;
  // The encoder's statistics are not wanted.
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* file = nullptr;
  check(avformat_alloc_output_context2(&file, nullptr, "mp4", path.c_str()), "open muxer");

  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  if (!h264) throw std::runtime_error("clip writer: no H.264 encoder");
  AVCodecContext* video = avcodec_alloc_context3(h264);
  video->width = clip.width;
  video->height = clip.height;
  video->pix_fmt = AV_PIX_FMT_YUV420P;
  video->time_base = {1, kRate};
  video->framerate = {kRate, 1};
  video->gop_size = 2 * kRate;
  video->bit_rate = clip.bitRate;
  video->rc_max_rate = clip.bitRate;
  video->rc_buffer_size = static_cast<int>(clip.bitRate);
  if (file->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(video->priv_data, "preset", "ultrafast", 0);
  check(avcodec_open2(video, h264, nullptr), "open H.264");
  AVStream* videoStream = avformat_new_stream(file, nullptr);
  check(avcodec_parameters_from_context(videoStream->codecpar, video), "video parameters");
  videoStream->time_base = video->time_base;

  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  AVCodecContext* audio = avcodec_alloc_context3(aac);
  audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
  audio->sample_rate = kSampleRate;
  av_channel_layout_default(&audio->ch_layout, 1);
  audio->bit_rate = 32000;
  audio->time_base = {1, kSampleRate};
  if (file->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(audio, aac, nullptr), "open AAC");
  AVStream* audioStream = avformat_new_stream(file, nullptr);
  check(avcodec_parameters_from_context(audioStream->codecpar, audio), "audio parameters");
  audioStream->time_base = audio->time_base;

  check(avio_open(&file->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
  AVDictionary* options = nullptr;
  if (clip.indexAtFront) av_dict_set(&options, "movflags", "+faststart", 0);
  check(avformat_write_header(file, &options), "write header");
  av_dict_free(&options);

  AVFrame* picture = av_frame_alloc();
  picture->format = video->pix_fmt;
  picture->width = clip.width;
  picture->height = clip.height;
  check(av_frame_get_buffer(picture, 0), "picture buffer");
  AVFrame* sound = av_frame_alloc();
  sound->format = audio->sample_fmt;
  sound->sample_rate = kSampleRate;
  sound->nb_samples = audio->frame_size;
  check(av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout), "sound layout");
  check(av_frame_get_buffer(sound, 0), "sound buffer");

  std::uint32_t noise = 2463534242u;
  std::int64_t samples = 0;
  const int frames = clip.seconds * kRate;
  for (int i = 0; i < frames; ++i) {
    check(av_frame_make_writable(picture), "writable picture");
    for (int plane = 0; plane < 3; ++plane) {
      const int rows = plane == 0 ? clip.height : clip.height / 2;
      const int columns = plane == 0 ? clip.width : clip.width / 2;
      for (int y = 0; y < rows; ++y) {
        std::uint8_t* row = picture->data[plane] + y * picture->linesize[plane];
        for (int x = 0; x < columns; ++x) {
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          row[x] = static_cast<std::uint8_t>(plane == 0 ? (noise & 0x3f) + i : noise);
        }
      }
    }
    picture->pts = i;
    detail::encode(video, picture, videoStream, file);
    // The sound up to this frame's end.
    while (samples * kRate < static_cast<std::int64_t>(i + 1) * kSampleRate) {
      check(av_frame_make_writable(sound), "writable sound");
      auto* out = reinterpret_cast<float*>(sound->data[0]);
      for (int s = 0; s < sound->nb_samples; ++s)
        out[s] =
            0.1f * static_cast<float>(std::sin(2 * M_PI * 440 * double(samples + s) / kSampleRate));
      sound->pts = samples;
      samples += sound->nb_samples;
      detail::encode(audio, sound, audioStream, file);
    }
  }
  detail::encode(video, nullptr, videoStream, file);
  detail::encode(audio, nullptr, audioStream, file);
  check(av_write_trailer(file), "write trailer");
  av_frame_free(&picture);
  av_frame_free(&sound);
  avcodec_free_context(&video);
  avcodec_free_context(&audio);
  avio_closep(&file->pb);
  avformat_free_context(file);
}

// Writes the clip at `path`; its bytes, for a server to send.
inline std::string streamingClipBytes(const std::filesystem::path& path,
                                      const StreamingClip& clip) {
  writeStreamingClip(path, clip);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// `clip` followed by a free atom that fills it out to `size` bytes: a body
// as large as wanted whose front still plays.
inline std::string paddedWithFreeAtom(std::string clip, std::uint32_t size) {
  const std::uint32_t atom = size - static_cast<std::uint32_t>(clip.size());
  clip += {char(atom >> 24), char(atom >> 16 & 0xff), char(atom >> 8 & 0xff), char(atom & 0xff)};
  clip += "free";
  clip.resize(size, '\0');
  return clip;
}

}  // namespace kit::testing
