/*
 * Drives a database navigator's buttons from the state of a linked data set. NavigatorStateOf
 * reads that state into TNavigatorState, and EnabledNavigatorButtons turns it into a bit mask with
 * bit i for button i. updateButtons applies the mask whenever the link reports a state or data
 * change, the records change, or the widget's enabled state changes. BtnClick checks the mask
 * again before running the data set command, and layoutButtons spreads the visible buttons across
 * the width.
 */
#include "controls/navigator_control.h"

#include "platform/dialogs.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

TNavigatorState NavigatorStateOf(const TDataSet* set) {
    TNavigatorState s;
    // A null or closed set gives the default state, which enables no buttons.
    if (!set || !set->Active()) return s;
    s.Active = true;
    s.Empty = set->IsEmpty();
    // at the first or last record, not only after a move that hit the end;
    // the last is known without fetching the records not read yet
    const int recNo = set->RecNo();
    // Example: with 5 records fetched and none left to fetch, RecNo 5 counts as Eof, but not while
    // more can be fetched; RecNo 0 or below counts as both Bof and Eof.
    s.Bof = set->Bof() || recNo <= 1;
    s.Eof = set->Eof() || recNo <= 0 || (recNo >= set->FetchedCount() && !set->CanFetchMore());
    s.Editing = set->State() == dsEdit || set->State() == dsInsert;
    s.CanModify = set->CanModify();
    return s;
}

uint16_t EnabledNavigatorButtons(const TNavigatorState& s) {
    // A closed set turns every button off.
    if (!s.Active) return 0;
    uint16_t on = 0;
    // Example: at the first record of a non-empty, modifiable set that is not editing, First,
    // Prior, Post and Cancel are off, and Next, Last, Insert, Delete, Edit and Refresh are on.
    const auto set = [&](TNavigateBtn b, bool enabled) {
        if (enabled) on |= static_cast<uint16_t>(1u << b);
    };
    set(nbFirst, !s.Bof);
    set(nbPrior, !s.Bof);
    set(nbNext, !s.Eof);
    set(nbLast, !s.Eof);
    set(nbInsert, s.CanModify);
    set(nbDelete, s.CanModify && !s.Empty);
    set(nbEdit, s.CanModify && !s.Editing);
    set(nbPost, s.CanModify && s.Editing);
    set(nbCancel, s.CanModify && s.Editing);
    set(nbRefresh, !s.Editing);
    return on;
}

namespace {
// A small glyph for each button, drawn in the button's text colour.
QIcon navigatorGlyph(TNavigateBtn button, const QColor& color) {
    // A 16x16 transparent canvas; each triangle is 5 pixels wide from y 3 to 13, pointing left or
    // right from x.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2));
    p.setBrush(color);
    const auto triangle = [&](bool left, qreal x) {
        QPainterPath path;
        if (left) {
            path.moveTo(x + 5, 3);
            path.lineTo(x, 8);
            path.lineTo(x + 5, 13);
        } else {
            path.moveTo(x, 3);
            path.lineTo(x + 5, 8);
            path.lineTo(x, 13);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (button) {
    case nbFirst: p.drawLine(4, 3, 4, 13); triangle(true, 6); break;
    case nbPrior: triangle(true, 5); break;
    case nbNext: triangle(false, 6); break;
    case nbLast: triangle(false, 5); p.drawLine(12, 3, 12, 13); break;
    case nbInsert: p.drawLine(8, 3, 8, 13); p.drawLine(3, 8, 13, 8); break;
    case nbDelete: p.drawLine(3, 8, 13, 8); break;
    case nbEdit: p.drawLine(4, 12, 12, 4); p.drawLine(3, 13, 5, 13); break;
    // The brush is turned off so the check mark and the arc stay outlines.
    case nbPost: p.setBrush(Qt::NoBrush); p.drawPolyline(QPolygonF({{3, 8}, {7, 12}, {13, 4}})); break;
    case nbCancel: p.drawLine(4, 4, 12, 12); p.drawLine(12, 4, 4, 12); break;
    // Angles are in sixteenths of a degree: the arc starts at 30 degrees and spans 280, leaving a
    // gap.
    case nbRefresh: p.setBrush(Qt::NoBrush); p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 280 * 16); break;
    }
    return QIcon(QPixmap::fromImage(image));
}
} // namespace

TZxDBNavigator::TZxDBNavigator(QWidget* parent) : TZxWidget(parent) {
    // One button per TNavigateBtn in enum order, so buttons_[i] matches bit i of the masks.
    for (int i = 0; i < kNavigateBtnCount; ++i) {
        const auto b = static_cast<TNavigateBtn>(i);
        auto* button = new QToolButton(this);
        button->setIcon(navigatorGlyph(b, palette().color(QPalette::ButtonText)));
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(DefaultNavigatorHint(b));
        connect(button, &QToolButton::clicked, this, [this, b] { BtnClick(b); });
        buttons_[i] = button;
    }
    // Both link notifications refresh the buttons.
    link_.OnStateChange = link_.OnDataChange = [this] { updateButtons(); };
    updateButtons();
}

QString TZxDBNavigator::DataSetName() const {
    // Without a record the name is empty.
    return ZxObject ? Properties<TZxDBNavigatorBlock>().DataSetName : QString();
}

void TZxDBNavigator::ApplyProperties() {
    const auto& b = Properties<TZxDBNavigatorBlock>();
    for (int i = 0; i < kNavigateBtnCount; ++i) {
        // Bit i of VisibleButtons shows button i.
        buttons_[i]->setVisible(b.VisibleButtons & (1u << i));
        buttons_[i]->setToolTip(NavigatorHint(b, static_cast<TNavigateBtn>(i)));
    }
    setFocusPolicy(b.TabStop ? Qt::TabFocus : Qt::NoFocus);
    layoutButtons();
}

void TZxDBNavigator::BindDataSources(const std::function<TDataSource*(const QString&)>& sourceOf) {
    // the link has no field: it tells of every move, change and state
    link_.SetDataSource(sourceOf(DataSetName()));
    // UniqueConnection keeps repeated binding to the same set from connecting twice.
    if (TDataSet* set = link_.DataSet())
        connect(set, &TDataSet::RecordsChanged, this, &TZxDBNavigator::updateButtons, Qt::UniqueConnection);
    updateButtons();
}

void TZxDBNavigator::BtnClick(TNavigateBtn button) {
    TDataSet* c = link_.DataSet();
    // The mask is checked against the current state, so a stale enabled button does nothing.
    if (!c || !(EnabledNavigatorButtons(NavigatorStateOf(c)) & (1u << button))) return;
    if (button == nbDelete) {
        // Without a record there is no ConfirmDelete setting, so deletion always asks.
        const bool confirm = !ZxObject || Properties<TZxDBNavigatorBlock>().ConfirmDelete;
        if (confirm && ShowMessageBox({QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                                             mtConfirmation, mbOKCancel, mrOk}) != mrOk)
            return;
    }
    RunDataStep([&] {
        switch (button) {
        case nbFirst: c->First(); break;
        case nbPrior: c->Prior(); break;
        case nbNext: c->Next(); break;
        case nbLast: c->Last(); break;
        case nbInsert: c->Insert(); break;
        case nbDelete: c->Delete(); break;
        case nbEdit: c->Edit(); break;
        case nbPost: c->Post(); break;
        case nbCancel: c->Cancel(); break;
        case nbRefresh: c->Refresh(); break;
        }
    }, c);
    // The buttons follow the new state once the command has run.
    updateButtons();
}

void TZxDBNavigator::updateButtons() {
    const uint16_t on = EnabledNavigatorButtons(NavigatorStateOf(link_.DataSet()));
    // A disabled navigator disables every button, whatever the mask says.
    for (int i = 0; i < kNavigateBtnCount; ++i) buttons_[i]->setEnabled(isEnabled() && (on & (1u << i)));
}

void TZxDBNavigator::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Re-enabling the navigator brings back only the buttons its state allows.
    if (e->type() == QEvent::EnabledChange) updateButtons();
}

void TZxDBNavigator::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutButtons();
}

void TZxDBNavigator::layoutButtons() {
    // the shown buttons share the width; the first ones take the pixels left over
    std::vector<QToolButton*> shown;
    for (QToolButton* b : buttons_)
        if (!b->isHidden()) shown.push_back(b);
    // With no visible button there is nothing to lay out, and no division by zero.
    if (shown.empty()) return;
    const int n = static_cast<int>(shown.size());
    // Example: width 103 and 10 shown buttons give w 10 and extra 3, so the first three are 11
    // wide and the rest 10, ending exactly at 103.
    const int w = width() / n, extra = width() % n;
    int x = 0;
    for (int i = 0; i < n; ++i) {
        const int bw = w + (i < extra ? 1 : 0);
        shown[i]->setGeometry(x, 0, bw, height());
        x += bw;
    }
}
