/*
 * Exercises registration, lookup, property reading and instance creation with a small base and
 * derived pair. Most tests build a runtime of their own, so names registered in one cannot clash
 * with another; the last looks only at the identity of the shared one. The definitions are made by
 * functions because registering consumes one, and some tests need the same definition twice.
 */
#include "platform/runtime/object_runtime.h"

#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Wrapper metadata as a cross-platform plug-in would ship it.
struct BaseMetadata : RuntimeObject {
  std::string pluginPlatform = "flutter";
};
struct DerivedMetadata : BaseMetadata {
  std::string pluginVersion = "2.1.0";
};

// The name can be changed so that the threaded test can register many classes from one definition.
RuntimeClassDefinition baseDefinition(std::string name = "BaseMetadata") {
  return {std::move(name),
          std::nullopt,
          {{"pluginPlatform",
            [](const RuntimeObject& object) {
              // The cast is unchecked and relies on value() being given an instance of the
              // declaring class or a subclass.
              return std::any(static_cast<const BaseMetadata&>(object).pluginPlatform);
            }}},
          [] { return std::make_shared<BaseMetadata>(); }};
}

RuntimeClassDefinition derivedDefinition() {
  // Names its superclass as text, so the base must be registered in the same runtime first.
  return {"DerivedMetadata",
          "BaseMetadata",
          {{"pluginVersion",
            [](const RuntimeObject& object) {
              return std::any(static_cast<const DerivedMetadata&>(object).pluginVersion);
            }}},
          [] { return std::make_shared<DerivedMetadata>(); }};
}

TEST(ObjectRuntimeTest, LooksClassesUpByName) {
  ObjectRuntime runtime;
  auto registered = runtime.registerClass(baseDefinition());
  EXPECT_EQ(runtime.lookUpClass("BaseMetadata"), registered);
  EXPECT_EQ(registered->name(), "BaseMetadata");
  EXPECT_EQ(runtime.lookUpClass("PluginMetadata"), nullptr);
  runtime.removeClass("BaseMetadata");
  EXPECT_EQ(runtime.lookUpClass("BaseMetadata"), nullptr);
}

TEST(ObjectRuntimeTest, ListsOnlyTheClassesOwnPropertiesButReadsInheritedOnes) {
  ObjectRuntime runtime;
  runtime.registerClass(baseDefinition());
  auto derived = runtime.registerClass(derivedDefinition());
  // Only the derived class's own name is listed, although the base is linked and readable.
  EXPECT_EQ(derived->declaredPropertyNames(), std::vector<std::string>{"pluginVersion"});
  EXPECT_EQ(derived->superclass(), runtime.lookUpClass("BaseMetadata"));
  auto instance = derived->createInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(std::any_cast<std::string>(derived->value(*instance, "pluginVersion")), "2.1.0");
  // Not found in the derived class, so the read moves on to the base, whose reader receives the
  // derived instance.
  EXPECT_EQ(std::any_cast<std::string>(derived->value(*instance, "pluginPlatform")), "flutter");
  EXPECT_FALSE(derived->value(*instance, "unknown").has_value());
}

TEST(ObjectRuntimeTest, EachCreationMakesANewInstance) {
  ObjectRuntime runtime;
  auto cls = runtime.registerClass(baseDefinition());
  // Both temporaries live until the comparison ends, so a reused address cannot make two instances
  // look equal.
  EXPECT_NE(cls->createInstance(), cls->createInstance());
  // A null makeInstance stands for a class without a plain constructor.
  auto abstract = runtime.registerClass({"Abstract", std::nullopt, {}, nullptr});
  EXPECT_EQ(abstract->createInstance(), nullptr);
}

TEST(ObjectRuntimeTest, RefusesDuplicateNamesAndUnknownSuperclasses) {
  ObjectRuntime runtime;
  // Fails because the base is not registered yet, not because of the derived name.
  EXPECT_THROW(runtime.registerClass(derivedDefinition()), std::invalid_argument);
  auto first = runtime.registerClass(baseDefinition());
  EXPECT_THROW(runtime.registerClass(baseDefinition()), std::invalid_argument);
  // The refused duplicate must leave the first registration in place.
  EXPECT_EQ(runtime.lookUpClass("BaseMetadata"), first);
}

TEST(ObjectRuntimeTest, RegistersAndLooksUpFromManyThreads) {
  ObjectRuntime runtime;
  constexpr int kThreads = 4;
  // Holds the threads until all four have arrived, so that their registrations overlap.
  std::latch start(kThreads);
  {
    // The enclosing block joins the threads as the vector is destroyed, so the lookup after it
    // sees finished work.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        for (int i = 0; i < 50; ++i) {
          // The thread and loop numbers make 4 × 50 = 200 distinct names, so no registration
          // should throw.
          const auto name = "Class" + std::to_string(t) + "_" + std::to_string(i);
          runtime.registerClass(baseDefinition(name));
          EXPECT_NE(runtime.lookUpClass(name), nullptr);
        }
      });
    }
  }
  // The last name of the last thread: t = 3, i = 49.
  EXPECT_NE(runtime.lookUpClass("Class3_49"), nullptr);
}

TEST(ObjectRuntimeTest, TheSharedRuntimeIsOneForTheProcess) {
  EXPECT_EQ(&ObjectRuntime::shared(), &ObjectRuntime::shared());
}

}  // namespace
}  // namespace platform
