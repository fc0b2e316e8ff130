#pragma once
// The frame of every exported function: pending events run first (when the
// library owns the application object), and nothing escapes.

#include "common/SwallowedException.h"

#include <source_location>

namespace qlx::api {

// Creates an application object when the client has none, and from then on
// lets pending events run at each exported call on that thread.
void ensureApplication();
void pumpEvents();

// At the first exported call (not when the library is loaded): the driver's
// messages become Qt boxes of the application object, made for them when
// the client has none.
void useLibraryMessageBoxes();

// Runs an exported function's body; nothing escapes the library. What was
// caught is kept with the exported function's name (see SwallowedException.h).
template <typename R, typename Body>
R guarded(R neutral, Body&& body, std::source_location where = std::source_location::current()) noexcept
{
    try {
        useLibraryMessageBoxes();
        pumpEvents();
        return body();
    } catch (...) {
        logSwallowedException(where.function_name(), std::current_exception());
        return neutral;
    }
}

template <typename Body>
void guarded(Body&& body, std::source_location where = std::source_location::current()) noexcept
{
    try {
        useLibraryMessageBoxes();
        pumpEvents();
        body();
    } catch (...) {
        logSwallowedException(where.function_name(), std::current_exception());
    }
}

} // namespace qlx::api
