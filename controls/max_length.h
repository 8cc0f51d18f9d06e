#pragma once
// The one rule for a line's length limit: a stored MaxLength of 0 means no
// limit, not the 32,767 characters a Qt line edit takes by default.

#include <QtWidgets/QLineEdit>
#include <cstdint>
#include <limits>

inline void ApplyMaxLength(QLineEdit& line, int32_t maxLength) {
    line.setMaxLength(maxLength > 0 ? maxLength : std::numeric_limits<int>::max());
}

// A line for a text field that takes limit characters (0: no limit): typing
// stops there. A value shown that is already longer is never cut, and its
// database evidently keeps more than the field declares: it takes any length.
inline void ApplyTextLimit(QLineEdit& line, int32_t limit, const QString& shown) {
    ApplyMaxLength(line, limit > 0 && shown.size() <= limit ? limit : 0);
}
