/*
 * Maps the IfThenElse condition kinds to their names and back through one table, in which each
 * name's position is its kind.
 */
#include "editors/script/if_conditions.h"

#include <array>

namespace {
constexpr std::array<const char*, 7> kNames = {
    "ModalResultNone", "ModalResultOK", "ModalResultCancel", "DataSetRecordExists",
    "ObjectSelected", "DataSetActive", "DatabaseActive",
};
} // namespace

QString GetIfConditionName(int32_t kind) {
    // Any number outside 0 to 6, negative ones included, gives "Unknown" rather than indexing the
    // table.
    if (kind < 0 || kind >= static_cast<int32_t>(kNames.size())) return QStringLiteral("Unknown");
    return QString::fromLatin1(kNames[static_cast<size_t>(kind)]);
}

int32_t GetIfConditionType(const QString& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == QLatin1String(kNames[i])) return static_cast<int32_t>(i);
    // A name not in the table gives 0, the kind of "ModalResultNone", so an unknown name cannot be
    // told apart from that condition by the result alone.
    return 0;
}
