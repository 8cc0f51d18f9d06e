// The pages of the date kinds: the date-time picker and the month calendar.
// Dates are shown in the fixed formats of stored values, never the machine's.

#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "model/kinds/range.h"
#include "model/kinds/text_entry.h"
#include "platform/format.h"

namespace {
using D = TZxDateTimePickerBlock;

// The picker's value: in its value format when it has one, else as a short
// date or a long time by its kind.
QString pickerText(const D& b) {
    if (!b.ValueFormat.isEmpty()) return FormatDateTime(b.ValueFormat, b.DateTime);
    return FormatDateTime(b.Kind == dtkDate ? FormatSettings::ShortDateFormat : FormatSettings::LongTimeFormat, b.DateTime);
}
} // namespace

void ShowDateTimePickerProperties(TKindPage& page) {
    page.Add(page.Pick<D>(QStringLiteral("Kind"),
                          TWords<TDateTimeKind>{{QStringLiteral("Date"), dtkDate}, {QStringLiteral("Time"), dtkTime}},
                          &D::Kind));
    page.Add(page.Pick<D>(QStringLiteral("DateMode"),
                          TWords<TDTDateMode>{{QStringLiteral("ComboBox"), dmComboBox}, {QStringLiteral("UpDown"), dmUpDown}},
                          &D::DateMode));
    page.Add(page.Pick<D>(QStringLiteral("DateFormat"),
                          TWords<TDTDateFormat>{{QStringLiteral("Short"), dfShort}, {QStringLiteral("Long"), dfLong}},
                          &D::DateFormat));
    page.Add(page.Font<D>(QStringLiteral("Font"), &D::Font));
    page.Add(page.FontColor<D>(QStringLiteral("FontColor"), &D::Font));
    // the picker's stored block has no tab stop, so a value set here would be
    // lost on save: the row shows the control's and is greyed
    QWidget* widget = page.Control() ? page.Control()->Widget() : nullptr;
    TPropertyRow tabStop = BoolRow(QStringLiteral("TabStop"), widget && (widget->focusPolicy() & Qt::TabFocus), [](bool) {});
    tabStop.Enabled = false;
    page.Add(std::move(tabStop));
    page.Add(page.Color<D>(QStringLiteral("BackColor"), &D::Color));
    page.Add(page.Bool<D>(QStringLiteral("SetValueNow"), &D::SetNow));
    page.Add(ButtonRow(QStringLiteral("DateTime"), pickerText(page.Block<D>()), [&page](QString& cell) {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        double value = page.Block<D>().DateTime;
        if (!Editors().SelectDateTime(page.Block<D>().Kind == dtkDate, value)) return false;
        page.Edit<D>([value](D& b) { b.DateTime = value; });
        cell = pickerText(page.Block<D>());
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(page.Text<D>(QStringLiteral("ValueFormat"), &D::ValueFormat));
}

void ShowMonthCalendarProperties(TKindPage& page) {
    using B = TZxMonthCalendarBlock;
    page.Add(ButtonRow(QStringLiteral("Date"), FormatDateTime(FormatSettings::ShortDateFormat, page.Block<B>().Date), [&page](QString& cell) {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        double value = page.Block<B>().Date;
        if (!Editors().SelectDate(value)) return false;
        page.Edit<B>([value](B& b) { b.Date = value; });
        cell = FormatDateTime(FormatSettings::ShortDateFormat, page.Block<B>().Date);
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
}
