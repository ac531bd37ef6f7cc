#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Core/foundation/environment_metadata.h"
#include "Core/foundation/flex_module_registration.h"
#include "Core/foundation/integration_metadata.h"
#include "platform/coding/coding.h"

namespace core {
namespace {

// Reports a fixed name and version. captureModule() returns null, so the fake suits registration
// and lookup but cannot supply a module; a name of nullopt produces the nameless factory that the
// registry has to drop.
class FakeFactory : public PXFlexModuleFactory {
 public:
  FakeFactory(std::optional<std::string> name, std::string version)
      : name_(std::move(name)), version_(std::move(version)) {}
  std::optional<std::string> moduleName() const override { return name_; }
  std::string moduleVersion() const override { return version_; }
  std::shared_ptr<platform::RuntimeObject> captureModule() const override { return nullptr; }

 private:
  std::optional<std::string> name_;
  std::string version_;
};

// The registry lives as long as the process: every test, and every repetition
// of it, registers names of its own.
std::string uniqueName(const std::string& base) {
  // The test's name alone would come back when a test is repeated in the same process; the counter
  // keeps rising, so "face" may become "face.ReadRightAfterRegisterSeesTheModule.1" and later end
  // in another number. Call this only while a test runs, as current_test_info() is null otherwise.
  static std::atomic<int> counter{0};
  return base + "." + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
         std::to_string(++counter);
}

TEST(FlexModuleRegistrationTest, ReadRightAfterRegisterSeesTheModule) {
  const auto name = uniqueName("face");
  auto factory = std::make_shared<FakeFactory>(name, "1.0");
  PXFlexModuleRegistration::registerModule(factory);
  const auto modules = PXFlexModuleRegistration::registeredModules();
  ASSERT_EQ(modules.count(name), 1u);
  // Compares shared pointers, so the registry must hand back the very object that was registered,
  // not an equal one.
  EXPECT_EQ(modules.at(name), factory);
}

TEST(FlexModuleRegistrationTest, LaterRegistrationOfTheSameNameWins) {
  const auto name = uniqueName("doc");
  PXFlexModuleRegistration::registerModule(std::make_shared<FakeFactory>(name, "1.0"));
  PXFlexModuleRegistration::registerModule(std::make_shared<FakeFactory>(name, "2.0"));
  EXPECT_EQ(PXFlexModuleRegistration::registeredModules().at(name)->moduleVersion(), "2.0");
}

TEST(FlexModuleRegistrationTest, SnapshotDoesNotChangeAfterwards) {
  const auto name = uniqueName("nfc");
  const auto before = PXFlexModuleRegistration::registeredModules();
  PXFlexModuleRegistration::registerModule(std::make_shared<FakeFactory>(name, "1.0"));
  // The snapshot taken earlier still lacks the name while a fresh read has it, so a caller may
  // keep or iterate a snapshot while others register.
  EXPECT_EQ(before.count(name), 0u);
  EXPECT_EQ(PXFlexModuleRegistration::registeredModules().count(name), 1u);
}

// Neither a factory without a name nor a null pointer may add an entry or throw. With no name to
// look up, the test compares the registry's size before and after.
TEST(FlexModuleRegistrationTest, RegistrationsWithoutANameAreDropped) {
  const auto before = PXFlexModuleRegistration::registeredModules();
  PXFlexModuleRegistration::registerModule(std::make_shared<FakeFactory>(std::nullopt, "1.0"));
  PXFlexModuleRegistration::registerModule(nullptr);
  EXPECT_EQ(PXFlexModuleRegistration::registeredModules().size(), before.size());
}

TEST(FlexModuleRegistrationTest, ConcurrentRegistrationsAndReadsAllLand) {
  // The closing slash ends the counter in the prefix: without it, a prefix ending in "1" would
  // also match names whose counter is 10.
  const auto base = uniqueName("m") + "/";
  {
    // The vector's destructor joins the threads at the end of this scope, so the registrations are
    // complete before the final read below.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      // The thread number is captured by value because the loop goes on changing its own; the base
      // name is shared by reference and outlives the threads.
      threads.emplace_back([&, t] {
        for (int i = 0; i < 25; ++i) {
          PXFlexModuleRegistration::registerModule(std::make_shared<FakeFactory>(
              base + std::to_string(t) + "." + std::to_string(i), "1"));
          (void)PXFlexModuleRegistration::registeredModules();
        }
      });
    }
  }
  const auto modules = PXFlexModuleRegistration::registeredModules();
  int found = 0;
  for (const auto& [name, factory] : modules) {
    if (name.rfind(base, 0) == 0) ++found;
  }
  // Four threads register 25 names each, from "0.0" to "3.24" after the prefix. A registration
  // lost to a race would leave fewer than 100.
  EXPECT_EQ(found, 100);
}

// --- Wrapper metadata -----------------------------------------------------------------

struct MetadataObject : platform::RuntimeObject {};

// Builds a property that ignores the instance and yields its own copy of the text. The std::any
// holds a std::string, which matters because a value of another type is treated as absent.
platform::RuntimeProperty constant(std::string name, std::string value) {
  return {std::move(name), [value](const platform::RuntimeObject&) { return std::any(value); }};
}

class IntegrationMetadataTest : public ::testing::Test {
 protected:
  // The runtime is shared by the whole process, so a class left behind would turn the "native"
  // result of a later test into a wrapper's. Removal must also come before the fixture goes, since
  // the registered creator captures it.
  void TearDown() override {
    auto& runtime = platform::ObjectRuntime::shared();
    runtime.removeClass("PluginMetadata");
    runtime.removeClass("PluginMetadataBase");
  }

  void registerPluginMetadata(std::vector<platform::RuntimeProperty> properties,
                              std::optional<std::string> superclass = std::nullopt) {
    platform::ObjectRuntime::shared().registerClass(
        {"PluginMetadata", std::move(superclass), std::move(properties), [this] {
           ++instances;
           return std::make_shared<MetadataObject>();
         }});
  }

  std::atomic<int> instances{0};
};

TEST_F(IntegrationMetadataTest, WithoutAWrapperTheIntegrationIsNative) {
  EXPECT_EQ(IntegrationMetadataProvider().integrationMetadata(),
            (SDKIntegrationMetadata{"core", "native", "100.16.0"}));
}

TEST_F(IntegrationMetadataTest, WrapperNamesPlatformAndVersion) {
  registerPluginMetadata(
      {constant("pluginPlatform", "flutter"), constant("pluginVersion", "3.2.1")});
  EXPECT_EQ(IntegrationMetadataProvider().integrationMetadata(),
            (SDKIntegrationMetadata{"core", "flutter", "3.2.1"}));
  // Platform and version are two property reads, and each creates its own object through the
  // registered creator.
  EXPECT_EQ(instances, 2) << "one new instance per property read";
}

TEST_F(IntegrationMetadataTest, MissingVersionFallsBackToTheKitsVersion) {
  registerPluginMetadata({constant("pluginPlatform", "reactNative")});
  EXPECT_EQ(IntegrationMetadataProvider().integrationMetadata(),
            (SDKIntegrationMetadata{"core", "reactNative", "100.16.0"}));
}

TEST_F(IntegrationMetadataTest, InheritedPropertyCountsAsAbsent) {
  platform::ObjectRuntime::shared().registerClass(
      {"PluginMetadataBase", std::nullopt, {constant("pluginPlatform", "flutter")}, [] {
         return std::make_shared<MetadataObject>();
       }});
  // The subclass declares nothing itself, so the platform named by its superclass must not be
  // picked up.
  registerPluginMetadata({}, "PluginMetadataBase");
  EXPECT_EQ(IntegrationMetadataProvider().integrationMetadata().integration, "native");
}

TEST_F(IntegrationMetadataTest, NonStringValueCountsAsAbsent) {
  registerPluginMetadata(
      {{"pluginPlatform", [](const platform::RuntimeObject&) { return std::any(42); }}});
  // The property exists but holds an int, so the lookup yields no platform and falls back instead
  // of throwing.
  EXPECT_EQ(IntegrationMetadataProvider().integrationMetadata().integration, "native");
}

TEST_F(IntegrationMetadataTest, PropertyReaderListsOnlyDeclaredProperties) {
  registerPluginMetadata({constant("pluginPlatform", "x"), constant("other", "y")});
  const auto runtimeClass = platform::ObjectRuntime::shared().lookUpClass("PluginMetadata");
  ASSERT_NE(runtimeClass, nullptr);
  EXPECT_EQ(PXRuntimePropertyReader::propertiesListOfClass(*runtimeClass),
            (std::vector<std::string>{"pluginPlatform", "other"}));
  EXPECT_TRUE(PXRuntimePropertyReader::isPropertyAvailable("other", *runtimeClass));
  // A property the class lacks gives a result with the requested name and no value. The check on
  // the instance count shows that the declaration is consulted before an object is created.
  const auto missing = PXRuntimePropertyReader::propertyValue("pluginVersion", *runtimeClass);
  EXPECT_EQ(missing.propertyName, "pluginVersion");
  EXPECT_FALSE(missing.propertyValue.has_value());
  EXPECT_EQ(instances, 0) << "no instance for a property the class lacks";
}

// An absent version is left out of the JSON rather than written as null, and reads back as
// nullopt. The integration is required: without it, decoding throws.
TEST(SDKIntegrationMetadataTest, CodesOnlyAPresentVersion) {
  EXPECT_EQ(platform::JSONEncoder().encodeToString(SDKIntegrationMetadata{"core", "native", {}}),
            R"({"variant":"core","integration":"native"})");
  EXPECT_EQ(
      platform::JSONEncoder().encodeToString(SDKIntegrationMetadata{"core", "flutter", "3.2.1"}),
      R"({"variant":"core","integration":"flutter","integrationVersion":"3.2.1"})");
  EXPECT_EQ(platform::JSONDecoder().decode<SDKIntegrationMetadata>(
                R"({"variant":"core","integration":"native"})"),
            (SDKIntegrationMetadata{"core", "native", std::nullopt}));
  EXPECT_THROW(platform::JSONDecoder().decode<SDKIntegrationMetadata>(R"({"variant":"core"})"),
               platform::DecodingError);
}

}  // namespace
}  // namespace core
