/*
 * Checks the edge cases of an instruction's input, equality and ready-made values, and which
 * instruction a stream element reports. The input is a closure that may be absent or may throw,
 * and equality goes by what the closures yield, not by the closures themselves. Most cases
 * therefore build instructions through one helper that varies just the input and the task
 * definition.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Core/runtime/capture_instruction.h"
#include "Core/runtime/instruction.h"

namespace core {
namespace {

// Everything else is fixed, so two results can differ only in the arguments given here.
Instruction withInput(Instruction::InputProvider input,
                      std::optional<std::string> taskDefinitionId = std::nullopt) {
  return Instruction("document", std::move(taskDefinitionId), JSON::object({{"a", 1}}),
                     std::move(input), portica::Module::hosted("document", "1"),
                     WebBridgeVersion::manuallyMapped);
}

JSON failingInput() {
  throw std::runtime_error("input is not ready");
}

TEST(InstructionEdgeTest, WithoutAnInputClosureTheInputIsNull) {
  const auto instruction = withInput(nullptr);
  EXPECT_NO_THROW(instruction.input());
  EXPECT_TRUE(instruction.input().isNull());
}

TEST(InstructionEdgeTest, AnInputClosureErrorPassesToTheCaller) {
  EXPECT_THROW(withInput(failingInput).input(), std::runtime_error);
}

// Comparing does not let the errors out. Two failing inputs are equal whatever they throw, here a
// runtime_error and the int 7, so a handler for std::exception alone would not do.
TEST(InstructionEdgeTest, ThrowingAndNullInputsDifferButTwoThrowingOnesAreEqual) {
  EXPECT_FALSE(withInput(failingInput) == withInput([] { return JSON::null(); }));
  EXPECT_TRUE(withInput(failingInput) == withInput([]() -> JSON { throw 7; }));
  // No closure gives JSON null, which is an input.
  EXPECT_FALSE(withInput(failingInput) == withInput(nullptr));
}

// Two equal definitions match, but an absent one does not act as a wildcard.
TEST(InstructionEdgeTest, ATaskDefinitionOnOneSideOnlyMakesThemUnequal) {
  EXPECT_FALSE(withInput(nullptr) == withInput(nullptr, "definition"));
  EXPECT_TRUE(withInput(nullptr, "definition") == withInput(nullptr, "definition"));
}

TEST(InstructionEdgeTest, EveryReadOfTheWorkflowWelcomeIsEqual) {
  const auto first = Instruction::talvenWelcome();
  const auto second = Instruction::talvenWelcome();
  EXPECT_TRUE(first == second);
  EXPECT_EQ(first.id, "welcome");
  EXPECT_EQ(first.module, portica::Module::hosted("welcome", "1"));
  EXPECT_EQ(first.configuration, JSON::object({{"variant", "talven"}}));
}

TEST(InstructionEdgeTest, TheCompleteInstructionHasNullInputAndConfiguration) {
  EXPECT_TRUE(Instruction::complete().input().isNull());
  EXPECT_TRUE(Instruction::complete().configuration.isNull());
  EXPECT_EQ(Instruction::complete().id, "complete");
}

TEST(InstructionEdgeTest, AStreamElementsInstructionIsItsFirstPayload) {
  const auto finish = CaptureInstruction::finish(Instruction::complete());
  EXPECT_EQ(finish.instruction().id, "complete");
  // The list after the first instruction does not affect the result; the last check repeats this
  // with an empty list.
  const auto next = CaptureInstruction::next(withInput(nullptr), {Instruction::consent()});
  EXPECT_EQ(next.instruction().id, "document");
  EXPECT_EQ(CaptureInstruction::next(withInput(nullptr), {}).instruction().id, "document");
}

}  // namespace
}  // namespace core
