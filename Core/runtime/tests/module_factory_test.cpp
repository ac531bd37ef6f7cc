/*
 * Checks which executor the factory picks for a step, and how the executor cache keeps and drops
 * its entries. choose() builds the registrations of a row, hands the factory builders that return
 * labelled executors, and reads the label back, so each rule shows up as a plain string. In these
 * rows nfc runs natively or is unavailable, but is never sent to the web. Other hosted modules go
 * to the web when the factory is web only, when an enabled override names them, or when no native
 * module is registered for them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/runtime/dynamic_registration_module_factory.h"
#include "Core/runtime/module_executor_cache.h"
#include "Core/runtime/tests/inert_capture_module.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::InertCaptureModule;

// Stands for a module the integrator registered. With nativeModule false it still hands out an
// object, but one that is no capture module, so the factory has to look at the type and not just
// for null.
class Registration : public PXFlexModuleFactory {
 public:
  Registration(std::string name, bool nativeModule)
      : name_(std::move(name)), native_(nativeModule) {}
  std::optional<std::string> moduleName() const override { return name_; }
  std::string moduleVersion() const override { return "1"; }
  // Each call makes a new object and is counted, which lets a test see how often the factory asks.
  std::shared_ptr<platform::RuntimeObject> captureModule() const override {
    ++reads;
    if (native_) return std::make_shared<InertCaptureModule>();
    return std::make_shared<platform::RuntimeObject>();
  }
  // Mutable because captureModule() is const.
  mutable int reads = 0;

 private:
  std::string name_;
  bool native_;
};

// An executor that only tells which road made it.
class LabelledExecutor : public ModuleExecuting {
 public:
  explicit LabelledExecutor(std::string label) : label(std::move(label)) {}
  // Derived from the label: "web document" is web, while "native nfc" and "nfc-unavailable" both
  // count as native.
  ModuleVariant variant() const override {
    return label.starts_with("web") ? ModuleVariant::web : ModuleVariant::native;
  }
  void prefetch(const Instruction&, std::stop_token) override {}
  ExecutionResult execute(const Instruction&, std::stop_token) override {
    return ExecutionResult::skip();
  }
  void cleanup() override {}
  std::string label;
};

struct FactoryRow {
  std::string name;
  portica::Module module;
  std::vector<std::string> registered;  // "<name>" native, "<name>?" not a native module
  bool webOnly;
  ModuleOverrides overrides;
  std::string expected;  // "native <name>", "web <name>" or "nfc-unavailable"
};

void PrintTo(const FactoryRow& row, std::ostream* out) {
  *out << row.name;
}

// Gives three cases: no value leaves the web setting out, false sets it to disabled, and true to
// enabled. The rows expect the first two to change nothing.
SDKConfigResponse::ModuleOverride useWeb(std::optional<bool> enabled) {
  SDKConfigResponse::ModuleOverride override;
  if (enabled) override.shouldUseWeb = SDKConfigResponse::WebModuleOverride{*enabled};
  return override;
}

std::string choose(const FactoryRow& row) {
  PXFlexModuleRegistration::Modules modules;
  // Taken by copy because the marker is cut off below: "document?" is registered under "document",
  // with an object that is no native module.
  for (auto name : row.registered) {
    const bool native = !name.ends_with("?");
    if (!native) name.pop_back();
    modules[name] = std::make_shared<Registration>(name, native);
  }
  // The builders come in the order web, native, nfc unavailable. Each label starts with the road
  // taken, so a mix-up between them shows in the result.
  DynamicRegistrationModuleFactory factory(
      nullptr, row.webOnly, modules,
      [](const auto&, const std::string& name) {
        return std::make_shared<LabelledExecutor>("web " + name);
      },
      [](const std::shared_ptr<SDKCaptureModuleProtocol>& module, const auto&,
         const std::string& name) {
        // The native builder must be given the object the registration returned, already cast to a
        // capture module.
        EXPECT_NE(std::dynamic_pointer_cast<InertCaptureModule>(module), nullptr);
        return std::make_shared<LabelledExecutor>("native " + name);
      },
      [] { return std::make_shared<LabelledExecutor>("nfc-unavailable"); });
  const Instruction instruction("step", std::nullopt, JSON::emptyObject(), nullptr, row.module,
                                WebBridgeVersion::manuallyMapped);
  auto executor = factory.moduleExecutor(instruction, nullptr, row.overrides);
  // The cast holds because each builder above returns a LabelledExecutor.
  return std::dynamic_pointer_cast<LabelledExecutor>(executor)->label;
}

class ExecutorChoiceTest : public ::testing::TestWithParam<FactoryRow> {};

TEST_P(ExecutorChoiceTest, TakesTheExecutorTheRulesName) {
  EXPECT_EQ(choose(GetParam()), GetParam().expected);
}

// The version is the same for all rows, since none of them turns on it.
const auto hosted = [](std::string name) { return portica::Module::hosted(std::move(name), "7"); };

// The rows show which rule beats which. For nfc, registration alone decides, ahead of web only and
// of overrides. For document, web only beats a registration, an enabled override does too, and a
// disabled one falls back to the registration. A registration without a native module counts as
// none, which means web for document and unavailable for nfc.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExecutorChoiceTest,
    ::testing::Values(
        FactoryRow{
            "nfc registered and web only: native", hosted("nfc"), {"nfc"}, true, {}, "native nfc"},
        FactoryRow{"nfc unregistered: unavailable whatever the overrides",
                   hosted("nfc"),
                   {},
                   false,
                   {{"nfc", useWeb(true)}},
                   "nfc-unavailable"},
        FactoryRow{"nfc registration not a native module: unavailable",
                   hosted("nfc"),
                   {"nfc?"},
                   false,
                   {},
                   "nfc-unavailable"},
        FactoryRow{"nfc overridden to web: native all the same",
                   hosted("nfc"),
                   {"nfc"},
                   false,
                   {{"nfc", useWeb(true)}},
                   "native nfc"},
        FactoryRow{"web only: web for a registered module",
                   hosted("document"),
                   {"document"},
                   true,
                   {},
                   "web document"},
        FactoryRow{
            "registered: native", hosted("document"), {"document"}, false, {}, "native document"},
        FactoryRow{"override enabled: web",
                   hosted("document"),
                   {"document"},
                   false,
                   {{"document", useWeb(true)}},
                   "web document"},
        FactoryRow{"override disabled: as without one",
                   hosted("document"),
                   {"document"},
                   false,
                   {{"document", useWeb(false)}},
                   "native document"},
        FactoryRow{"override without web setting: as without one",
                   hosted("document"),
                   {"document"},
                   false,
                   {{"document", useWeb(std::nullopt)}},
                   "native document"},
        FactoryRow{"override of another module: native",
                   hosted("document"),
                   {"document"},
                   false,
                   {{"facePhoto", useWeb(true)}},
                   "native document"},
        FactoryRow{
            "no override, no registration: web", hosted("document"), {}, false, {}, "web document"},
        FactoryRow{"registration not a native module: web",
                   hosted("document"),
                   {"document?"},
                   false,
                   {},
                   "web document"},
        FactoryRow{"external and web only: web named by its address",
                   portica::Module::external("https://modules.example.test/face"),
                   {},
                   true,
                   {},
                   "web https://modules.example.test/face"}),
    kit::testing::RowName());

// The capture module must not be kept between lookups, nor read twice within one: two lookups give
// exactly two reads. The web and nfc builders can be null because a registered document without
// overrides needs neither.
TEST(ExecutorChoiceTest, AskesTheRegistrationForItsModuleAtEveryLookup) {
  auto registration = std::make_shared<Registration>("document", true);
  DynamicRegistrationModuleFactory factory(
      nullptr, false, {{"document", registration}}, nullptr,
      [](const auto&, const auto&, const std::string& name) {
        return std::make_shared<LabelledExecutor>("native " + name);
      },
      nullptr);
  const Instruction instruction("step", std::nullopt, JSON::emptyObject(), nullptr,
                                hosted("document"), WebBridgeVersion::manuallyMapped);
  factory.moduleExecutor(instruction, nullptr, {});
  factory.moduleExecutor(instruction, nullptr, {});
  EXPECT_EQ(registration->reads, 2);
}

TEST(ExecutorChoiceDeathTest, AnExternalModuleStopsTheProcess) {
  // In this style the child process starts the test program anew and does not go on from a plain
  // fork, which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Web only is off here, and that makes the difference: with it on, the table above has an
  // external module run on the web. The expected label stays empty because choose() does not read
  // it.
  EXPECT_DEATH(
      choose(FactoryRow{
          "external", portica::Module::external("https://x.example.test"), {}, false, {}, ""}),
      "Not yet supported");
}

// The entries hold shared pointers, so the test follows both the lookups and the use counts, to
// see that replacing and removing really release the executors.
TEST(ModuleExecutorCacheTest, KeepsTheLastEntryPerInstructionAndForgetsOnRemoval) {
  ModuleExecutorCache cache;
  auto first = std::make_shared<LabelledExecutor>("first");
  auto second = std::make_shared<LabelledExecutor>("second");
  EXPECT_FALSE(cache.entry("a").has_value());
  EXPECT_FALSE(cache.contains("a"));

  cache.store({first, nullptr}, "a");
  // Storing under a key already in use replaces the entry, and the cache's hold on the first
  // executor ends here.
  cache.store({second, nullptr}, "a");
  ASSERT_TRUE(cache.entry("a").has_value());
  EXPECT_EQ(cache.entry("a")->executor, second);
  EXPECT_TRUE(cache.contains("a"));

  // Removing an unknown key is allowed and must leave the other entries alone.
  cache.removeEntry("absent");
  EXPECT_TRUE(cache.contains("a"));
  cache.removeEntry("a");
  EXPECT_FALSE(cache.entry("a").has_value());
  // The cache let go of both executors.
  EXPECT_EQ(second.use_count(), 1);
  // One owner is left, the test's own pointer. A count of 2 would mean that the replaced executor
  // was still held.
  EXPECT_EQ(first.use_count(), 1);
}

}  // namespace
}  // namespace core
