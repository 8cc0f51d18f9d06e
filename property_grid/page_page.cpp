// A page's page of the grid: name, caption, icon, window style, position,
// transparency, variables and custom methods; in desktop projects also the
// root panel's background rows, the alpha and fade rows and the menu bar and
// status bar rows. A web project's page shows five rows.

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/row_kinds.h"
#include "controls/panel_control.h"
#include "model/globals.h"
#include "platform/dialogs.h"
#include "player/page_window.h"

namespace {
// Returns null both when the page has no panel object and when that object's Properties is not a
// TZxPanelBlock, so every caller must check the result before using it.
TZxPanelBlock* rootBlock(TZentrixForm& form) {
    return form.PanelObject ? dynamic_cast<TZxPanelBlock*>(form.PanelObject->Properties.get()) : nullptr;
}

// Changes the root panel's stored properties and shows them on its control.
void editRoot(TZentrixForm& form, const std::function<void(TZxPanelBlock&)>& change) {
    // With no root block the change is dropped without calling it. Otherwise the control stores
    // its properties first, then the change runs on the block, then the control applies the block
    // again. With no control, only the block is changed.
    TZxPanelBlock* block = rootBlock(form);
    if (!block) return;
    TObjectControl* control = ObjectControlOf(*form.PanelObject);
    if (control) control->StoreProperties();
    change(*block);
    if (control) control->ApplyProperties();
}

// The cell text is the name from GetGraphicTypeName wrapped in square brackets. The picture rows
// rebuild it after each edit.
QString pictureText(const TPicture& picture) {
    return QStringLiteral("[%1]").arg(GetGraphicTypeName(picture.Graphic()));
}

// Maps the flags to the five words of the BorderIcons list. Without biSystemMenu the result is
// "None" even when the minimize or maximize bits are set. For example, biSystemMenu | biMinimize
// gives "Minimize".
QString borderIconsText(TBorderIcons icons) {
    if (!(icons & biSystemMenu)) return QStringLiteral("None");
    const bool min = icons & biMinimize, max = icons & biMaximize;
    if (min && max) return QStringLiteral("All");
    if (min) return QStringLiteral("Minimize");
    if (max) return QStringLiteral("Maximize");
    return QStringLiteral("Basic");
}

} // namespace

// Rows whose change must reach the page window call this. It reloads the page with
// PageLoaded(false) and then updates the edit form.
void TPropertyInspector::applyPageSettings() {
    page().PageLoaded(false);
    main_.EditForm().UpdateForm();
}

// The web flag decides which group of rows is built. Web projects get only the name, Caption,
// BackColor, Variables and CustomMethods rows. Desktop projects get the window rows and, after the
// collections, the panel, alpha and menu bar groups.
void TPropertyInspector::showFormProperties(TRows& rows) {
    TZentrixForm& form = page();
    const bool web = Project.ApplicationType == atWebStandAlone;
    showPageName(rows);
    // A caption change updates the edit form directly instead of refreshing the grid.
    rows.push_back(TypedRow(QStringLiteral("Caption"), form.Caption, [this, &form](const QString& t) {
        form.SetPageCaption(t);
        setEditChanged();
        main_.EditForm().UpdateForm();
    }));
    // The row is built only in the web branch, because desktop pages show the root panel's colour
    // in showFormPanelProperties. Reading falls back to clBtnFace when there is no root block.
    // Writing goes through editRoot, so without a block the colour is dropped, but the edit is
    // still marked changed.
    auto backColor = [this, &form] {
        return ColorRow(
            QStringLiteral("BackColor"), [&form] { return rootBlock(form) ? rootBlock(form)->Color : clBtnFace; },
            [this, &form](TColor c) {
                editRoot(form, [c](TZxPanelBlock& b) { b.Color = c; });
                setEditChanged();
                refresh();
            });
    };
    if (web) {
        rows.push_back(backColor());
    } else {
        // EditImage returning false (cancel) makes the row return false, so the icon, the cell
        // text and the page stay as they were.
        rows.push_back(ButtonRow(QStringLiteral("FormIcon"), pictureText(form.Icon), [this, &form](QString& cell) {
            if (!Editors().EditImage(form.Icon, true)) return false;
            cell = pictureText(form.Icon);
            setEditChanged();
            applyPageSettings();
            return true;
        }));
        // A shown index outside the word list leaves the cell empty. A chosen index below zero
        // skips the setter but still marks the edit changed. When follow is true, the page
        // settings are applied again as well.
        auto pick = [this](const QString& key, const QStringList& words, int shown, std::function<void(int)> set,
                           bool follow) {
            return PickRow(key, words, shown >= 0 && shown < words.size() ? words[shown] : QString(),
                           [this, set, follow](int i) {
                               if (i >= 0) set(i);
                               setEditChanged();
                               if (follow) applyPageSettings();
                           });
        };
        // The shown index is -1, so the helper leaves the cell empty. The value is set afterwards
        // from borderIconsText, because the current flags have no single index in this list.
        rows.push_back(pick(QStringLiteral("BorderIcons"),
                            {QStringLiteral("None"), QStringLiteral("Basic"), QStringLiteral("Minimize"),
                             QStringLiteral("Maximize"), QStringLiteral("All")},
                            -1, [&form](int i) {
                                // Entries follow the word list one for one. For example, i = 2
                                // ("Minimize") stores biSystemMenu | biMinimize, and i = 0 stores
                                // no flags at all.
                                const TBorderIcons icons[] = {0, biSystemMenu, biSystemMenu | biMinimize,
                                                              biSystemMenu | biMaximize,
                                                              biSystemMenu | biMinimize | biMaximize};
                                form.BorderIcons = icons[i];
                            }, true));
        // Overwrites the empty cell text of the row just pushed. It must stay directly after that
        // push_back.
        rows.back().Value = borderIconsText(form.BorderIcons);
        // The styles array is in the same order as the BorderStyle words. If the current style is
        // not in the array, find returns the end, giving index 5, which the helper shows as an
        // empty cell.
        const TBorderStyle styles[] = {bsNone, bsSingle, bsSizeable, bsToolWindow, bsSizeToolWin};
        const int styleAt = static_cast<int>(std::find(std::begin(styles), std::end(styles), form.BorderStyle) -
                                             std::begin(styles));
        rows.push_back(pick(QStringLiteral("BorderStyle"),
                            {QStringLiteral("None"), QStringLiteral("Single"), QStringLiteral("Sizeable"),
                             QStringLiteral("ToolWindow"), QStringLiteral("SizeToolWin")},
                            styleAt, [&form, styles](int i) { form.BorderStyle = styles[i]; }, true));
        // The chosen index is cast straight to TWindowState, so the words must stay in the enum's
        // order. This row refreshes the grid instead of reapplying page settings.
        rows.push_back(pick(QStringLiteral("WindowState"),
                            {QStringLiteral("Normal"), QStringLiteral("Minimized"), QStringLiteral("Maximized")},
                            form.FormWindowState, [this, &form](int i) {
                                form.FormWindowState = static_cast<TWindowState>(i);
                                refresh();
                            }, false));
        // As with WindowState, the index is the TFormPositionType value itself, so the three words
        // must follow the enum's order.
        rows.push_back(pick(QStringLiteral("PositionBy"),
                            {QStringLiteral("Screen"), QStringLiteral("WorkArea"), QStringLiteral("Desktop")},
                            form.FormPositionType,
                            [&form](int i) { form.FormPositionType = static_cast<TFormPositionType>(i); }, false));
        // The row has no bounds, and the 64-bit value from the row is narrowed to int32_t when
        // stored.
        rows.push_back(IntRow(
            QStringLiteral("PositionMargin"), [&form] { return int64_t(form.FormPositionMargin); },
            [this, &form](int64_t v) {
                form.FormPositionMargin = static_cast<int32_t>(v);
                setEditChanged();
            }));
        // The fourteen words are cast by index to TFormPosition, so their order must match the
        // enum exactly.
        rows.push_back(pick(QStringLiteral("Position"),
                            {QStringLiteral("Designed"), QStringLiteral("Center"), QStringLiteral("LeftCenter"),
                             QStringLiteral("TopCenter"), QStringLiteral("RightCenter"), QStringLiteral("BottomCenter"),
                             QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"),
                             QStringLiteral("Bottom"), QStringLiteral("LeftTopCorner"), QStringLiteral("TopRightCorner"),
                             QStringLiteral("RightBottomCorner"), QStringLiteral("BottomLeftCorner")},
                            form.FormPosition,
                            [&form](int i) { form.FormPosition = static_cast<TFormPosition>(i); }, false));
        // Choosing False writes fsNormal whatever FormStyle held before. Any other style is shown
        // as False.
        rows.push_back(pick(QStringLiteral("StayOnTop"), {QStringLiteral("False"), QStringLiteral("True")},
                            form.FormStyle == fsStayOnTop ? 1 : 0,
                            [&form](int i) { form.FormStyle = i == 1 ? fsStayOnTop : fsNormal; }, false));
        // Only the on/off flag is set here. The colour used lives in TransparentColorValue on the
        // next row.
        rows.push_back(pick(QStringLiteral("Transparent"), {QStringLiteral("False"), QStringLiteral("True")},
                            form.TransparentColor ? 1 : 0, [&form](int i) { form.TransparentColor = i == 1; }, false));
        rows.push_back(ColorRow(
            QStringLiteral("TransparentColor"), [&form] { return form.TransparentColorValue; },
            [this, &form](TColor c) {
                form.TransparentColorValue = c;
                setEditChanged();
                refresh();
            }));
    }
    // Records the index that the Variables row takes, since it is pushed immediately after.
    VariableRow = nextRow(rows);
    // The cell text depends only on whether the page has any variables. It is rebuilt after a
    // successful edit.
    rows.push_back(ButtonRow(QStringLiteral("Variables"), CollectionRowText(!form.Variables.empty(), QStringLiteral("Variables")),
                             [this, &form](QString& cell) {
                                 if (!Editors().EditVariables(&form, nullptr)) return false;
                                 cell = CollectionRowText(!form.Variables.empty(), QStringLiteral("Variables"));
                                 setEditChanged();
                                 refresh();
                                 return true;
                             }));
    rows.push_back(ButtonRow(QStringLiteral("CustomMethods"),
                             CollectionRowText(!form.CustomMethods.ActionsGroup.empty(), QStringLiteral("Methods")),
                             [this, &form](QString& cell) {
                                 // EditCustomMethods edits the page's CustomMethods in place. A
                                 // false result leaves the cell text as it was.
                                 if (!Editors().EditCustomMethods(false, form.CustomMethods)) return false;
                                 cell = CollectionRowText(!form.CustomMethods.ActionsGroup.empty(),
                                                          QStringLiteral("Methods"));
                                 setEditChanged();
                                 refresh();
                                 return true;
                             }));
    // Only desktop pages get the root panel, alpha and fade, and menu bar and status bar groups,
    // in that order.
    if (!web) {
        showFormPanelProperties(rows);
        showFormAlphaProperties(rows);
        showFormMenuBarProperties(rows);
    }
}

void TPropertyInspector::showFormPanelProperties(TRows& rows) {
    TZentrixForm& form = page();
    // Records where the first row of this group lands.
    FormPanelRow = nextRow(rows);
    // a page always has its root panel; a broken one shows the defaults
    const TZxPanelBlock defaults;
    // Defaults is captured by value, so the reference returned when there is no root block points
    // into the lambda's own copy. Every row getter holding a copy therefore reads its own valid
    // defaults.
    auto block = [&form, defaults]() -> const TZxPanelBlock& {
        const TZxPanelBlock* b = rootBlock(form);
        return b ? *b : defaults;
    };
    // Every panel row marks the edit and refreshes the grid, so the cells show the block again
    // after each change.
    auto changed = [this] {
        setEditChanged();
        refresh();
    };
    rows.push_back(FontRow(QStringLiteral("Font"), [block] { return block().Font; }, [&form, changed](const TFont& f) {
        editRoot(form, [&f](TZxPanelBlock& b) { b.Font = f; });
        changed();
    }));
    // Only Font.Color is written, leaving the rest of the panel font untouched.
    rows.push_back(ColorRow(QStringLiteral("FontColor"), [block] { return block().Font.Color; }, [&form, changed](TColor c) {
        editRoot(form, [c](TZxPanelBlock& b) { b.Font.Color = c; });
        changed();
    }));
    rows.push_back(ColorRow(QStringLiteral("BackColor"), [block] { return block().Color; }, [&form, changed](TColor c) {
        editRoot(form, [c](TZxPanelBlock& b) { b.Color = c; });
        changed();
    }));
    // the list offers "TopBottomMiddle" before "MiddleLeftRight"
    const QStringList gradients = {QStringLiteral("None"), QStringLiteral("TopBottom"), QStringLiteral("BottomTop"),
                                   QStringLiteral("LeftRight"), QStringLiteral("RightLeft"),
                                   QStringLiteral("MiddleTopBottom"), QStringLiteral("TopBottomMiddle"),
                                   QStringLiteral("MiddleLeftRight"), QStringLiteral("LeftRightMiddle")};
    // The values follow the gradients list entry for entry, so the chosen index picks the matching
    // style. A style missing from the table gives index 9, which shows an empty cell.
    const TGradientStyle gradientValues[] = {gsNone, gsTopBottom, gsBottomTop, gsLeftRight, gsRightLeft,
                                             gsMiddleTopBottom, gsTopBottomMiddle, gsMiddleLeftRight,
                                             gsLeftRightMiddle};
    const auto gradientAt = std::find(std::begin(gradientValues), std::end(gradientValues), block().Back.GradientStyle) -
                            std::begin(gradientValues);
    rows.push_back(PickRow(QStringLiteral("GradientStyle"), gradients,
                           gradientAt < gradients.size() ? gradients[gradientAt] : QString(),
                           [&form, changed, gradientValues](int i) {
                               // A chosen index below zero leaves the block alone but still marks
                               // the edit and refreshes.
                               if (i >= 0) editRoot(form, [&](TZxPanelBlock& b) { b.Back.GradientStyle = gradientValues[i]; });
                               changed();
                           }));
    rows.push_back(ColorRow(QStringLiteral("GradientColor"), [block] { return block().Back.GradientColor; },
                            [&form, changed](TColor c) {
                                editRoot(form, [c](TZxPanelBlock& b) { b.Back.GradientColor = c; });
                                changed();
                            }));
    // The editor works on a copy of the picture, so a cancel leaves the block unchanged. The cell
    // is read back from the block, so with no root block it shows the defaults' picture.
    rows.push_back(ButtonRow(QStringLiteral("BackImage"), pictureText(block().Back.Picture), [&form, block, changed](QString& cell) {
        TPicture picture = block().Back.Picture;
        if (!Editors().EditImage(picture, false)) return false;
        editRoot(form, [&picture](TZxPanelBlock& b) { b.Back.Picture = picture; });
        cell = pictureText(block().Back.Picture);
        changed();
        return true;
    }));
    const QStringList imageStyles = {QStringLiteral("Normal"), QStringLiteral("Center"), QStringLiteral("Stretch"),
                                     QStringLiteral("Tile")};
    // The stored TPictureStyle is used as an index into the four words, so their order must follow
    // that enum.
    const int styleAt = block().Back.BackImageStyle;
    rows.push_back(PickRow(QStringLiteral("BackImageStyle"), imageStyles,
                           styleAt < imageStyles.size() ? imageStyles[styleAt] : QString(), [&form, changed](int i) {
                               if (i >= 0) editRoot(form, [i](TZxPanelBlock& b) { b.Back.BackImageStyle = static_cast<TPictureStyle>(i); });
                               changed();
                           }));
}

void TPropertyInspector::showFormAlphaProperties(TRows& rows) {
    TZentrixForm& form = page();
    // Records where the alpha group starts.
    AlphaRow = nextRow(rows);
    // Binds an integer row to a page field by reference and passes the bounds on to IntRow. These
    // rows only mark the edit changed; they neither refresh the grid nor update the form.
    auto percent = [this](const QString& key, int32_t& field, TIntBounds bounds) {
        return IntRow(
            key, [&field] { return int64_t(field); },
            [this, &field](int64_t v) {
                field = static_cast<int32_t>(v);
                setEditChanged();
            },
            bounds);
    };
    rows.push_back(percent(QStringLiteral("Alpha (%)"), form.FormAlpha, {100, 0}));
    rows.push_back(BoolRow(QStringLiteral("Fade"), form.FormFade, [this, &form](bool v) {
        form.FormFade = v;
        setEditChanged();
    }));
    // Both fade steps share bounds {100, 1}, while Alpha uses {100, 0}.
    rows.push_back(percent(QStringLiteral("FadeInStep (%)"), form.FormFadeInStep, {100, 1}));
    rows.push_back(percent(QStringLiteral("FadeOutStep (%)"), form.FormFadeOutStep, {100, 1}));
}

// Creates an empty root menu item when the page has none, so the editor always has one to edit. A
// cancelled edit returns false but keeps the new empty item.
bool TPropertyInspector::EditPageMenuBar(TZentrixForm& form) {
    if (!form.MainMenu) form.MainMenu = std::make_unique<TMenuItem>();
    if (!Editors().EditMenu(*form.MainMenu)) return false;
    form.RefreshMenuBar();
    setEditChanged();
    main_.EditForm().UpdateForm();
    return true;
}

bool TPropertyInspector::EditPageStatusBar(TZentrixForm& form) {
    // A cancelled editor returns false before the bar is refreshed or the edit is marked changed.
    if (!Editors().EditStatusBar(form.StatusPanels)) return false;
    // the bar shows exactly when it has panels
    form.RefreshStatusBar();
    // The edit form is updated after the bar is refreshed, so the designer shows the new panels.
    setEditChanged();
    main_.EditForm().UpdateForm();
    return true;
}

void TPropertyInspector::showFormMenuBarProperties(TRows& rows) {
    TZentrixForm& form = page();
    FormMenuBarRow = nextRow(rows);
    // A page without a menu counts as having no items.
    rows.push_back(ButtonRow(QStringLiteral("MenuBarItems"),
                             CollectionRowText(form.MainMenu && form.MainMenu->Count() > 0, QStringLiteral("Items")),
                             [this, &form](QString& text) {
                                 if (!EditPageMenuBar(form)) return false;
                                 // MainMenu is not null here, because EditPageMenuBar created it
                                 // if it was missing before any successful return.
                                 text = CollectionRowText(form.MainMenu->Count() > 0, QStringLiteral("Items"));
                                 return true;
                             }));
    // The cell text depends only on whether any status panels exist. It is rebuilt after a
    // successful edit.
    rows.push_back(ButtonRow(QStringLiteral("StatusBarPanels"), CollectionRowText(!form.StatusPanels.empty(), QStringLiteral("Panels")),
                             [this, &form](QString& text) {
                                 if (!EditPageStatusBar(form)) return false;
                                 text = CollectionRowText(!form.StatusPanels.empty(), QStringLiteral("Panels"));
                                 return true;
                             }));
    // The font, colour and height rows all share this step. It refreshes the bar, marks the edit
    // and updates the edit form.
    auto statusBarChanged = [this, &form] {
        // the page form's own font follows the status bar's
        form.setFont(form.StatusBarFont.ToQFont());
        form.RefreshStatusBar();
        setEditChanged();
        main_.EditForm().UpdateForm();
    };
    rows.push_back(FontRow(QStringLiteral("StatusBarFont"), [&form] { return form.StatusBarFont; },
                           [&form, statusBarChanged](const TFont& f) {
                               form.StatusBarFont = f;
                               statusBarChanged();
                           }));
    rows.push_back(ColorRow(QStringLiteral("StatusBarFontColor"), [&form] { return form.StatusBarFont.Color; },
                            [&form, statusBarChanged](TColor c) {
                                form.StatusBarFont.Color = c;
                                statusBarChanged();
                            }));
    // The height is narrowed to int32_t. Its bounds are {std::nullopt, 1}, unlike the unbounded
    // PositionMargin row.
    rows.push_back(IntRow(
        QStringLiteral("StatusBarHeight"), [&form] { return int64_t(form.StatusBarHeight); },
        [&form, statusBarChanged](int64_t v) {
            form.StatusBarHeight = static_cast<int32_t>(v);
            statusBarChanged();
        },
        {std::nullopt, 1}));
}
