#pragma once
// The dependency-injection facility: containers, factories, scopes.

#include "platform/di/container.h"
#include "platform/di/container_manager.h"
#include "platform/di/factory.h"
#include "platform/di/scope.h"
