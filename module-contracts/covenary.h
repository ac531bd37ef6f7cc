#pragma once
// Identifiers of the capture modules and the JSON contracts between the flow
// and each module.

#include "module-contracts/biometric_token_modules.h"
#include "module-contracts/capture_module.h"
#include "module-contracts/consent_module.h"
#include "module-contracts/document_feature_flags.h"
#include "module-contracts/document_module_configuration.h"
#include "module-contracts/document_module_input.h"
#include "module-contracts/document_module_output.h"
#include "module-contracts/document_selection.h"
#include "module-contracts/face_module.h"
#include "module-contracts/face_motion_feature_flags.h"
#include "module-contracts/face_motion_module.h"
#include "module-contracts/face_video_module.h"
#include "module-contracts/nfc_module.h"
#include "module-contracts/proof_of_address_module_configuration.h"
#include "module-contracts/proof_of_address_module_input.h"
#include "module-contracts/proof_of_address_module_output.h"
#include "module-contracts/retry_module.h"
#include "module-contracts/welcome_module.h"
