#pragma once
// The one rule for a line's length limit: a stored MaxLength of 0 means no
// limit, not the 32,767 characters a Qt line edit takes by default.

#include <QtWidgets/QLineEdit>
#include <cstdint>
#include <limits>

inline void ApplyMaxLength(QLineEdit& line, int32_t maxLength) {
    line.setMaxLength(maxLength > 0 ? maxLength : std::numeric_limits<int>::max());
}
