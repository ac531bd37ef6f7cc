#include "tools/sandbox-service/sandbox_service.h"

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <cctype>
#include <thread>

namespace sandbox {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct Script {
  std::string method;
  std::string path;
  bool prefix = false;
  std::vector<ScriptedResponse> responses;
  std::size_t served = 0;
};

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
  const std::string wanted = lower(name);
  for (const auto& [key, value] : headers) {
    if (key == wanted) return value;
  }
  return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const {
  const std::string wanted = lower(name);
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& entry) { return entry.first == wanted; });
}

struct SandboxService::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::vector<Script> scripts;
  std::vector<RecordedRequest> received;

  void record(const httplib::Request& request) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.target.substr(0, request.target.find('?'));
    for (const auto& [key, value] : request.params) recorded.query[key] = value;
    for (const auto& [key, value] : request.headers) recorded.headers.emplace_back(lower(key), value);
    recorded.body = request.body;
    for (const auto& [name, file] : request.files) {
      recorded.parts.push_back({file.name, file.filename, file.content_type, file.content});
    }
    std::lock_guard lock(mutex);
    received.push_back(std::move(recorded));
  }

  // The scripted answer for the request, if any.
  std::optional<ScriptedResponse> scripted(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex);
    for (auto& script : scripts) {
      const bool matches = script.prefix ? path.starts_with(script.path) : path == script.path;
      if (script.method != method || !matches || script.responses.empty()) continue;
      const std::size_t index = std::min(script.served, script.responses.size() - 1);
      ++script.served;
      return script.responses[index];
    }
    return std::nullopt;
  }

  void handle(const httplib::Request& request, httplib::Response& response) {
    record(request);
    const std::string path = request.target.substr(0, request.target.find('?'));
    if (auto answer = scripted(request.method, path)) {
      if (answer->delay.count() > 0) std::this_thread::sleep_for(answer->delay);
      response.status = answer->status;
      for (const auto& [name, value] : answer->headers) response.set_header(name, value);
      response.set_content(answer->body, answer->contentType);
      return;
    }
    response.status = 404;
    response.set_content(R"({"error":"no answer for )" + request.method + " " + path + R"("})",
                         "application/json");
  }
};

SandboxService::SandboxService() : impl_(std::make_unique<Impl>()) {
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    impl_->handle(request, response);
  };
  const std::string any = R"(/.*)";
  impl_->server.Get(any, handler);
  impl_->server.Post(any, handler);
  impl_->server.Put(any, handler);
  impl_->server.Patch(any, handler);
  impl_->server.Delete(any, handler);
}

SandboxService::~SandboxService() { stop(); }

int SandboxService::start(int port) {
  if (port == 0) {
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  } else {
    impl_->port = impl_->server.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (impl_->port <= 0) throw std::runtime_error("The sandbox service could not bind its port");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return impl_->port;
}

void SandboxService::stop() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int SandboxService::port() const { return impl_->port; }

std::string SandboxService::baseURL() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port);
}

void SandboxService::script(const std::string& method, const std::string& path,
                            std::vector<ScriptedResponse> responses) {
  std::lock_guard lock(impl_->mutex);
  std::erase_if(impl_->scripts, [&](const Script& s) {
    return s.method == method && s.path == path && !s.prefix;
  });
  impl_->scripts.insert(impl_->scripts.begin(), Script{method, path, false, std::move(responses)});
}

void SandboxService::scriptPrefix(const std::string& method, const std::string& prefix,
                                  std::vector<ScriptedResponse> responses) {
  std::lock_guard lock(impl_->mutex);
  std::erase_if(impl_->scripts, [&](const Script& s) {
    return s.method == method && s.path == prefix && s.prefix;
  });
  impl_->scripts.push_back(Script{method, prefix, true, std::move(responses)});
}

std::vector<RecordedRequest> SandboxService::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

std::vector<RecordedRequest> SandboxService::requests(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> matching;
  for (const auto& request : impl_->received) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

void SandboxService::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->received.clear();
}

}  // namespace sandbox
