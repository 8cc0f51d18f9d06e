#include "controls/text_entry_controls.h"

#include "controls/max_length.h"
#include "model/kinds/text_entry.h"
#include "platform/datetime.h"
#include "platform/picker_format.h"

#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyle>
#include <QtGui/QKeyEvent>

#include <algorithm>
#include <limits>

namespace {
// The style of one text box whose password is shown with a character of its
// own instead of the style's: the line edit takes its password character
// from the style when its style is set.
class TPasswordCharStyle final : public QProxyStyle {
public:
    TPasswordCharStyle(char16_t passwordChar, QObject* owner) : PasswordChar(passwordChar) { setParent(owner); }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return PasswordChar;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    const char16_t PasswordChar;
};

void applyPasswordChar(QLineEdit& box, char16_t passwordChar) {
    box.setEchoMode(passwordChar ? QLineEdit::Password : QLineEdit::Normal);
    if (!passwordChar) return;
    auto* former = dynamic_cast<TPasswordCharStyle*>(box.style());
    if (former && former->PasswordChar == passwordChar) return;
    box.setStyle(new TPasswordCharStyle(passwordChar, &box));  // the box owns it
    delete former;
}

// The font of a spin box's number: the box takes the font, which its text
// box follows, the text box the colour, and the box's own texts (and so its
// arrows) the style's colour.
void spinBoxFont(QLineEdit& box, QWidget& spin, const TFont& font) {
    QPalette number = box.palette();
    QPalette own = spin.palette();
    const QPalette style = spin.style()->standardPalette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            number.setColor(g, r, font.QtColor());
            own.setColor(g, r, style.color(g, r));
        }
    box.setPalette(number);
    spin.setPalette(own);
    spin.setFont(font.ToQFont());
}

// The text box settings the edit, mask edit and spin edit share.
void applyTextBox(QLineEdit& box, QWidget& widget, const TTextBoxFields& f) {
    ApplyFontAndBackground(widget, f.Font, f.Color);
    // a spin box's text colour is its number's: the arrows keep theirs
    if (&box != &widget) spinBoxFont(box, widget, f.Font);
    applyPasswordChar(box, f.PasswordChar);
    ApplyMaxLength(box, f.MaxLength);
    // a spin box frames its text box and arrows itself: the text box inside
    // it has no frame of its own
    box.setFrame(&box == &widget && f.BorderStyle == bsSingle);
    widget.setFocusPolicy(f.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}


QString withCase(const QString& text, TEditCharCase c) {
    switch (c) {
    case ecUpperCase: return text.toUpper();
    case ecLowerCase: return text.toLower();
    default: return text;
    }
}
} // namespace

TZxEdit::TZxEdit(QWidget* parent) : TZxWidget(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { notifyChange(); });
    // the letter case applies to what the user types
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!ZxObject) return;
        const QString cased = withCase(text, Properties<TZxEditBlock>().CharCase);
        if (cased != text) {
            const int pos = cursorPosition();
            setText(cased);
            setCursorPosition(pos);
        }
    });
}

TZxEdit::~TZxEdit() {
    // no change notification may reach the page while the control goes
    disconnect(this, nullptr, nullptr, nullptr);
}

void TZxEdit::ApplyProperties() {
    const auto& b = Properties<TZxEditBlock>();
    applyTextBox(*this, *this, b);
    setText(withCase(b.Text, b.CharCase));
    KeepAutoHeight(*this, b.AutoSize);
}

void TZxEdit::StoreProperties() { Properties<TZxEditBlock>().Text = text(); }

void TZxEdit::changeEvent(QEvent* e) {
    TZxWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange && hasBlock()) KeepAutoHeight(*this, Properties<TZxEditBlock>().AutoSize);
}

TZxMaskEdit::TZxMaskEdit(QWidget* parent) : TZxWidget(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { notifyChange(); });
}

TZxMaskEdit::~TZxMaskEdit() { disconnect(this, nullptr, nullptr, nullptr); }

void TZxMaskEdit::ApplyProperties() {
    const auto& b = Properties<TZxMaskEditBlock>();
    applyTextBox(*this, *this, b);
    setInputMask(EditMaskToQt(b.EditMask));  // the mask first, so the text is laid into it
    setText(withCase(b.Text, b.CharCase));
    KeepAutoHeight(*this, b.AutoSize);
}

void TZxMaskEdit::StoreProperties() { Properties<TZxMaskEditBlock>().Text = text(); }

void TZxMaskEdit::changeEvent(QEvent* e) {
    TZxWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange && hasBlock()) KeepAutoHeight(*this, Properties<TZxMaskEditBlock>().AutoSize);
}

TZxSpinEdit::TZxSpinEdit(QWidget* parent) : TZxWidget(parent) {
    connect(this, &QSpinBox::valueChanged, this, [this] { notifyChange(); });
}

TZxSpinEdit::~TZxSpinEdit() { disconnect(this, nullptr, nullptr, nullptr); }

void TZxSpinEdit::ApplyProperties() {
    const auto& b = Properties<TZxSpinEditBlock>();
    applyTextBox(*lineEdit(), *this, b);
    setFrame(b.BorderStyle == bsSingle);  // the box's own frame, around the arrows too
    // equal bounds mean no bounds; a stored value outside the bounds is kept
    // as it is, so the range is widened to hold it
    int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (b.MinValue != b.MaxValue) {
        lo = std::min(b.MinValue, b.Value);
        hi = std::max(b.MaxValue, b.Value);
    }
    setRange(lo, hi);
    setValue(b.Value);
    KeepAutoHeight(*this, b.AutoSize);
}

void TZxSpinEdit::SetTextFont(const TFont& font) { spinBoxFont(*lineEdit(), *this, font); }

void TZxSpinEdit::changeEvent(QEvent* e) {
    TZxWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange && hasBlock()) KeepAutoHeight(*this, Properties<TZxSpinEditBlock>().AutoSize);
}

void TZxSpinEdit::StoreProperties() {
    auto& b = Properties<TZxSpinEditBlock>();
    b.Value = value();
    // the number itself: what the box shows is the mask of a password, and
    // Qt writes the lowest value with group separators
    b.Text = QString::number(b.Value);
}

TZxDateTimePicker::TZxDateTimePicker(QWidget* parent) : TZxWidget(parent) {
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { notifyChange(); });
}

TZxDateTimePicker::~TZxDateTimePicker() { disconnect(this, nullptr, nullptr, nullptr); }

bool TZxDateTimePicker::focusNextPrevChild(bool next) {
    // Tab goes to the next control, not to the next field
    return QWidget::focusNextPrevChild(next);
}

void TZxDateTimePicker::keyPressEvent(QKeyEvent* e) {
    const bool left = e->key() == Qt::Key_Left, right = e->key() == Qt::Key_Right;
    if ((left || right) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // a whole field at a time, stopping at the first and the last
        const int section = std::clamp(currentSectionIndex() + (right ? 1 : -1), 0, std::max(sectionCount() - 1, 0));
        setCurrentSectionIndex(section);
        setSelectedSection(currentSection());
        e->accept();
        return;
    }
    TZxWidget::keyPressEvent(e);
}

void TZxDateTimePicker::ApplyProperties() {
    const auto& b = Properties<TZxDateTimePickerBlock>();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setCalendarPopup(b.DateMode == dmComboBox && b.Kind == dtkDate);
    QString format = PickerFormatToQt(b.Format);
    if (format.isEmpty()) {
        if (b.Kind == dtkTime)
            format = QStringLiteral("h:mm:ss AP");
        else
            format = b.DateFormat == dfLong ? QStringLiteral("dddd, MMMM d, yyyy") : QStringLiteral("M/d/yyyy");
    }
    format_ = b.Format;
    setDisplayFormat(format);
    const QDateTime dt = DateTimeToQDateTime(b.DateTime);
    setDateTime(dt.isValid() ? dt : dateTime());  // shows the text of the format
}

QString TZxDateTimePicker::textFromDateTime(const QDateTime& dateTime) const {
    if (format_.isEmpty() || hasFocus()) return QDateTimeEdit::textFromDateTime(dateTime);
    return PickerFormatText(format_, dateTime, locale());
}

void TZxDateTimePicker::focusInEvent(QFocusEvent* e) {
    setDateTime(dateTime());  // the fields to edit, before the first is selected
    TZxWidget::focusInEvent(e);
}

void TZxDateTimePicker::focusOutEvent(QFocusEvent* e) {
    TZxWidget::focusOutEvent(e);  // takes what was typed
    setDateTime(dateTime());
}

void TZxDateTimePicker::StoreProperties() {
    Properties<TZxDateTimePickerBlock>().DateTime = QDateTimeToDateTime(dateTime());
}

QString EditMaskToQt(const QString& editMask) {
    if (editMask.isEmpty()) return {};
    // stored form: mask;keep-literals;blank character
    const QStringList parts = editMask.split(u';');
    const QString mask = parts.value(0);
    const QChar blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2][0] : QChar(u'_');
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case u'\\':  // the next character is a literal
            if (i + 1 < mask.size()) {
                out += u'\\';
                out += mask[++i];
            }
            break;
        case u'!': break;  // trimming of leading blanks: not available here
        case u'<':
            if (i + 1 < mask.size() && mask[i + 1] == u'>') {
                out += u'!';  // "<>" switches case conversion off
                ++i;
            } else {
                out += u'<';
            }
            break;
        case u'>': out += u'>'; break;
        case u'L': out += u'A'; break;  // letter, required
        case u'l': out += u'a'; break;  // letter, optional
        case u'A': out += u'N'; break;  // letter or digit, required
        case u'a': out += u'n'; break;
        case u'C': out += u'X'; break;  // any character, required
        case u'c': out += u'x'; break;
        case u'0': out += u'9'; break;  // digit, required
        case u'9': out += u'0'; break;  // digit, optional
        case u'#': out += u'#'; break;  // digit or sign, optional
        case u'_': out += u' '; break;
        default:
            // a literal of the stored mask that would be a mask character here
            if (QStringLiteral("AaNnXx90#HhBbDd<>!").contains(c)) out += u'\\';
            out += c;
        }
    }
    return out + u';' + blank;
}
