#include <gtest/gtest.h>

#include "platform/http/url_session.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace sandbox {
namespace {

class SandboxServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }

  std::pair<std::string, int> send(const std::string& method, const std::string& path,
                                   std::optional<std::string> body = std::nullopt) {
    platform::URLRequest request(*platform::URL::fromString(service.baseURL() + path));
    request.httpMethod = method;
    request.setValue("application/json", "Content-Type");
    if (body) request.httpBody = platform::Data::fromString(*body);
    auto [data, response] = session.data(request);
    return {data.toString(), response.statusCode};
  }

  SandboxService service;
  platform::URLSession session;
};

TEST_F(SandboxServiceTest, ScriptedAnswersComeInTurnAndTheLastRepeats) {
  service.script("GET", "/v3.6/runs/a%2Fb", {{503, "busy"}, {200, R"({"n":1})"}});
  EXPECT_EQ(send("GET", "/v3.6/runs/a%2Fb"), (std::pair<std::string, int>{"busy", 503}));
  EXPECT_EQ(send("GET", "/v3.6/runs/a%2Fb"), (std::pair<std::string, int>{R"({"n":1})", 200}));
  EXPECT_EQ(send("GET", "/v3.6/runs/a%2Fb").second, 200);
  EXPECT_EQ(send("GET", "/v3.6/runs/other").second, 404);
}

TEST_F(SandboxServiceTest, RecordsEveryRequest) {
  service.scriptPrefix("POST", "/v4/", {{204, ""}});
  send("POST", "/v4/sdk/analytics?x=1", R"({"events":[]})");
  const auto requests = service.requests("/v4/sdk/analytics");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, R"({"events":[]})");
  EXPECT_EQ(requests[0].query.at("x"), "1");
  EXPECT_EQ(requests[0].header("content-type"), "application/json");
  EXPECT_FALSE(requests[0].hasHeader("Authorization"));
  service.clearRequests();
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(SandboxServiceTest, ParsesMultipartBodies) {
  service.script("POST", "/upload", {{201}});
  platform::URLRequest request(*platform::URL::fromString(service.baseURL() + "/upload"));
  request.httpMethod = "POST";
  request.setValue("multipart/form-data; boundary=XyZ", "Content-Type");
  request.httpBody = platform::Data::fromString(
      "--XyZ\r\nContent-Disposition: form-data; name=\"sdk_source\"\r\n\r\nkit\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
      "Content-Type: image/jpeg\r\n\r\nJPEG\r\n--XyZ--\r\n");
  EXPECT_EQ(session.data(request).second.statusCode, 201);
  const auto parts = service.requests("/upload").at(0).parts;
  ASSERT_EQ(parts.size(), 2u);
  const auto file = std::find_if(parts.begin(), parts.end(), [](auto& p) { return p.name == "file"; });
  ASSERT_NE(file, parts.end());
  EXPECT_EQ(file->filename, "a.jpg");
  EXPECT_EQ(file->content, "JPEG");
}

}  // namespace
}  // namespace sandbox
