#pragma once

#include "ComponentError.h"

#include <utility>

// Runs one step of an "ignore and continue" procedure: a failing call is skipped.
template <typename Step> void ignoreFailure(Step&& step)
{
    try {
        std::forward<Step>(step)();
    } catch (const ComponentError&) {
    }
}
