// Connections stay open between a session's requests: requests one after
// another share one connection (TLS and pins included), concurrent requests
// each get their own, and a cancelled request leaves the session usable. A
// request may ask for a connection of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "platform/http/tests/loopback_server.h"
#include "platform/http/tests/temporary_certificate.h"
#include "platform/http/url_session.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;

class ConnectionReuseTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The server would close a connection after five requests.
    server.routes().set_keep_alive_max_count(100);
    server.routes().Get("/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      clientPorts.insert(req.remote_port);
      res.set_content("ok", "text/plain");
    });
    server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      while (!released) std::this_thread::sleep_for(1ms);
      res.set_content("late", "text/plain");
    });
    server.start();
  }
  void TearDown() override {
    released = true;
    server.stop();
  }

  bool tls() const { return GetParam(); }
  URLSession session() const {
    URLSessionConfiguration configuration;
    if (tls()) {
      configuration.trustedCertificateAuthorityFile = certificate->certificateFile;
      configuration.pinnedPublicKeyHashes = {certificate->publicKeyPin};
    }
    return URLSession(configuration);
  }
  URL url(const std::string& path) const {
    return *URL::fromString(tls() ? server.url(path, "https", "localhost") : server.url(path));
  }
  std::size_t connections() {
    std::lock_guard lock(mutex);
    return clientPorts.size();
  }

  testing::TemporaryCertificate certificate;
  std::mutex mutex;
  std::set<int> clientPorts;  // one per connection the server accepted
  std::atomic<bool> released = false;
  LoopbackServer server{tls() ? testing::tlsServer(*certificate)
                              : std::make_unique<httplib::Server>()};
};

TEST_P(ConnectionReuseTest, RequestsOneAfterAnotherShareAConnection) {
  const URLSession session = this->session();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(session.data(url("/")).first.toString(), "ok");
  EXPECT_EQ(connections(), 1u);
}

TEST_P(ConnectionReuseTest, ConcurrentRequestsAllSucceed) {
  const URLSession session = this->session();
  std::atomic<int> succeeded = 0;
  {
    std::vector<std::jthread> clients;
    for (int client = 0; client < 6; ++client) {
      clients.emplace_back([&] {
        for (int i = 0; i < 5; ++i) {
          if (session.data(url("/")).first.toString() == "ok") ++succeeded;
        }
      });
    }
  }
  EXPECT_EQ(succeeded, 30);
  EXPECT_LE(connections(), 6u);
}

TEST_P(ConnectionReuseTest, ACancelledRequestLeavesTheSessionUsable) {
  const URLSession session = this->session();
  EXPECT_EQ(session.data(url("/")).first.toString(), "ok");
  std::stop_source stop;
  std::jthread canceller([&] {
    std::this_thread::sleep_for(100ms);
    stop.request_stop();
  });
  try {
    session.data(url("/slow"), stop.get_token());
    ADD_FAILURE() << "not cancelled";
  } catch (const URLError& error) {
    EXPECT_EQ(error.code(), URLError::Code::cancelled);
  }
  EXPECT_EQ(session.data(url("/")).first.toString(), "ok");
}

// Opened for it and closed after it: the next request goes on on the
// connection kept before, and asks nothing new unless it says so.
TEST_P(ConnectionReuseTest, ARequestForANewConnectionOpensOneOfItsOwn) {
  const URLSession session = this->session();
  EXPECT_EQ(session.data(url("/")).first.toString(), "ok");
  URLRequest own(url("/"));
  own.newConnection = true;
  EXPECT_EQ(session.data(own).first.toString(), "ok");
  EXPECT_EQ(connections(), 2u);
  EXPECT_EQ(session.data(url("/")).first.toString(), "ok");
  EXPECT_EQ(session.data(url("/")).first.toString(), "ok");
  EXPECT_EQ(connections(), 2u) << "the request after it did not go on the kept connection";
  EXPECT_EQ(session.data(own).first.toString(), "ok");
  EXPECT_EQ(connections(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ConnectionReuseTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "https" : "http"; });

}  // namespace
}  // namespace platform
