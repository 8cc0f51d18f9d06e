/*
 * Maps cursor numbers to names through a fixed table of 22 pairs. It looks names up in both
 * directions and lists the names offered to the user, a shorter list for web stand-alone projects.
 */
#include "model/cursors.h"

#include "model/globals.h"

#include <array>

namespace {
struct CursorName {
    int number;
    const char* name;
};
// Numbers without an entry, such as -5 or any positive number, get an empty name from
// GetCursorName.
constexpr std::array<CursorName, 22> kCursors = {{
    {0, "Default"}, {-1, "None"}, {-2, "Arrow"}, {-3, "Cross"}, {-4, "IBeam"},
    {-6, "SizeNESW"}, {-7, "SizeNS"}, {-8, "SizeNWSE"}, {-9, "SizeWE"}, {-10, "UpArrow"},
    {-11, "HourGlass"}, {-12, "Drag"}, {-13, "NoDrop"}, {-14, "HSplit"}, {-15, "VSplit"},
    {-16, "MultiDrag"}, {-17, "SQLWait"}, {-18, "No"}, {-19, "AppStart"}, {-20, "Help"},
    {-21, "HandPoint"}, {-22, "Size"},
}};
} // namespace

QString GetCursorName(int cursor) {
    for (const auto& c : kCursors)
        if (c.number == cursor) return QString::fromLatin1(c.name);
    return {};
}

// The comparison is exact and case-sensitive. An unknown name gives 0, the same number as
// "Default", so "arrow" yields 0.
int GetCursorFromName(const QString& name) {
    for (const auto& c : kCursors)
        if (name == QLatin1String(c.name)) return c.number;
    return 0;
}

void GetCursorNames(QStringList& list) {
    list << QStringLiteral("Default") << QStringLiteral("Arrow") << QStringLiteral("HandPoint")
         << QStringLiteral("IBeam") << QStringLiteral("Help") << QStringLiteral("HourGlass")
         << QStringLiteral("Cross") << QStringLiteral("Size");
    // A web stand-alone project stops after these eight names.
    if (Project.ApplicationType == atWebStandAlone) return;
    // The other 14 names follow, making all 22 of the table, in an order different from the
    // table's.
    list << QStringLiteral("UpArrow") << QStringLiteral("Drag") << QStringLiteral("MultiDrag")
         << QStringLiteral("NoDrop") << QStringLiteral("AppStart") << QStringLiteral("No")
         << QStringLiteral("HSplit") << QStringLiteral("VSplit") << QStringLiteral("SizeNESW")
         << QStringLiteral("SizeNS") << QStringLiteral("SizeNWSE") << QStringLiteral("SizeWE")
         << QStringLiteral("None") << QStringLiteral("SQLWait");
}
