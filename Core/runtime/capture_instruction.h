#pragma once
// An element of a navigator's instruction stream: run this step (and build
// the announced ones ahead of their turn), or the flow is complete.

#include <variant>
#include <vector>

#include "Core/runtime/instruction.h"

namespace core {

struct CaptureInstruction {
  struct Next {
    Instruction instruction;
    std::vector<Instruction> prefetch;
  };
  struct Finish {
    Instruction instruction;
  };

  static CaptureInstruction next(Instruction instruction, std::vector<Instruction> prefetch) {
    return {Next{std::move(instruction), std::move(prefetch)}};
  }
  static CaptureInstruction finish(Instruction instruction) {
    return {Finish{std::move(instruction)}};
  }

  // The instruction of either case (for next, the one to run now).
  const Instruction& instruction() const {
    return std::visit([](const auto& element) -> const Instruction& { return element.instruction; },
                      value);
  }

  std::variant<Next, Finish> value;
};

}  // namespace core
