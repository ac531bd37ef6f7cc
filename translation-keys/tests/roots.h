/*
 * Lets a test run the same checks over the translation roots by looping through one table instead
 * of naming their classes. A test takes an entry from the list, passes a source to its factory and
 * gets the root back as a plain Node, whose keys it can compare with the entry's segment.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "translation-keys/biometric_token_retrieval_translations.h"
#include "translation-keys/biometric_token_storage_translations.h"
#include "translation-keys/common_translations.h"
#include "translation-keys/document_translations.h"
#include "translation-keys/face_photo_translations.h"
#include "translation-keys/lingoset_error.h"
#include "translation-keys/motion_translations.h"
#include "translation-keys/nfc_translations.h"
#include "translation-keys/retry_translations.h"
#include "translation-keys/welcome_translations.h"

namespace lingoset::test {

struct RootCase {
  std::string className;
  // Stored rather than worked out from className, since the two don't follow one pattern:
  // DocumentTranslations goes with "document", but LingosetError with "error".
  std::string segment;
  // Erases the concrete root type, so whatever a root's own create returns must convert to a
  // shared_ptr to Node.
  std::function<std::shared_ptr<Node>(std::shared_ptr<ModuleTranslationsProtocol>)> create;
};

// The ten roots, each with the segment its keys begin with.
inline const std::vector<RootCase>& allRoots() {
  // Built on the first call and shared by later ones, so the returned reference stays valid
  // between tests.
  static const std::vector<RootCase> roots{
      {"CommonTranslations", "common",
       [](auto source) { return CommonTranslations::create(source); }},
      {"DocumentTranslations", "document",
       [](auto source) { return DocumentTranslations::create(source); }},
      {"FacePhotoTranslations", "facePhoto",
       [](auto source) { return FacePhotoTranslations::create(source); }},
      {"MotionTranslations", "motion",
       [](auto source) { return MotionTranslations::create(source); }},
      {"NfcTranslations", "nfc", [](auto source) { return NfcTranslations::create(source); }},
      {"RetryTranslations", "retry", [](auto source) { return RetryTranslations::create(source); }},
      {"WelcomeTranslations", "welcome",
       [](auto source) { return WelcomeTranslations::create(source); }},
      {"LingosetError", "error", [](auto source) { return LingosetError::create(source); }},
      {"BiometricTokenRetrievalTranslations", "biometricTokenRetrieval",
       [](auto source) { return BiometricTokenRetrievalTranslations::create(source); }},
      {"BiometricTokenStorageTranslations", "biometricTokenStorage",
       [](auto source) { return BiometricTokenStorageTranslations::create(source); }},
  };
  return roots;
}

}  // namespace lingoset::test
