#pragma once
// What the document module found out about a document's chip, carried into
// the NFC step's input and kept when the chip read is stored. The CAN
// itself is never carried: only its length.

#include "module-contracts/document_module_output.h"

namespace core {

template <class Target>
void copyChipAccessData(const covenary::DocumentNFC& from, Target& to) {
  to.aaChallenge = from.aaChallenge;
  to.canLength = from.canLength;
  to.hasPin = from.hasPin;
  to.pinLength = from.pinLength;
}

}  // namespace core
