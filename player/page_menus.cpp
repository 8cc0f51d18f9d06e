// The page window's menu bar, the popup menus of its objects and its status
// bar. The TMenuItem records stay the one source of truth: every live QAction
// is built from a record, remembers it, and is refreshed from it after any
// change. The item's hint holds its click actions as an actions string
// (binary data with lone surrogates), so it is only ever handed to
// StringToActions: never to a tooltip, a status tip or a text conversion.

#include "player/page_window.h"

#include "model/action_records.h"
#include "controls/object_control.h"
#include "platform/shortcut_keys.h"
#include "player/interpreter.h"

#include <QtGui/QActionGroup>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

#include <algorithm>

namespace {
// Properties that tie live objects to the page's records.
constexpr const char* kMenuItemProperty = "quellMenuItem";      // QAction -> TMenuItem*
constexpr const char* kRadioGroupProperty = "quellRadioGroup";  // QActionGroup -> group index
constexpr const char* kPanelProperty = "quellPanel";            // QLabel -> panel index
constexpr const char* kPopupProperty = "quellPopup";            // control widget has its popup hooked
constexpr const char* kBitmapProperty = "quellBitmap";          // QAction -> cache key of the picture shown

const TMenuItem* ItemOf(const QAction* action) {
    const QVariant v = action->property(kMenuItemProperty);
    return v.isValid() ? reinterpret_cast<const TMenuItem*>(v.value<quintptr>()) : nullptr;
}

// Copies an item's settings onto its action. The hint is not among them.
// Only what differs is set: any change of a menu bar item's action while its
// menu opens (the item's click runs then and refreshes it) makes the bar drop
// that menu again, so Alt+letter would open nothing.
void ApplyItem(QAction* action, const TMenuItem& item) {
    action->setEnabled(item.Enabled);
    action->setVisible(item.Visible);
    if (action->isSeparator()) return;
    action->setText(item.Caption);
    if (item.Count() == 0) action->setShortcut(TZentrixForm::ShortCutToKeySequence(item.ShortCut));
    action->setCheckable(item.Checked || item.AutoCheck);
    action->setChecked(item.Checked);
    QFont font = action->font();
    font.setBold(item.Default);
    action->setFont(font);
    // the icon has no comparison of its own: the picture shown is remembered
    const qint64 picture = item.HasBitmap() ? item.Bitmap->Image().cacheKey() : 0;
    const QVariant shown = action->property(kBitmapProperty);
    if (shown.isValid() && shown.toLongLong() == picture) return;
    action->setProperty(kBitmapProperty, picture);
    action->setIcon(picture ? QIcon(QPixmap::fromImage(item.Bitmap->Image())) : QIcon());
}

// The radio group of a menu (or the menu bar) for one group index: exclusive
// but allowing none checked, as the records allow.
QActionGroup* RadioGroup(QObject* container, int groupIndex) {
    for (auto* group : container->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly))
        if (group->property(kRadioGroupProperty).toInt() == groupIndex) return group;
    auto* group = new QActionGroup(container);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->setProperty(kRadioGroupProperty, groupIndex);
    return group;
}

Qt::Alignment PanelAlignment(TAlignment a) {
    switch (a) {
    case taCenter: return Qt::AlignCenter;
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

// Stored shortcut codes: the key's virtual-key code in the low byte (the
// keys of platform/shortcut_keys.h), the modifiers in the high bits (other
// high bits are ignored). A code of 0, or a key not listed, gives no shortcut.
QKeySequence TZentrixForm::ShortCutToKeySequence(TShortCut shortCut) {
    const TShortCutKey* key = ShortCutKeyOfCode(shortCut & 0xFF);
    if (!key) return {};
    Qt::KeyboardModifiers mods;
    if (key->Keypad) mods |= Qt::KeypadModifier;
    if (shortCut & kShortCutShift) mods |= Qt::ShiftModifier;
    if (shortCut & kShortCutCtrl) mods |= Qt::ControlModifier;
    if (shortCut & kShortCutAlt) mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, key->Key));
}

TMenuItem::ClickHandler TZentrixForm::MenuItemClickHandler() {
    return [this](TMenuItem& item) { MenuItemClick(item); };
}

void TZentrixForm::MenuItemClick(TMenuItem& item) {
    // The list lives for this click only: changes to its own locals are lost.
    if (!HasActionsRecord(item.Hint)) return;
    TZxActions actions;
    if (!StringToActions(item.Hint, &actions)) return;
    // the item may go away while its actions run: it is not touched again
    runEvent(actions);
    ClearActions(actions);
}

void TZentrixForm::menuItemTriggered(TMenuItem& item) {
    // the platform's auto-check rule, before the handler runs; without it the
    // action keeps the record's state (Qt may have toggled it)
    if (item.AutoCheck) SetMenuItemChecked(item, !item.Checked);
    else RefreshMenuItem(item);
    const TMenuItem::ClickHandler handler = item.OnClick;  // the item may be freed by its actions
    if (handler) handler(item);
}

void TZentrixForm::SetMenuItemChecked(TMenuItem& item, bool checked) {
    item.Checked = checked;
    if (checked && item.RadioItem && item.Parent()) {
        TMenuItem& parent = *item.Parent();
        for (int i = 0; i < parent.Count(); ++i) {
            TMenuItem& sibling = parent.Items(i);
            if (&sibling == &item || !sibling.RadioItem || sibling.GroupIndex != item.GroupIndex) continue;
            if (sibling.Checked) {
                sibling.Checked = false;
                RefreshMenuItem(sibling);
            }
        }
    }
    RefreshMenuItem(item);
}

QAction* TZentrixForm::MenuItemAction(const TMenuItem& item) const {
    for (QAction* action : findChildren<QAction*>())
        if (ItemOf(action) == &item) return action;
    return nullptr;
}

void TZentrixForm::RefreshMenuItem(const TMenuItem& item) {
    // the same item may be shown in the menu bar and in an open popup menu
    for (QAction* action : findChildren<QAction*>())
        if (ItemOf(action) == &item) ApplyItem(action, item);
}

void TZentrixForm::MenuItemChanged(TMenuItem& item) {
    // what the live actions show is brought up to date in place, so a menu
    // open on screen stays open; an item that became or stopped being a
    // separator or a radio item needs the menus made again
    const QAction* action = MenuItemAction(item);
    if (action && action->isSeparator() == (item.Caption == QStringLiteral("-")) &&
        (action->actionGroup() != nullptr) == item.RadioItem)
        RefreshMenuItem(item);
    else
        queueMenuRebuild();
}

void TZentrixForm::addMenuItem(QMenu* menu, TMenuItem& item) {
    QWidget* container = menu ? static_cast<QWidget*>(menu) : menuBar();
    QAction* action = nullptr;
    if (item.Caption == QStringLiteral("-")) {
        action = menu ? menu->addSeparator() : menuBar()->addSeparator();
    } else if (item.Count() > 0) {
        QMenu* sub = menu ? menu->addMenu(item.Caption) : menuBar()->addMenu(item.Caption);
        action = sub->menuAction();
        // an item with sub-items is clicked when its menu opens
        connect(sub, &QMenu::aboutToShow, this, [this, &item] { menuItemTriggered(item); });
        for (int i = 0; i < item.Count(); ++i) addMenuItem(sub, item.Items(i));
    } else {
        action = new QAction(container);
        container->addAction(action);
        connect(action, &QAction::triggered, this, [this, &item] { menuItemTriggered(item); });
    }
    action->setProperty(kMenuItemProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&item)));
    if (item.RadioItem && !action->isSeparator()) RadioGroup(container, item.GroupIndex)->addAction(action);
    ApplyItem(action, item);
}

void TZentrixForm::rebuildMenuBar() {
    // A page without a menu needs no bar; making one costs a good part of a
    // page's start-up (the bar loads its icons).
    if (MainMenu->Count() == 0 && !menuWidget()) return;
    QMenuBar* bar = menuBar();
    bar->clear();
    // clear() may leave the bar's own actions, and always its sub-menus and
    // radio groups
    for (QAction* action : bar->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (ItemOf(action)) delete action;
    qDeleteAll(bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(bar->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    for (int i = 0; i < MainMenu->Count(); ++i) addMenuItem(nullptr, MainMenu->Items(i));
    bar->setVisible(MainMenu->Count() > 0);
}

QMenu* TZentrixForm::PopupObjectMenu(TZxObject& object, const QPoint& globalPos) {
    if (!object.PopupMenu || object.PopupMenu->Count() == 0) return nullptr;
    TObjectControl* control = ObjectControlOf(object);
    QWidget* owner = control && control->Widget() ? control->Widget() : this;
    // built afresh from the records each time, so it shows their current state
    auto* menu = new QMenu(owner);
    for (int i = 0; i < object.PopupMenu->Count(); ++i) addMenuItem(menu, object.PopupMenu->Items(i));
    // the menu goes once hidden; a click's actions run before that deletion
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPos);
    return menu;
}

void TZentrixForm::AttachPopupMenu(TZxObject& object) {
    TObjectControl* control = ObjectControlOf(object);
    QWidget* w = control ? control->Widget() : nullptr;
    if (!w || w->property(kPopupProperty).toBool()) return;
    w->setProperty(kPopupProperty, true);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, &object, w](const QPoint& pos) { PopupObjectMenu(object, w->mapToGlobal(pos)); });
}

namespace {
// Whether a pressed key is a stored shortcut's key, allowing for what the
// keyboard adds: the keypad mark on keys that also sit on the keypad (a
// keypad shortcut still needs the keypad), and Shift+Tab arriving as Backtab.
bool SameShortcutKey(QKeyCombination shortcut, QKeyCombination pressed) {
    if (shortcut == pressed) return true;
    Qt::KeyboardModifiers modifiers = pressed.keyboardModifiers();
    Qt::Key key = pressed.key();
    if (key == Qt::Key_Backtab && (modifiers & Qt::ShiftModifier)) key = Qt::Key_Tab;
    if (!(shortcut.keyboardModifiers() & Qt::KeypadModifier)) modifiers &= ~Qt::KeypadModifier;
    return shortcut == QKeyCombination(modifiers, key);
}

// The item of a menu whose shortcut is key, if it may run now: it and every
// item above it enabled and visible.
TMenuItem* findShortcutItem(TMenuItem& parent, QKeyCombination key) {
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem& item = parent.Items(i);
        if (item.Count() > 0) {
            if (TMenuItem* found = findShortcutItem(item, key)) return found;
            continue;
        }
        const QKeySequence keys = TZentrixForm::ShortCutToKeySequence(item.ShortCut);
        if (keys.isEmpty() || !SameShortcutKey(keys[0], key)) continue;
        for (const TMenuItem* p = &item; p; p = p->Parent())
            if (!p->Enabled || !p->Visible) return nullptr;
        return &item;
    }
    return nullptr;
}
} // namespace

bool TZentrixForm::popupShortcutEvent(QObject* watched, QKeyEvent* e) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || QApplication::activePopupWidget()) return false;
    // the popup menus of the focused control and of each control around it,
    // inner first, come before the page's menu bar (whose shortcuts Qt runs
    // when the key is not taken here)
    TMenuItem* item = nullptr;
    for (QWidget* w = widget; w && w != this && !item; w = w->parentWidget())
        if (TZxObject* o = GetZxObjectFromControl(w); o && o->PopupMenu) item = findShortcutItem(*o->PopupMenu, e->keyCombination());
    if (!item) return false;
    e->accept();
    if (e->type() == QEvent::KeyPress) menuItemTriggered(*item);
    return true;
}

QLabel* TZentrixForm::StatusPanelLabel(int index) const {
    for (auto* label : statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant v = label->property(kPanelProperty);
        if (v.isValid() && v.toInt() == index) return label;
    }
    return nullptr;
}

void TZentrixForm::RefreshStatusPanel(int index) {
    if (index < 0 || index >= static_cast<int>(StatusPanels.size())) return;
    QLabel* label = StatusPanelLabel(index);
    if (!label) return;
    const TStatusPanel& p = StatusPanels[static_cast<size_t>(index)];
    label->setText(p.Text);
    label->setFixedWidth(qMax(0, p.Width));
    label->setAlignment(PanelAlignment(p.Alignment));
}

void TZentrixForm::RefreshStatusBar() {
    QStatusBar* bar = statusBar();
    for (auto* label : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->property(kPanelProperty).isValid()) delete label;
    bar->setFont(StatusBarFont.ToQFont());
    QPalette palette = bar->palette();
    palette.setColor(QPalette::WindowText, StatusBarFont.QtColor());
    bar->setPalette(palette);
    for (int i = 0; i < static_cast<int>(StatusPanels.size()); ++i) {
        auto* label = new QLabel(bar);
        label->setProperty(kPanelProperty, i);
        label->setTextFormat(Qt::PlainText);
        bar->addWidget(label);
        RefreshStatusPanel(i);
    }
    bar->setFixedHeight(std::clamp(StatusBarHeight, 0, 1000));  // a stored height, kept sane
    bar->setVisible(!StatusPanels.empty());
}

void TZentrixForm::rebuildStatusBar() {
    RefreshStatusBar();
}
