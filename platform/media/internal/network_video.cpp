#include "platform/media/internal/network_video.h"

#include <gst/app/gstappsrc.h>
#include <gst/base/gsttypefindhelper.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/shared_url_session.h"
#include "platform/http/url.h"
#include "platform/http/url_error.h"
#include "platform/media/internal/video_pipeline.h"

namespace platform::detail {
namespace {

// A read waits for the network: never on the main thread. There are never
// more reads than pipelines, so none waits for a worker.
ConcurrentQueue& readQueue() {
  static auto* queue = new ConcurrentQueue("network video", maximumLivePipelines);
  return *queue;
}

// What the type is told from: enough for the usual containers' headers.
constexpr std::size_t kHeadBytes = 4096;

// Why a transfer failed, as the item's failure reason says it.
std::string reasonFor(const URLError& error) {
  using Code = URLError::Code;
  switch (error.code()) {
    case Code::dataLengthExceedsMaximum:
      return tooLargeReason(sharedURLSession()->configuration().maximumResponseBodySize);
    case Code::redirectRefused:
      return "Its server redirected it to another origin, which is refused";
    case Code::serverCertificateUntrusted:
    case Code::publicKeyPinMismatch:
      return "Its server's certificate is not trusted";
    case Code::secureConnectionFailed:
      return "No secure connection to its server could be made";
    case Code::timedOut:
      return "Reading its stream timed out";
    case Code::cannotFindHost:
    case Code::cannotConnectToHost:
      return "Its server could not be reached";
    case Code::networkConnectionLost:
      return "The connection to its server was lost";
    default:
      return "Its stream could not be read";
  }
}

std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Where a successful answer's body begins in the resource, and the
// resource's length when the answer tells it.
struct BodyPlace {
  std::uint64_t start = 0;
  std::optional<std::uint64_t> total;
};

// A partial answer's "bytes first-last/total" (the total possibly "*"),
// or "bytes */total" in a 416; none when it is not one.
struct ContentRange {
  std::optional<std::uint64_t> first;
  std::optional<std::uint64_t> total;
};

std::optional<ContentRange> contentRangeOf(const HTTPURLResponse& response) {
  const auto range = response.value("Content-Range").value_or("");
  const auto slash = range.find('/');
  if (!range.starts_with("bytes ") || slash == std::string::npos) return std::nullopt;
  const auto span = std::string_view(range).substr(6, slash - 6);
  ContentRange parsed{std::nullopt, number(std::string_view(range).substr(slash + 1))};
  if (span == "*") return parsed;
  const auto dash = span.find('-');
  if (dash == std::string::npos || !number(span.substr(dash + 1))) return std::nullopt;
  parsed.first = number(span.substr(0, dash));
  if (!parsed.first) return std::nullopt;
  return parsed;
}

// None: a partial answer that does not say it starts where it was asked.
std::optional<BodyPlace> placeOf(const HTTPURLResponse& response, std::uint64_t asked) {
  const auto length = response.value("Content-Length");
  // A compressed body's length is not the video's.
  const auto bodyLength =
      length && !response.value("Content-Encoding") ? number(*length) : std::nullopt;
  if (response.statusCode == 206) {
    const auto range = contentRangeOf(response);
    // Without a range a partial answer to no range asked is the whole.
    if (!range && asked == 0) return BodyPlace{0, bodyLength};
    if (!range || range->first != asked) return std::nullopt;
    return BodyPlace{asked, range->total};
  }
  return BodyPlace{0, bodyLength};
}

// What the app source reads through: the video, and where it reads next.
// The streaming thread's alone.
struct Feed {
  std::shared_ptr<NetworkVideo> video;
  StreamWindow* window;
  std::uint64_t offset = 0;
  bool reportedFailure = false;
};

void deleteFeed(gpointer data) {
  delete static_cast<Feed*>(data);
}

void onNeedData(GstAppSrc* source, guint length, gpointer data) {
  auto& feed = *static_cast<Feed*>(data);
  const std::size_t size = length > 0 ? length : 64 * 1024;
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
    gst_buffer_unref(buffer);
    return;
  }
  const auto read = feed.window->read(feed.offset, {map.data, size});
  gst_buffer_unmap(buffer, &map);
  switch (read.outcome) {
    case StreamWindow::Outcome::bytes:
      gst_buffer_set_size(buffer, static_cast<gssize>(read.count));
      GST_BUFFER_OFFSET(buffer) = feed.offset;
      feed.offset += read.count;
      gst_app_src_push_buffer(source, buffer);
      return;
    case StreamWindow::Outcome::end:
      gst_buffer_unref(buffer);
      gst_app_src_end_of_stream(source);
      return;
    case StreamWindow::Outcome::failed:
      gst_buffer_unref(buffer);
      if (!std::exchange(feed.reportedFailure, true))
        GST_ELEMENT_ERROR(source, RESOURCE, READ, ("The video's stream could not be read"),
                          (nullptr));
      return;
    case StreamWindow::Outcome::interrupted:
      // A flush or a stop: the source gives up this read itself.
      gst_buffer_unref(buffer);
      return;
  }
}

gboolean onSeekData(GstAppSrc* /*source*/, guint64 offset, gpointer data) {
  static_cast<Feed*>(data)->offset = offset;
  return TRUE;
}

// A flush from downstream (a flushing seek) must not wait for bytes on
// their way: it would hold up whoever seeks, the main thread included.
GstPadProbeReturn onFlush(GstPad* /*pad*/, GstPadProbeInfo* info, gpointer data) {
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  auto* window = static_cast<StreamWindow*>(data);
  if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_START) window->setFlushing(true);
  if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) window->setFlushing(false);
  return GST_PAD_PROBE_OK;
}

void deleteVideo(gpointer data) {
  delete static_cast<std::shared_ptr<NetworkVideo>*>(data);
}

}  // namespace

bool isNetworkURL(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

NetworkVideo::NetworkVideo(std::string url, std::function<void()> headRead)
    : url_(std::move(url)),
      headRead_(std::move(headRead)),
      window_(windowCapacity, sharedURLSession()->configuration().maximumResponseBodySize,
              std::chrono::milliseconds(stallLimit_.load())) {}

NetworkVideo::~NetworkVideo() {
  if (certainType_) gst_caps_unref(certainType_);
}

std::shared_ptr<NetworkVideo> NetworkVideo::start(const std::string& url, GstElement* playbin,
                                                  std::function<void()> headRead) {
  auto video = std::shared_ptr<NetworkVideo>(new NetworkVideo(url, std::move(headRead)));
  // Set before the pipeline starts, which is after the head was read.
  const auto setUpTypeFinder = +[](GstElement* /*playbin*/, GstElement* element, gpointer data) {
    const auto& self = *static_cast<std::shared_ptr<NetworkVideo>*>(data);
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory || !self->certainType_ ||
        g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "typefind") != 0)
      return;
    g_object_set(element, "force-caps", self->certainType_, nullptr);
  };
  g_signal_connect_data(
      playbin, "element-setup", G_CALLBACK(setUpTypeFinder),
      new std::shared_ptr<NetworkVideo>(video), [](gpointer data, GClosure*) { deleteVideo(data); },
      GConnectFlags(0));
  // Set up once the head was read, its answer's length known or not. With
  // a length the demuxer reads at any offset, as from a file; the size
  // stays unknown to the source all the same: told it, the type finders
  // would read the resource's end first, and wait for the whole of it.
  // Without one, a demuxer that reads at will looks past its last atom
  // for another, and that look waits for the whole body: the source pushes
  // the bytes in order instead, and a seek (a loop) asks for its offset.
  const auto setUp = +[](GstElement* /*playbin*/, GstElement* element, gpointer data) {
    if (!GST_IS_APP_SRC(element)) return;
    const auto& self = *static_cast<std::shared_ptr<NetworkVideo>*>(data);
    auto* source = GST_APP_SRC(element);
    const auto type =
        self->window_.total() ? GST_APP_STREAM_TYPE_RANDOM_ACCESS : GST_APP_STREAM_TYPE_SEEKABLE;
    g_object_set(source, "stream-type", type, "format", GST_FORMAT_BYTES, nullptr);
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = onNeedData;
    callbacks.seek_data = onSeekData;
    gst_app_src_set_callbacks(source, &callbacks, new Feed{self, &self->window_}, deleteFeed);
    GstPad* pad = gst_element_get_static_pad(element, "src");
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_UPSTREAM |
                                                   GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      onFlush, &self->window_, nullptr);
    gst_object_unref(pad);
  };
  g_signal_connect_data(
      playbin, "source-setup", G_CALLBACK(setUp), new std::shared_ptr<NetworkVideo>(video),
      [](gpointer data, GClosure*) { deleteVideo(data); }, GConnectFlags(0));
  readQueue().async([video] { video->read(); });
  return video;
}

void NetworkVideo::collectHead(std::span<const std::uint8_t> bytes) {
  if (headAnnounced_) return;
  const auto count = std::min(bytes.size(), kHeadBytes - head_.size());
  head_.insert(head_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
  if (head_.size() == kHeadBytes) announceHead();
}

void NetworkVideo::announceHead() {
  if (std::exchange(headAnnounced_, true)) return;
  GstTypeFindProbability probability = GST_TYPE_FIND_NONE;
  GstCaps* caps = head_.empty() ? nullptr
                                : gst_type_find_helper_for_data(nullptr, head_.data(), head_.size(),
                                                                &probability);
  if (caps && probability >= GST_TYPE_FIND_MAXIMUM) {
    certainType_ = caps;
  } else if (caps) {
    gst_caps_unref(caps);
  }
  head_ = {};
  mainQueue()->async([self = shared_from_this()] {
    if (self->cancelled_) return;
    auto headRead = std::move(self->headRead_);
    headRead();
  });
}

void NetworkVideo::read() {
  while (const auto next = window_.nextTransfer()) {
    transfer(*next);
    // Ended or failed before its head was all there: what came is the head.
    announceHead();
  }
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  finishedChanged_.notify_all();
}

void NetworkVideo::transfer(const StreamWindow::Transfer& next) {
  const auto url = URL::fromString(url_);
  if (!url) {
    window_.fail("Its address could not be read");
    return;
  }
  const auto& session = *sharedURLSession();
  URLRequest request(*url);
  // "bytes=0-" too, as browsers ask for media: a 206 tells the length of a
  // body sent without one, a 200 that the server ignores ranges.
  if (next.asksRange) request.setValue("bytes=" + std::to_string(next.from) + "-", "Range");
  std::uint64_t at = 0;
  bool began = false;
  const auto beginBody = [&](const HTTPURLResponse& response) {
    if (response.statusCode == 416 && next.asksRange) {
      // Asked from past the end: the resource ends before there.
      const auto range = contentRangeOf(response);
      const auto total = range ? range->total : std::nullopt;
      if (!total || *total <= next.from) {
        window_.endsBefore(next.from, total);
        return false;
      }
    }
    if (response.statusCode < 200 || response.statusCode > 299) {
      window_.fail("Its server answered with status " + std::to_string(response.statusCode));
      return false;
    }
    const auto place = placeOf(response, next.from);
    if (!place) {
      // Its bytes cannot be placed: the whole body, anew.
      window_.rangesRefused();
      return false;
    }
    at = place->start;
    began = true;
    return window_.begin(place->start, place->total, response.statusCode == 206);
  };
  URLSession::BodyReceiver receiver;
  receiver.response = beginBody;
  receiver.bytes = [&](std::span<const std::uint8_t> bytes) {
    if (at == head_.size()) collectHead(bytes);
    at += bytes.size();
    return window_.append(bytes);
  };
  try {
    const auto response = session.stream(request, receiver, next.stop);
    // An empty body reaches no receiver.
    if (!began && !beginBody(response)) return;
    window_.transferEnded();
  } catch (const URLError& error) {
    // Stopped: the video went, or the window wants no more of it.
    if (error.code() == URLError::Code::cancelled || next.stop.stop_requested()) return;
    if (error.code() == URLError::Code::dataLengthExceedsMaximum) {
      window_.fail(reasonFor(error));
    } else {
      window_.transferBroken(reasonFor(error));
    }
  }
}

void NetworkVideo::setStallLimit(std::chrono::milliseconds limit) {
  stallLimit_ = limit.count();
}

std::optional<std::string> NetworkVideo::failureReason() const {
  return window_.failure();
}

void NetworkVideo::cancel() {
  cancelled_ = true;
  headRead_ = nullptr;
  window_.cancel();
}

void NetworkVideo::waitUntilFinished() {
  std::unique_lock lock(mutex_);
  finishedChanged_.wait(lock, [&] { return finished_; });
}

}  // namespace platform::detail
