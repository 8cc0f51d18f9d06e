#include "web/held_memory.h"

#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/database.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/image.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <algorithm>
#include <vector>

namespace {

// A list or string element's own bookkeeping beside its characters, so that a
// list of many empty items counts too.
constexpr size_t kElementBytes = 32;

size_t TextBytes(const QString& text) { return size_t(text.size()) * sizeof(QChar); }

size_t TextBytes(const QStringList& texts) {
    size_t bytes = 0;
    for (const QString& t : texts) bytes += TextBytes(t) + kElementBytes;
    return bytes;
}

size_t VariablesBytes(const std::vector<PVariable>& variables);

// The local variables of a group's lists: each list keeps its own from one
// run to the next, as long as the page or the session that holds it.
size_t GroupLocalsBytes(const TZxActionsGroup& group) {
    size_t bytes = 0;
    for (const TZxActions& list : group.ActionsGroup) bytes += VariablesBytes(list.Variables.ArrayValue);
    return bytes;
}

// Visits a kind's stored fields as its writer does, adding up the texts and
// lists it holds; everything else is of a fixed size.
class TTextSizer {
public:
    static constexpr bool Reading = false;
    size_t Total = 0;

    void Int32(int32_t&, int = 0) {}
    void UInt16(uint16_t&, int = 0) {}
    void Int16(int16_t&, int = 0) {}
    void Byte(uint8_t&, int = 0) {}
    void Bool(bool&, int = 0) {}
    void Color(TColor&, int = 0) {}
    void Double(double&, int = 0) {}
    template <typename E> void Enum(E&, int, int = 0) {}
    void String(QString& v, int = 0) { Total += TextBytes(v); }
    void Font(TFont& v, int = 0) { Total += TextBytes(v.Name); }
    void Picture(TPicture&, int = 0) {}
    void Group(TZxActionsGroup& v, int = 0) { Total += GroupLocalsBytes(v); }
    void Lines(QStringList& v, int = 0) { Total += TextBytes(v); }
    void Bytes(QByteArray& v, int = 0) { Total += size_t(v.size()); }
    void Pictures(TImageList&, TColor, int = 0) {}
    template <typename R> void Records(std::vector<R>& v, int = 0) { Total += v.size() * kElementBytes; }
};

template <typename Block> size_t BlockBytes(const TKindBlock& block) {
    // the sizer only reads the fields; Fields() is shared with the reader
    TTextSizer sizer;
    const_cast<Block&>(static_cast<const Block&>(block)).Fields(sizer);
    return sizer.Total;
}

size_t ValueBytes(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString: return TextBytes(value.toString());
    case QMetaType::QByteArray: return size_t(value.toByteArray().size());
    default: return 0;
    }
}

// The texts a page's actions may put into a table or query: its filter
// (kept as written and as read, with the texts it compares), a query's
// statement (as the object keeps it and as its data set runs it), and the
// values of the record being edited or inserted.
size_t DataSetBytes(const TZxDataSetBlock& block) {
    const TSqlDataSet& set = block.DataSet();
    size_t bytes = 2 * TextBytes(set.Filter()) + GroupLocalsBytes(block.CustomEvents);
    if (const auto* query = dynamic_cast<const TZxDBQueryBlock*>(&block))
        bytes += TextBytes(query->SQL) + TextBytes(query->Query.SQL);
    if (set.State() == dsEdit || set.State() == dsInsert)
        for (const auto& field : set.Fields())
            if (field->FieldKind() == fkData) bytes += ValueBytes(field->Value());
    return bytes;
}

// The texts of a web kind's block; kinds whose block holds no text a page
// changes (charts) count none.
size_t KindBytes(const TKindBlock& block) {
    switch (block.ObjectType()) {
    case otDBTable:
    case otDBQuery: return DataSetBytes(static_cast<const TZxDataSetBlock&>(block));
    case otStandardButton: return BlockBytes<TZxStandardButtonBlock>(block);
    case otImage: return BlockBytes<TZxImageBlock>(block);
    case otSimpleText: return BlockBytes<TZxSimpleTextBlock>(block);
    case otMemo: return BlockBytes<TZxMemoBlock>(block);
    case otBevel: return BlockBytes<TZxBevelBlock>(block);
    case otDBNavigator: return BlockBytes<TZxDBNavigatorBlock>(block);
    case otDBGrid: return BlockBytes<TZxDBGridBlock>(block);
    case otDBText: return BlockBytes<TZxDBTextBlock>(block);
    case otDBEdit: return BlockBytes<TZxDBEditBlock>(block);
    case otDBMemo: return BlockBytes<TZxDBMemoBlock>(block);
    case otDBCheckBox: return BlockBytes<TZxDBCheckBoxBlock>(block);
    case otDBListBox: return BlockBytes<TZxDBListBoxBlock>(block);
    case otDBComboBox: return BlockBytes<TZxDBComboBoxBlock>(block);
    case otDBRadioGroup: return BlockBytes<TZxDBRadioGroupBlock>(block);
    case otDBLookupListBox: return BlockBytes<TZxDBLookupListBoxBlock>(block);
    case otDBLookupComboBox: return BlockBytes<TZxDBLookupComboBoxBlock>(block);
    case otDBImage: return BlockBytes<TZxDBImageBlock>(block);
    case otEdit: return BlockBytes<TZxEditBlock>(block);
    case otCheckBox: return BlockBytes<TZxCheckBoxBlock>(block);
    case otRadioButton: return BlockBytes<TZxRadioButtonBlock>(block);
    case otListBox: return BlockBytes<TZxListBoxBlock>(block);
    case otComboBox: return BlockBytes<TZxComboBoxBlock>(block);
    default: return 0;
    }
}

size_t VariableBytes(const TVariable& v) {
    size_t bytes = kVariableHeldBytes + TextBytes(v.VarName) + TextBytes(v.StringValue);
    for (const PVariable& element : v.ArrayValue)
        if (element) bytes += VariableBytes(*element);
    return bytes;
}

size_t VariablesBytes(const std::vector<PVariable>& variables) {
    size_t bytes = 0;
    for (const PVariable& v : variables)
        if (v) bytes += VariableBytes(*v);
    return bytes;
}

// The local variables of an object's event lists (the lists its branches and
// loop bodies hold use their outer list's).
size_t EventLocalsBytes(const TZxObject& record) {
    size_t bytes = 0;
    for (const TEventList* list : {&record.OnClickActions, &record.OnDblClickActions, &record.OnEnterActions,
                                   &record.OnLeaveActions, &record.OnMouseDownActions, &record.OnMouseUpActions})
        if (const TZxActions* made = list->Made()) bytes += VariablesBytes(made->Variables.ArrayValue);
    return bytes;
}

}  // namespace

size_t PageHeldBytes(const TWebForm& form) {
    size_t bytes = VariablesBytes(form.Variables) + TextBytes(form.Title) + GroupLocalsBytes(form.CustomMethods) +
                   GroupLocalsBytes(form.CustomEvents);
    for (const auto& twin : form.Twins) {
        const TZxObject& record = *twin->ZxObject;
        bytes += TextBytes(record.ObjectName) + TextBytes(record.Hint) + EventLocalsBytes(record);
        if (record.Properties) bytes += KindBytes(*record.Properties);
        // a data-aware field's typing, beside its block
        bytes += twin->PostedBytes();
    }
    return bytes;
}

size_t PageRecordsBytes(const TWebForm& form) {
    size_t bytes = 0;
    for (const auto& twin : form.Twins) {
        const TZxObject& record = *twin->ZxObject;
        if (record.Properties && (record.Properties->ObjectType() == otDBTable || record.Properties->ObjectType() == otDBQuery))
            bytes += static_cast<const TZxDataSetBlock&>(*record.Properties).DataSet().RecordsHeldBytes();
    }
    return bytes;
}

namespace {

// What the argument slots of the last method call hold that nothing else
// does: their constants, and variables they keep alive past their lists or
// pages (a page's variable passed to a method, the page gone since).
size_t MethodSlotsBytes(const TWebUserSession& session) {
    // the argument lines share their texts with the constants
    size_t bytes = 0;
    for (const PVariable& raw : session.MethodRawVariables)
        if (raw) bytes += VariableBytes(*raw);
    for (const PVariable& slot : session.MethodVariables)
        if (slot && slot.use_count() == 1) bytes += VariableBytes(*slot);
    return bytes;
}

}  // namespace

size_t SessionOwnHeldBytes(const TWebUserSession& session) {
    return VariablesBytes(session.Variables) + GroupLocalsBytes(session.CustomMethods) +
           GroupLocalsBytes(session.CustomEvents) + TextBytes(session.PendingMessages) + TextBytes(session.TerminateMessage) +
           MethodSlotsBytes(session);
}

size_t SessionHeldBeyondLoaded(const TWebUserSession& session, size_t madeWith) {
    const size_t own = SessionOwnHeldBytes(session);
    size_t bytes = own > madeWith ? own - madeWith : 0;
    if (session.WebForm) {
        const size_t page = PageHeldBytes(*session.WebForm);
        if (page > session.WebForm->LoadedBytes) bytes += page - session.WebForm->LoadedBytes;
        // records read from a database are never part of the page as stored
        bytes += PageRecordsBytes(*session.WebForm);
    }
    return bytes;
}
