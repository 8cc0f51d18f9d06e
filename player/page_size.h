#pragma once
// The size of a stored page without building it: the page block's header is
// read up to the root object's bounds, which are the page's client area.

#include "platform/streams.h"

#include <QtCore/QSize>
#include <optional>

// From the page block at the stream's position; nothing when it cannot be read.
std::optional<QSize> ReadPageClientSize(TStream& stream);
