#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/url_session.h"
#include "tools/sandbox-service/sandbox_service.h"
#include "tools/sandbox-service/tests/raw_client.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;

// Requests that never end, sent a byte at a time.
const std::string dripHeaders = "GET /v4/sdk/analytics HTTP/1.1\r\nHost: a\r\nX-Slow: ";
const std::string dripBody =
    "POST /v4/sdk/analytics HTTP/1.1\r\nHost: a\r\nContent-Length: 1000000\r\n\r\n";

// Clients that connect and then send one byte of `request` (then "a"s) every
// 20 ms, or nothing when it is empty; they stop after `guard`, so that a
// service that waits for them does not wait for ever.
class SlowClients {
 public:
  SlowClients(int port, std::size_t count, std::string request,
              std::chrono::milliseconds guard = 20s) {
    for (std::size_t i = 0; i < count; ++i) clients_.push_back(std::make_unique<RawClient>(port));
    if (request.empty()) return;
    dripping_ = std::jthread([this, request, guard](std::stop_token stop) {
      const auto until = std::chrono::steady_clock::now() + guard;
      for (std::size_t i = 0; !stop.stop_requested() && std::chrono::steady_clock::now() < until;
           ++i) {
        const char byte = i < request.size() ? request[i] : 'a';
        for (auto& client : clients_) client->send(std::string_view(&byte, 1));
        std::this_thread::sleep_for(20ms);
      }
    });
  }

  bool allClosedByService(std::chrono::milliseconds guard) {
    for (auto& client : clients_) {
      if (!client->closedByService(guard)) return false;
    }
    return true;
  }

 private:
  std::vector<std::unique_ptr<RawClient>> clients_;
  std::jthread dripping_;
};

struct SlowClientCase {
  std::string name;
  std::string request;
  bool tls = false;
};

class SlowClientTest : public ::testing::TestWithParam<SlowClientCase> {};

TEST_P(SlowClientTest, IsDisconnectedWhenItsRequestMissesTheDeadline) {
  SandboxService service;
  const auto directory = std::filesystem::path(::testing::TempDir()) / "slow-client-certificate";
  if (GetParam().tls) {
    std::filesystem::create_directories(directory);
    service.startTLS(SandboxCertificate::make(directory.string()));
  } else {
    service.start();
  }
  service.setRequestReadTimeout(200ms);
  SlowClients client(service.port(), 1, GetParam().request);
  EXPECT_TRUE(client.allClosedByService(3s));
  EXPECT_TRUE(service.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Clients, SlowClientTest,
                         ::testing::Values(SlowClientCase{"Silent", ""},
                                           SlowClientCase{"SilentBeforeTheTLSHandshake", "", true},
                                           SlowClientCase{"DrippingItsHeaders", dripHeaders},
                                           SlowClientCase{"DrippingItsBody", dripBody}),
                         [](const auto& info) { return info.param.name; });

class SlowClientsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.start();
    // Only stopping may end these clients' connections.
    service.setRequestReadTimeout(60s);
    service.script("GET", "/v3.6/probe", {{200, "fine"}});
  }

  // The status of a request from the kit's client; an answer also shows that
  // the service has accepted every client that connected before.
  int probe() {
    platform::URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 10s;
    try {
      return platform::URLSession(configuration)
          .data(*platform::URL::fromString(service.baseURL() + "/v3.6/probe"))
          .second.statusCode;
    } catch (const platform::URLError& error) {
      ADD_FAILURE() << "No answer while slow clients are connected: " << error.what();
      return 0;
    }
  }

  SandboxService service;
};

TEST_F(SlowClientsTest, KeepNoOneElseWaiting) {
  SlowClients slow(service.port(), 20, dripHeaders);
  EXPECT_EQ(probe(), 200);
}

TEST_F(SlowClientsTest, AreDisconnectedWhenTheServiceStops) {
  SlowClients dripping(service.port(), 10, dripHeaders);
  SlowClients silent(service.port(), 10, "");
  EXPECT_EQ(probe(), 200);
  const auto started = std::chrono::steady_clock::now();
  service.stop();
  // A guard against waiting for the clients, not a speed goal.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(dripping.allClosedByService(5s));
  EXPECT_TRUE(silent.allClosedByService(5s));
}

}  // namespace
}  // namespace sandbox
