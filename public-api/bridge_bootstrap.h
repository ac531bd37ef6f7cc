#pragma once
// The payloads that start a hosted module in a web view: who the client is,
// which module or workflow task to run with which configuration, the bridge
// context and an optional previous state. The payload object itself is
// encoded, without a wrapper.

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "public-api/bridge_context.h"
#include "public-api/json_any.h"
#include "public-api/module.h"
#include "public-api/talven.h"

namespace portica {

struct ClientConfiguration {
  std::string token;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("token", &ClientConfiguration::token)};
  }
};

// Names the hosted module explicitly; the task identifiers are optional.
struct ClassicBootstrap {
  ClientConfiguration clientConfiguration;
  std::map<std::string, JSONAny> configuration;
  Module module;
  TalvenTaskInfo talven;

  static constexpr auto codingFields() {
    return std::tuple{
        platform::field("clientConfiguration", &ClassicBootstrap::clientConfiguration),
        platform::field("configuration", &ClassicBootstrap::configuration),
        platform::field("module", &ClassicBootstrap::module),
        platform::field("talven", &ClassicBootstrap::talven)};
  }
};

struct TalvenBootstrap {
  ClientConfiguration clientConfiguration;
  Talven talven;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("clientConfiguration", &TalvenBootstrap::clientConfiguration),
                      platform::field("talven", &TalvenBootstrap::talven)};
  }
};

// For a hosted module run through the manually mapped bridge.
struct ManuallyMappedBridgeBootstrap {
  ClassicBootstrap bootstrap;
  BridgeContext context;
  std::optional<JSONAny> previousState;

  static constexpr auto codingFields() {
    using B = ManuallyMappedBridgeBootstrap;
    return std::tuple{platform::field("bootstrap", &B::bootstrap),
                      platform::field("context", &B::context),
                      platform::field("previousState", &B::previousState)};
  }
};

// For a workflow task run through the raw JSON bridge; the context comes
// first here.
struct RawJSONBridgeBootstrap {
  BridgeContext context;
  std::optional<JSONAny> previousState;
  TalvenBootstrap bootstrap;

  static constexpr auto codingFields() {
    using B = RawJSONBridgeBootstrap;
    return std::tuple{platform::field("context", &B::context),
                      platform::field("previousState", &B::previousState),
                      platform::field("bootstrap", &B::bootstrap)};
  }
};

}  // namespace portica
