/*
 * Names four text weights, declared from the lightest to the boldest.
 */
#pragma once

namespace platform {

enum class FontWeight { regular, medium, semibold, bold };

}  // namespace platform
