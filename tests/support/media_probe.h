/*
 * Offers two independent ways to inspect a media file, each opening and closing its own format
 * context. One walks the packets without decoding them and adds up sizes and times per track; the
 * other decodes just far enough to get one picture. Failures come back in the result, as an unset
 * flag or an empty optional, so a test can assert on them.
 */
#pragma once
// Reads a recorded file back with libavformat and libavcodec, for tests:
// its tracks, their codecs, sizes, rotation, times and bit rates, and the
// luma plane of the first picture.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace kit::testing {

struct ProbedTrack {
  std::string codec;
  std::string profile;
  int width = 0, height = 0;
  int sampleRate = 0, channels = 0;
  std::optional<double> rotation;  // degrees, from the display matrix
  std::int64_t packets = 0;
  std::int64_t bytes = 0;
  double start = 0;     // seconds
  double duration = 0;  // seconds, first packet to the end of the last

  // Bits per second from packet payload alone, without container overhead: 250000 bytes over 2
  // seconds give 1000000. A track without duration gives 0 instead of a division by zero.
  double bitRate() const { return duration > 0 ? bytes * 8 / duration : 0; }
};

struct ProbedFile {
  // Set once the stream information was read, so a readable file without video or audio differs
  // from one that failed to open.
  bool opened = false;
  std::optional<ProbedTrack> video, audio;
};

inline ProbedFile probeMedia(const std::filesystem::path& path) {
  ProbedFile file;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return file;
  if (avformat_find_stream_info(format, nullptr) < 0) {
    avformat_close_input(&format);
    return file;
  }
  file.opened = true;
  // Maps a stream index to the track it feeds. Streams not chosen stay null and their packets are
  // skipped.
  std::vector<ProbedTrack*> tracks(format->nb_streams, nullptr);
  // Latest packet end per stream, in ticks of that stream's time base.
  std::vector<std::int64_t> ends(format->nb_streams, 0);
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* stream = format->streams[i];
    const AVCodecParameters* parameters = stream->codecpar;
    ProbedTrack track;
    track.codec = avcodec_get_name(parameters->codec_id);
    if (const char* profile = avcodec_profile_name(parameters->codec_id, parameters->profile)) {
      track.profile = profile;
    }
    track.width = parameters->width;
    track.height = parameters->height;
    track.sampleRate = parameters->sample_rate;
    track.channels = parameters->ch_layout.nb_channels;
    // Without a display matrix rotation stays empty, which is distinct from a matrix that rotates
    // by 0 degrees.
    if (const auto* matrix = reinterpret_cast<const std::int32_t*>(
            av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr))) {
      track.rotation = av_display_rotation_get(matrix);
    }
    track.start =
        stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time * av_q2d(stream->time_base);
    // The first stream of each kind wins. The pointer goes to the copy inside file, because the
    // local track ends with this iteration while packets are still to be counted.
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && !file.video) {
      file.video = track;
      tracks[i] = &*file.video;
    } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && !file.audio) {
      file.audio = track;
      tracks[i] = &*file.audio;
    }
  }
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(format, packet) >= 0) {
    if (ProbedTrack* track = tracks[packet->stream_index]) {
      ++track->packets;
      track->bytes += packet->size;
      const AVStream* stream = format->streams[packet->stream_index];
      // Packets arrive in decoding order, so with reordered frames the last one read need not end
      // last. Times 0, 3, 1, 2 with duration 1 give ends 1, 4, 4, 4.
      ends[packet->stream_index] =
          std::max(ends[packet->stream_index], packet->pts + packet->duration);
      track->duration = ends[packet->stream_index] * av_q2d(stream->time_base) - track->start;
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  avformat_close_input(&format);
  return file;
}

// The luma plane of the first decoded picture, row after row.
struct ProbedPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> luma;
  // Unchecked: x and y must lie inside the picture. With width 4, the pixel at x 1, y 2 is element
  // 9.
  std::uint8_t at(int x, int y) const { return luma[std::size_t(y) * width + x]; }
};

inline std::optional<ProbedPicture> firstPicture(const std::filesystem::path& path) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  std::optional<ProbedPicture> picture;
  const AVCodec* codec = nullptr;
  // Any failure yields a negative index, which leaves decoder null and goes straight to the shared
  // cleanup.
  const int index = avformat_find_stream_info(format, nullptr) < 0
                        ? -1
                        : av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  AVCodecContext* decoder = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
  if (decoder && avcodec_parameters_to_context(decoder, format->streams[index]->codecpar) >= 0 &&
      avcodec_open2(decoder, codec, nullptr) >= 0) {
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool done = false;
    while (!done) {
      const bool more = av_read_frame(format, packet) >= 0;
      if (more && packet->stream_index != index) {
        av_packet_unref(packet);
        continue;
      }
      // At the end of the file a null packet starts draining, which brings out pictures the
      // decoder still holds back; without it a very short file could yield none.
      avcodec_send_packet(decoder, more ? packet : nullptr);
      av_packet_unref(packet);
      if (avcodec_receive_frame(decoder, frame) >= 0) {
        ProbedPicture result{frame->width, frame->height, {}};
        for (int y = 0; y < frame->height; ++y) {
          // Rows may be padded, so each starts a linesize after the last but only width bytes are
          // copied: 322 of 384, say. This takes plane 0 as one byte per pixel.
          const std::uint8_t* row = frame->data[0] + std::size_t(y) * frame->linesize[0];
          result.luma.insert(result.luma.end(), row, row + frame->width);
        }
        picture = std::move(result);
        done = true;
      } else if (!more) {
        done = true;
      }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return picture;
}

}  // namespace kit::testing
