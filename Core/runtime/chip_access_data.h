#pragma once
// What the document module found out about a document's chip, carried into
// the NFC step's input and kept when the chip read is stored. The CAN
// itself is never carried: only its length.

#include "module-contracts/document_module_output.h"
#include "module-contracts/nfc_module.h"

namespace core {

template <class Target>
void copyChipAccessData(const covenary::DocumentNFC& from, Target& to) {
  to.aaChallenge = from.aaChallenge;
  to.canLength = from.canLength;
  to.hasPin = from.hasPin;
  to.pinLength = from.pinLength;
}

// The NFC step's input for a document output; without chip data the key is
// empty.
inline covenary::NfcNFCModuleInput nfcModuleInput(const covenary::DocumentModuleOutput& output,
                                                  bool required) {
  covenary::NfcNFCModuleInput input;
  if (output.nfc) {
    copyChipAccessData(*output.nfc, input);
    input.key = output.nfc->key;
  }
  input.documentType = output.documentType;
  input.documentVersion = output.documentVersion;
  input.issuingCountry = output.issuingCountry;
  input.nfcModuleInputRequired = required;
  return input;
}

}  // namespace core
