#include "model/action_records.h"

#include "model/errors.h"
#include "model/stream_primitives.h"

#include <QtCore/QtEndian>
#include <array>
#include <cstring>

namespace {
constexpr QChar kNameSeparator(1);

constexpr int64_t kMinActionBytes = 4 + 1 + 3 * 4 + 1 + 4 + 4 + 4 + 2 * kMinActionsBytes;

bool writeVariable(TStream& s, const TVariable& v, TVariableType type, bool withValues, int depth) {
    return Guarded(site::VariableRecord, [&] {
        if (!WriteNestingAllowed(depth, "variables")) return false;
        s.WriteInt32(0);
        if (!WriteStreamString(s, v.VarName)) return false;
        s.WriteByte(type);
        s.WriteInt32(withValues ? v.IntValue : 0);
        s.WriteDouble(withValues ? v.FloatValue : 0.0);
        if (!WriteStreamString(s, withValues ? v.StringValue : QString())) return false;
        const bool isArray = type == vtArray;
        s.WriteInt32(isArray ? static_cast<int32_t>(v.ArrayValue.size()) : 0);
        if (isArray)
            for (const auto& e : v.ArrayValue)
                if (!writeVariable(s, *e, e->VarType, true, depth + 1)) return false;
        return true;
    });
}

bool readVariable(TStream& s, TVariable& v, int depth) {
    return Guarded(site::VariableRecord, [&] {
        CheckNesting(depth);
        if (s.ReadInt32() != 0) {
            ShowDataError();
            return false;
        }
        if (!ReadStreamString(s, v.VarName)) return false;
        v.VarType = ReadEnum<TVariableType>(s, kVariableTypeCount);
        v.IntValue = s.ReadInt32();
        v.FloatValue = s.ReadDouble();
        if (!ReadStreamString(s, v.StringValue)) return false;
        v.PointerValue = {};
        ClearVariableArray(v);
        const int32_t n = s.ReadCount(kMinVariableBytes);
        v.ArrayValue.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            v.ArrayValue.push_back(NewVariable());
            if (!readVariable(s, *v.ArrayValue.back(), depth + 1)) return false;
        }
        return true;
    });
}

// An empty list as WriteActions writes it, byte for byte: the marker -1, the
// version, the locals' container (unnamed, an array, no values, no elements),
// no name and no actions. Most lists are empty (an object's unused events, the
// branches of simple actions), so readActions recognises these bytes whole.
static_assert(kActionsVersion >= 1 && kActionsVersion < 128);
constexpr unsigned char kEmptyActions[] = {
    0xFF, 0xFF, 0xFF, 0xFF,                  // marker
    kActionsVersion, 0, 0, 0,                // version
    0, 0, 0, 0,                              // locals: record version
    0, 0, 0, 0,                              //   name, no units
    vtArray,                                 //   type
    0, 0, 0, 0,                              //   integer value
    0, 0, 0, 0, 0, 0, 0, 0,                  //   float value
    0, 0, 0, 0,                              //   string value, no units
    0, 0, 0, 0,                              //   no elements
    0, 0, 0, 0,                              // name, no units
    0, 0, 0, 0,                              // no actions
};

// What reading kEmptyActions leaves in a list just cleared: the strings read
// are empty (not null) and the locals' container holds its stored fields.
// The strings are copied and then moved in: both steps are inline and
// allocate nothing, where an assignment is a call per string, and many
// lists read are empty.
const QString& emptyAsRead() {
    static const QString empty = QStringLiteral("");  // as ReadStreamString makes it
    return empty;
}

void setReadEmptyLocals(TZxActions& a) {
    TVariable& v = a.Variables;
    v.VarName = QString(emptyAsRead());
    v.VarType = vtArray;
    v.IntValue = 0;
    v.FloatValue = 0.0;
    v.StringValue = QString(emptyAsRead());
    if (v.PointerValue.index() != 0) v.PointerValue = {};
}

void setReadEmptyList(TZxActions& a) {
    setReadEmptyLocals(a);
    a.StringParam = QString(emptyAsRead());
}

// Whether the next list is stored with its locals and its name (the marker
// and a version from 1 on), so that reading it sets every stored field of a
// list; older records leave the locals or the name as they find them.
bool nextListIsWhole(const TStream& s) {
    const char* held = s.PeekHeld(8);
    if (!held) return false;
    int32_t marker, version;
    std::memcpy(&marker, held, 4);
    std::memcpy(&version, held + 4, 4);
    return qFromLittleEndian(marker) == -1 && qFromLittleEndian(version) >= 1;
}

// Where the name starts in kEmptyActions: what comes before it (marker,
// version and the locals' container) is how nearly every list starts, named
// or not, empty or not.
constexpr size_t kEmptyActionsNameAt = 37;
static_assert(sizeof kEmptyActions == kEmptyActionsNameAt + 8);

constexpr uint64_t emptyActionsWord(size_t at) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i) v |= uint64_t(kEmptyActions[at + i]) << (8 * i);
    return v;
}

// Whether held starts with the first kEmptyActionsNameAt bytes of
// kEmptyActions (with Whole, with all of it): compared as eight-byte words
// against constants, inline, as most lists read start so.
template <size_t At> uint64_t emptyActionsDiff(const char* held) {
    constexpr uint64_t expected = emptyActionsWord(At);
    uint64_t v;
    std::memcpy(&v, held + At, 8);
    return qFromLittleEndian(v) ^ expected;
}

template <bool Whole> bool heldEmptyActions(const char* held) {
    constexpr size_t last = kEmptyActionsNameAt - 8;
    const uint64_t start = emptyActionsDiff<0>(held) | emptyActionsDiff<8>(held) | emptyActionsDiff<16>(held) |
                           emptyActionsDiff<24>(held) | emptyActionsDiff<last>(held);
    if constexpr (Whole) return (start | emptyActionsDiff<kEmptyActionsNameAt>(held)) == 0;
    return start == 0;
}

bool skipEmptyActions(TStream& s) {
    const char* held = s.PeekHeld(sizeof kEmptyActions);
    if (!held || !heldEmptyActions<true>(held)) return false;
    s.SkipHeld(sizeof kEmptyActions);
    return true;
}

// Steps over the start of a list stored with no locals (all of kEmptyActions
// before the name) and returns true; other bytes are left unread (false).
bool skipListStartWithoutLocals(TStream& s) {
    const char* held = s.PeekHeld(kEmptyActionsNameAt);
    if (!held || !heldEmptyActions<false>(held)) return false;
    s.SkipHeld(kEmptyActionsNameAt);
    return true;
}

bool readActions(TStream& s, TZxActions& a, int depth);
bool readBranch(TStream& s, TLazyActions& branch, int depth);
bool readBranchRun(TStream& s, TLazyActions* const* lists, int count, int depth);

bool readAction(TStream& s, TZxAction& a, int depth) {
    return Guarded(site::ActionRead, [&] {
        CheckNesting(depth);
        if (s.ReadInt32() != 0) {
            ShowDataError();
            return false;
        }
        a.Command = ReadEnum<TCommandType>(s, kCommandTypeCount);
        if (!ReadStreamString(s, a.Param1) || !ReadStreamString(s, a.Param2) ||
            !ReadStreamString(s, a.Param3))
            return false;
        a.OptionBool = s.ReadBool();
        a.OptionInt = s.ReadInt32();
        if (s.ReadInt32() <= 0) {
            a.Picture.reset();
        } else {
            a.Picture.emplace();
            if (!ReadStreamPicture(s, *a.Picture)) return false;
        }
        if (s.ReadInt32() <= 0) {
            a.Font.reset();
        } else {
            a.Font.emplace();
            if (!ReadStreamFont(s, *a.Font)) return false;
        }
        TLazyActions* const branches[] = {&a.Actions1, &a.Actions2};
        return readBranchRun(s, branches, 2, depth + 1);
    });
}

// A list stored empty (most event lists and branches) is stepped over and
// not made.
bool readBranch(TStream& s, TLazyActions& branch, int depth) {
    if (skipEmptyActions(s)) {
        branch.Reset();
        return true;
    }
    return readActions(s, branch.Edit(), depth);
}

constexpr int kMaxEmptyRun = 6;
// kMaxEmptyRun empty lists one after another.
constexpr auto kEmptyRun = [] {
    std::array<unsigned char, kMaxEmptyRun * sizeof kEmptyActions> run{};
    for (size_t i = 0; i < run.size(); ++i) run[i] = kEmptyActions[i % sizeof kEmptyActions];
    return run;
}();

// Lists stored one after another (an object's event lists, an action's two
// branches), each read as readBranch reads it; when all of them are stored
// empty, as most are, one comparison steps over them.
bool readBranchRun(TStream& s, TLazyActions* const* lists, int count, int depth) {
    if (count > 0 && count <= kMaxEmptyRun &&
        s.SkipMatching(kEmptyRun.data(), int64_t(count) * int64_t(sizeof kEmptyActions))) {
        for (int i = 0; i < count; ++i) lists[i]->Reset();
        return true;
    }
    for (int i = 0; i < count; ++i)
        if (!readBranch(s, *lists[i], depth)) return false;
    return true;
}

// depth: the depth of the list's actions (the list does not count itself).
bool readActions(TStream& s, TZxActions& a, int depth) {
    // most lists read are new (an event list or a branch just made): nothing to clear
    if (!a.Actions.empty() || !a.Variables.ArrayValue.empty()) ClearActions(a);
    if (skipEmptyActions(s)) {
        setReadEmptyList(a);
        return true;
    }
    return Guarded(site::ActionsRead, [&] {
        int32_t n;
        if (skipListStartWithoutLocals(s)) {
            // no locals, as most lists with a name or actions are stored:
            // what reading the locals' container would leave, then the name
            // (read over the one the list has, which it keeps when the same)
            setReadEmptyLocals(a);
            if (!ReadStreamString(s, a.StringParam)) return false;
            n = s.ReadInt32();
        } else if (const int32_t k = s.ReadInt32(); k >= 0) {
            n = k;
        } else {
            const int32_t version = s.ReadInt32();
            if (version < 0 || version > kActionsVersion) {
                ShowDataError();
                return false;
            }
            if (version >= 1 && !readVariable(s, a.Variables, 0)) return false;
            if (!ReadStreamString(s, a.StringParam)) return false;
            n = s.ReadInt32();
        }
        if (n < 0 || n > s.Remaining() / kMinActionBytes)
            throw EInvalidData(QStringLiteral("Invalid action count"));
        a.Actions.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            // read in place (the room is reserved); an action that fails to
            // read is not kept
            if (!readAction(s, a.Actions.emplace_back(), depth)) {
                a.Actions.pop_back();
                return false;
            }
        }
        return true;
    });
}

bool readMenuItem(TStream& s, TMenuItem* item, const TMenuItem::ClickHandler& onClick, int depth) {
    return Guarded(site::MenuItemRead, [&] {
        CheckNesting(depth);
        if (s.ReadInt32() != 0) {
            ShowDataError();
            return false;
        }
        TMenuItem scratch;  // takes the fields of a record read only to be dropped
        TMenuItem& target = item ? *item : scratch;
        if (!ReadStreamString(s, target.Caption) || !ReadStreamString(s, target.Hint)) return false;
        target.ShortCut = static_cast<TShortCut>(s.ReadInt16());
        target.RadioItem = s.ReadBool();
        target.GroupIndex = s.ReadByte();
        for (bool* b : {&target.Enabled, &target.Default, &target.Checked, &target.AutoCheck, &target.Visible})
            *b = s.ReadBool();
        TPicture picture;
        if (!ReadStreamPicture(s, picture)) return false;
        if (item) {
            // the item's bitmap becomes the picture's bitmap: the same bytes when
            // the picture is a bitmap, else the image converted to one
            const TGraphic* g = picture.Graphic();
            if (g && g->GraphicClass() == TGraphicClass::Bitmap)
                item->Bitmap = picture.SharedGraphic();
            else if (picture.HasGraphic())
                item->Bitmap = GraphicFromImage(TGraphicClass::Bitmap, picture.Image());
            else
                item->Bitmap.reset();
        }
        const int32_t n = s.ReadCount(kMinMenuItemBytes);
        for (int32_t i = 0; i < n; ++i) {
            TMenuItem* child = nullptr;
            if (item) {
                child = &item->Add();
                child->AutoHotkeysManual = true;
                child->OnClick = onClick;
            }
            if (!readMenuItem(s, child, onClick, depth + 1)) return false;
        }
        return true;
    });
}

bool writeActions(TStream& s, const TZxActions& a, int depth);

bool writeAction(TStream& s, const TZxAction& a, int depth) {
    return Guarded(site::ActionWrite, [&] {
        if (!WriteNestingAllowed(depth, "actions")) return false;
        s.WriteInt32(0);
        s.WriteByte(a.Command);
        if (!WriteStreamString(s, a.Param1) || !WriteStreamString(s, a.Param2) || !WriteStreamString(s, a.Param3))
            return false;
        s.WriteBool(a.OptionBool);
        s.WriteInt32(a.OptionInt);
        const bool hasPicture = a.Picture && a.Picture->HasGraphic();
        s.WriteInt32(hasPicture ? 1 : 0);
        if (hasPicture && !WriteStreamPicture(s, *a.Picture)) return false;
        s.WriteInt32(a.Font ? 1 : 0);
        if (a.Font && !WriteStreamFont(s, *a.Font)) return false;
        return writeActions(s, *a.Actions1, depth + 1) && writeActions(s, *a.Actions2, depth + 1);
    });
}

// depth: the depth of the list's actions, as readActions counts it.
bool writeActions(TStream& s, const TZxActions& a, int depth) {
    return Guarded(site::ActionsWrite, [&] {
        s.WriteInt32(-1);
        s.WriteInt32(kActionsVersion);
        // the locals' container: always an array; its own values carry no meaning
        if (!writeVariable(s, a.Variables, vtArray, false, 0)) return false;
        if (!WriteStreamString(s, a.StringParam)) return false;
        s.WriteInt32(static_cast<int32_t>(a.Actions.size()));
        for (const auto& action : a.Actions)
            if (!writeAction(s, action, depth)) return false;
        return true;
    });
}

bool writeMenuItem(TStream& s, const TMenuItem& item, int depth) {
    return Guarded(site::MenuItemWrite, [&] {
        if (!WriteNestingAllowed(depth, "menu items")) return false;
        s.WriteInt32(0);
        if (!WriteStreamString(s, item.Caption) || !WriteStreamString(s, item.Hint)) return false;
        s.WriteInt16(static_cast<int16_t>(item.ShortCut));
        s.WriteBool(item.RadioItem);
        s.WriteByte(item.GroupIndex);
        for (bool b : {item.Enabled, item.Default, item.Checked, item.AutoCheck, item.Visible}) s.WriteBool(b);
        TPicture picture;
        if (item.HasBitmap()) picture.SetGraphic(item.Bitmap);
        if (!WriteStreamPicture(s, picture)) return false;
        s.WriteInt32(item.Count());
        for (int i = 0; i < item.Count(); ++i)
            if (!writeMenuItem(s, item.Items(i), depth + 1)) return false;
        return true;
    });
}
} // namespace

bool WriteVariable(TStream& stream, const TVariable& variable) {
    return writeVariable(stream, variable, variable.VarType, true, 0);
}

bool ReadVariable(TStream& stream, TVariable& variable) {
    return readVariable(stream, variable, 0);
}

bool WriteAction(TStream& stream, const TZxAction& action) {
    return writeAction(stream, action, 0);
}

bool ReadVariableList(TStream& stream, std::vector<PVariable>& variables) {
    for (auto& v : variables) DisposeVariable(v);
    variables.clear();
    return Guarded(site::VariableRecord, [&] {
        const int32_t n = stream.ReadCount(kMinVariableBytes);
        for (int32_t i = 0; i < n; ++i) {
            variables.push_back(NewVariable());
            if (!ReadVariable(stream, *variables.back())) return false;
        }
        return true;
    });
}

bool ReadAction(TStream& stream, TZxAction& action) {
    return readAction(stream, action, 0);
}

bool WriteActions(TStream& stream, const TZxActions& actions) {
    return writeActions(stream, actions, 0);
}

bool ReadActions(TStream& stream, TZxActions& actions) {
    return readActions(stream, actions, 0);
}

bool ReadLazyActionsRun(TStream& stream, TLazyActions* const* lists, int count) {
    return readBranchRun(stream, lists, count, 0);
}

bool WriteActionsGroup(TStream& stream, const TZxActionsGroup& group) {
    return Guarded(site::VariableRecord, [&] {
        stream.WriteInt32(0);
        stream.WriteInt32(static_cast<int32_t>(group.ActionsGroup.size()));
        for (const auto& list : group.ActionsGroup)
            if (!WriteActions(stream, list)) return false;
        return true;
    });
}

namespace {
// A group stored as one empty list named as the group's only list, which is
// empty too (a new kind block's default event, read over: most groups read):
// stepped over with the list set as reading it sets it (the name kept, the
// locals' container as stored, no compiled form). False, nothing read, for
// anything else.
bool skipGroupOfItsEmptyList(TStream& s, TZxActionsGroup& group) {
    if (group.ActionsGroup.size() != 1) return false;
    TZxActions& list = group.ActionsGroup.front();
    const qsizetype units = list.StringParam.size();
    if (units == 0 || units > 64 || !list.Actions.empty() || !list.Variables.ArrayValue.empty()) return false;
    const size_t nameAt = 8 + kEmptyActionsNameAt + 4;
    const size_t bytes = nameAt + size_t(units) * 2 + 4;
    const char* held = s.PeekHeld(int64_t(bytes));
    if (!held) return false;
    const auto int32At = [held](size_t at) {
        int32_t v;
        std::memcpy(&v, held + at, 4);
        return qFromLittleEndian(v);
    };
    if (int32At(0) != 0 || int32At(4) != 1 || !heldEmptyActions<false>(held + 8) || int32At(nameAt - 4) != units ||
        std::memcmp(held + nameAt, list.StringParam.constData(), size_t(units) * 2) != 0 || int32At(bytes - 4) != 0)
        return false;
    list.RunForm = TActionsRunSlot();
    setReadEmptyLocals(list);
    s.SkipHeld(int64_t(bytes));
    return true;
}
} // namespace

bool ReadActionsGroup(TStream& stream, TZxActionsGroup& group) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (skipGroupOfItsEmptyList(stream, group)) return true;
#endif
    // The lists the group has (a new block's default event, most often) are
    // read over in place, keeping their records, and their names where the
    // stored ones are the same; what the read does not reach goes. A failed
    // read keeps the lists before the failing one and that one as far as it
    // was read.
    size_t reached = 0;
    const bool ok = Guarded(site::VariableRecord, [&] {
        if (stream.ReadInt32() != 0) {
            ShowDataError();
            return false;
        }
        const int32_t n = stream.ReadCount(kMinActionsBytes);
        for (int32_t i = 0; i < n; ++i) {
            if (size_t(i) == group.ActionsGroup.size()) {
                group.ActionsGroup.emplace_back();
            } else if (nextListIsWhole(stream)) {
                group.ActionsGroup[size_t(i)].RunForm = TActionsRunSlot();  // its actions change
            } else {
                // an older record: read into a new list, as a group always was
                ClearActions(group.ActionsGroup[size_t(i)]);
                group.ActionsGroup[size_t(i)] = TZxActions();
            }
            reached = size_t(i) + 1;
            if (!ReadActions(stream, group.ActionsGroup[size_t(i)])) return false;
        }
        return true;
    });
    while (group.ActionsGroup.size() > reached) {
        ClearActions(group.ActionsGroup.back());
        group.ActionsGroup.pop_back();
    }
    return ok;
}

bool WriteMenuItem(TStream& stream, const TMenuItem& item) {
    return writeMenuItem(stream, item, 0);
}

bool ReadMenuItem(TStream& stream, TMenuItem* item, const TMenuItem::ClickHandler& onClick) {
    return readMenuItem(stream, item, onClick, 0);
}

bool WriteStatusPanel(TStream& stream, const TStatusPanel& panel) {
    return Guarded(site::StatusPanelWrite, [&] {
        stream.WriteInt32(0);
        stream.WriteByte(panel.Alignment);
        if (!WriteStreamString(stream, panel.Text)) return false;
        stream.WriteInt32(panel.Width);
        return true;
    });
}

bool ReadStatusPanel(TStream& stream, TStatusPanel* panel) {
    return Guarded(site::StatusPanelRead, [&] {
        if (stream.ReadInt32() != 0) {
            ShowDataError();
            return false;
        }
        const auto alignment = ReadEnum<TAlignment>(stream, 3);
        if (panel) panel->Alignment = alignment;
        QString text;
        if (!ReadStreamString(stream, text)) return false;
        if (panel) panel->Text = text;
        const int32_t width = stream.ReadInt32();
        if (panel) panel->Width = width;
        return true;
    });
}

bool ActionsToString(const QString& name, const TZxActions* actions, QString& text) {
    if (!actions) return false;
    return Guarded(site::ActionsStringPack, [&] {
        TMemoryStream ms;
        if (!WriteActions(ms, *actions)) return false;
        const QByteArray& bytes = ms.Bytes();
        // B code units; the B bytes fill the first half of their memory.
        QString record(bytes.size(), QChar(0));
        auto* units = reinterpret_cast<char16_t*>(record.data());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            units[i / 2] |= (i % 2 == 0) ? char16_t(b) : char16_t(b << 8);
        }
        text = name + kNameSeparator + record;
        return true;
    });
}

bool StringToActions(const QString& text, TZxActions* actions) {
    if (!actions) return false;
    return Guarded(site::ActionsStringUnpack, [&] {
        const qsizetype sep = text.indexOf(kNameSeparator);
        const QStringView record = sep < 0 ? QStringView(text) : QStringView(text).mid(sep + 1);
        const qsizetype L = record.size();
        QByteArray bytes(L, Qt::Uninitialized);
        for (qsizetype i = 0; i < L; ++i) {
            const char16_t u = record[i / 2].unicode();
            bytes[i] = static_cast<char>((i % 2 == 0) ? (u & 0xFF) : (u >> 8));
        }
        TMemoryStream ms(std::move(bytes));
        return ReadActions(ms, *actions);
    });
}

bool HasActionsRecord(const QString& text) {
    const qsizetype mark = text.indexOf(kNameSeparator);
    return text.size() - (mark + 1) > 0;
}

QString GetActionsStringName(const QString& text) {
    const qsizetype sep = text.indexOf(kNameSeparator);
    return sep < 0 ? QString() : text.left(sep);
}
