#pragma once
// The base class of native capture modules with their own configuration and
// input types (both decodable from the step's JSON with snake-case keys).
//
//   class WelcomeModule final : public SDKCaptureModule<WelcomeConfiguration, WelcomeInput> {
//     RootView rootView() override { return RootView::view(welcomeScreen(), {}, ...); }
//     // a button calls continuation()->resume(ExecutionResult::output(...))
//   };
//   auto module = std::make_shared<WelcomeModule>();

#include "Core/foundation/json_coders.h"
#include "Core/foundation/json_mapping.h"
#include "Core/runtime/sdk_capture_module_base.h"

namespace core {

template <class Configuration, class Input>
class SDKCaptureModule : public SDKCaptureModuleBase {
 protected:
  // Decoded anew on every read; a decoding error is thrown.
  Configuration configuration() const {
    return mapToCodable<Configuration>(configurationJSON(), platform::JSONEncoder(),
                                       snakeDecoder());
  }
  // The instruction's input ({} when it has none); an error of the input
  // closure or of decoding is thrown.
  Input input() const {
    return mapToCodable<Input>(inputJSON(), platform::JSONEncoder(), snakeDecoder());
  }
};

}  // namespace core
