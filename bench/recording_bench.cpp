// Recording 1280x720 frames at 25 per second with a 44.1 kHz tone into a
// 640x360 H.264 and AAC MP4: the kit's asset writer against FFmpeg driven
// directly with the same conversions and encoder settings. The counter
// "cpu_per_media_s" is the process's CPU time per second of media: at or
// below 0.25 the recording keeps up in real time on a quarter of one core.
// Each runs several repetitions and reports their median; the paired run
// takes the two in turns, which goes first alternating recording by
// recording, and gives the medians of both and their ratio (goal: at most
// 1.1), which a busy machine disturbs least.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "bench/in_turns.h"
#include "bench/samples.h"
#include "platform/media/asset_writer.h"
#include "tests/support/media_samples.h"
#include "tests/support/temporary_directory.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int frames = 100;  // 4 s
constexpr int audioChunk = 1024;

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

struct Media {
  std::vector<std::shared_ptr<const platform::SampleBuffer>> video, audio;
  Media() {
    for (int i = 0; i < frames; ++i) {
      video.push_back(
          kit::testing::videoSample(1280, 720, i % 4, platform::MediaTime::make(i * 24, 600)));
    }
    for (std::int64_t at = 0; at < frames * 44100 / 25; at += audioChunk) {
      audio.push_back(
          kit::testing::toneSample(at, audioChunk, platform::MediaTime::make(at, 44100)));
    }
  }
};

const Media& media() {
  static const Media instance;
  return instance;
}

void record(const std::filesystem::path& path) {
  using namespace platform;
  auto video = std::make_shared<AssetWriterInput>(VideoOutputSettings{
      VideoCodec::h264, 640, 360, {4000000, 25.0, H264ProfileLevel::baselineAutoLevel}});
  video->transform = AffineTransform::rotation(M_PI / 2);
  auto audio =
      std::make_shared<AssetWriterInput>(AudioOutputSettings{AudioFormatID::mpeg4AAC, 1, 44100});
  AssetWriter writer(path, AssetFileType::mpeg4);
  writer.add(video);
  writer.add(audio);
  writer.startWriting();
  writer.startSession(MediaTime::zero());
  // The feeder runs ahead of the encoder, as no camera would: it looks for
  // room every millisecond, while the input's share holds three frames
  // (about 15 ms of encoding), so the encoder never waits. Looking every
  // 0.2 ms cost the process more CPU than the writer's own hand-off.
  const auto put = [](AssetWriterInput& input, const auto& sample) {
    while (!input.isReadyForMoreMediaData())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    input.append(sample);
  };
  std::size_t a = 0;
  for (const auto& frame : media().video) {
    while (a < media().audio.size() &&
           media().audio[a]->presentationTimeStamp() <= frame->presentationTimeStamp()) {
      put(*audio, media().audio[a++]);
    }
    put(*video, frame);
  }
  std::promise<void> done;
  writer.finishWriting([&] { done.set_value(); });
  done.get_future().wait();
}

// The same work without the kit: scale, encode, mux.
void recordDirectly(const std::filesystem::path& path) {
  AVFormatContext* format = nullptr;
  avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str());
  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  AVCodecContext* v = avcodec_alloc_context3(h264);
  v->width = 640;
  v->height = 360;
  v->pix_fmt = AV_PIX_FMT_YUV420P;
  v->time_base = {1, 90000};
  v->framerate = {25, 1};
  v->bit_rate = 4000000;
  v->thread_count = 1;
  v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(v->priv_data, "profile", "baseline", 0);
  av_opt_set(v->priv_data, "preset", "veryfast", 0);
  av_opt_set(v->priv_data, "tune", "zerolatency", 0);
  avcodec_open2(v, h264, nullptr);
  AVStream* vs = avformat_new_stream(format, nullptr);
  avcodec_parameters_from_context(vs->codecpar, v);
  vs->time_base = v->time_base;
  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  AVCodecContext* a = avcodec_alloc_context3(aac);
  a->sample_fmt = AV_SAMPLE_FMT_FLTP;
  a->sample_rate = 44100;
  av_channel_layout_default(&a->ch_layout, 1);
  a->time_base = {1, 44100};
  a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  avcodec_open2(a, aac, nullptr);
  AVStream* as = avformat_new_stream(format, nullptr);
  avcodec_parameters_from_context(as->codecpar, a);
  as->time_base = a->time_base;
  avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (avformat_write_header(format, nullptr) < 0) std::abort();
  AVPacket* packet = av_packet_alloc();
  const auto drain = [&](AVCodecContext* c, AVStream* s, AVFrame* f) {
    avcodec_send_frame(c, f);
    while (avcodec_receive_packet(c, packet) >= 0) {
      if (packet->duration == 0) packet->duration = 3600;
      av_packet_rescale_ts(packet, c->time_base, s->time_base);
      packet->stream_index = s->index;
      av_interleaved_write_frame(format, packet);
    }
  };
  SwsContext* scaler = sws_getContext(1280, 720, AV_PIX_FMT_BGRA, 640, 360, AV_PIX_FMT_YUV420P,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
  AVFrame* picture = av_frame_alloc();
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = 640;
  picture->height = 360;
  av_frame_get_buffer(picture, 0);
  AVFrame* sound = av_frame_alloc();
  std::size_t next = 0;
  std::int64_t soundAt = 0;
  for (int i = 0; i < frames; ++i) {
    const auto& frame = media().video[i];
    while (next < media().audio.size() &&
           media().audio[next]->presentationTimeStamp() <= frame->presentationTimeStamp()) {
      const auto samples = media().audio[next++]->audioSamples();
      av_frame_unref(sound);
      sound->nb_samples = audioChunk;
      sound->format = AV_SAMPLE_FMT_FLTP;
      sound->sample_rate = 44100;
      av_channel_layout_copy(&sound->ch_layout, &a->ch_layout);
      av_frame_get_buffer(sound, 0);
      auto* out = reinterpret_cast<float*>(sound->data[0]);
      for (int s = 0; s < audioChunk; ++s) out[s] = samples[s] / 32768.0f;
      sound->pts = soundAt;
      soundAt += audioChunk;
      drain(a, as, sound);
    }
    av_frame_make_writable(picture);
    const std::uint8_t* source[1] = {frame->imageBuffer()->baseAddress()};
    const int stride[1] = {static_cast<int>(frame->imageBuffer()->bytesPerRow())};
    sws_scale(scaler, source, stride, 0, 720, picture->data, picture->linesize);
    picture->pts = i * 3600;
    drain(v, vs, picture);
  }
  drain(v, vs, nullptr);
  drain(a, as, nullptr);
  av_write_trailer(format);
  avio_closep(&format->pb);
  av_frame_free(&picture);
  av_frame_free(&sound);
  av_packet_free(&packet);
  sws_freeContext(scaler);
  avcodec_free_context(&v);
  avcodec_free_context(&a);
  avformat_free_context(format);
}

template <void (*Record)(const std::filesystem::path&)>
void BM_Recording(benchmark::State& state) {
  media();
  kit::testing::TemporaryDirectory directory;
  double cpu = 0;
  int run = 0;
  for (auto _ : state) {
    const auto path = directory.path() / ("out" + std::to_string(run++) + ".mp4");
    const double before = cpuSeconds();
    Record(path);
    cpu += cpuSeconds() - before;
    std::filesystem::remove(path);
  }
  state.counters["cpu_per_media_s"] = cpu / state.iterations() / (frames / 25.0);
}

void KitAgainstFFmpeg(benchmark::State& state) {
  media();
  kit::testing::TemporaryDirectory directory;
  std::vector<double> kit, direct;
  int run = 0;
  const auto cpuOf = [&](void (*recordWith)(const std::filesystem::path&)) {
    const auto path = directory.path() / ("out" + std::to_string(run++) + ".mp4");
    const double before = cpuSeconds();
    recordWith(path);
    const double used = cpuSeconds() - before;
    std::filesystem::remove(path);
    return used / (frames / 25.0);
  };
  for (auto _ : state) {
    bench::timeInTurn<bench::Untimed>(
        kit.size(), [&] { kit.push_back(cpuOf(record)); },
        [&] { direct.push_back(cpuOf(recordDirectly)); });
  }
  bench::reportPair(state, "kit_cpu_per_media_s", bench::median(kit), "ffmpeg_cpu_per_media_s",
                    bench::median(direct));
}

constexpr int kRepetitions = 9;

BENCHMARK_TEMPLATE(BM_Recording, record)
    ->Name("KitAssetWriter")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Recording, recordDirectly)
    ->Name("FFmpegDirect")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(KitAgainstFFmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
