/*
 * Stores one designed grid column and gives the navigator's button hints. Write and Read go
 * through the column's fields in the same order. Each runs inside Guarded with its own site code,
 * and a false from a string or font helper stops the column early. NavigatorHint reads the stored
 * hint list and falls back per button to a fixed English hint.
 */
#include "model/kinds/grid_navigator.h"

#include "model/stream_primitives.h"

bool TDBGridColumn::Write(TStream& s, const TDBGridColumn& c) {
    return Guarded(kWriteSite, [&] {
        s.WriteByte(c.Alignment);
        s.WriteInt32(c.Color);
        s.WriteInt32(c.DropDownRows);
        // The pick list is joined into one stored string here and split back into lines when read.
        if (!WriteStreamString(s, c.FieldName) || !WriteStreamFont(s, c.Font) ||
            !WriteStreamString(s, JoinStoredLines(c.PickList)))
            return false;
        s.WriteBool(c.ReadOnly);
        s.WriteInt32(c.Width);
        s.WriteByte(c.TitleAlignment);
        if (!WriteStreamString(s, c.TitleCaption)) return false;
        s.WriteInt32(c.TitleColor);
        return WriteStreamFont(s, c.TitleFont);
    });
}

bool TDBGridColumn::Read(TStream& s, TDBGridColumn& c) {
    return Guarded(kReadSite, [&] {
        // Enums are read with the count of their values, both here and for the title alignment.
        c.Alignment = ReadEnum<TAlignment>(s, kAlignmentCount);
        c.Color = s.ReadInt32();
        c.DropDownRows = s.ReadInt32();
        // The pick list goes into a local first because it must be split before it can be placed
        // in the column.
        QString pickList;
        if (!ReadStreamString(s, c.FieldName) || !ReadStreamFont(s, c.Font) || !ReadStreamString(s, pickList))
            return false;
        c.PickList = SplitStoredLines(pickList);
        c.ReadOnly = s.ReadBool();
        c.Width = s.ReadInt32();
        c.TitleAlignment = ReadEnum<TAlignment>(s, kAlignmentCount);
        if (!ReadStreamString(s, c.TitleCaption)) return false;
        c.TitleColor = s.ReadInt32();
        return ReadStreamFont(s, c.TitleFont);
    });
}

QString DefaultNavigatorHint(TNavigateBtn button) {
    // The entries are in the same order as the TNavigateBtn values, so the button value is the
    // index.
    static const char* const hints[kNavigateBtnCount] = {
        "First record", "Prior record", "Next record", "Last record", "Insert record",
        "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data",
    };
    return QString::fromLatin1(hints[button]);
}

QString NavigatorHint(const TZxDBNavigatorBlock& navigator, TNavigateBtn button) {
    // QStringList::value gives an empty string past the end. With three stored hints, nbLast (3)
    // therefore gets "Last record", and so does a button whose stored hint is empty.
    const QString hint = navigator.Hints.value(button);
    return hint.isEmpty() ? DefaultNavigatorHint(button) : hint;
}
