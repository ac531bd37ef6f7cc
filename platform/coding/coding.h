#pragma once
// The coding layer in one include.

#include "platform/coding/coding_error.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_options.h"
#include "platform/coding/coding_path.h"
#include "platform/coding/data.h"
#include "platform/coding/date.h"
#include "platform/coding/date_formatter.h"
#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"
#include "platform/coding/fatal_error.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "platform/coding/key_conversion.h"
#include "platform/coding/raw_value.h"
#include "platform/coding/single_key_object.h"
#include "platform/coding/uuid.h"
