// The page block (PAGE BLOB): the page's variables, custom methods and
// events, window settings, icon, show and close actions, menu, status bar and
// the root object with every object of the page.

#include "model/action_records.h"
#include "model/block_io.h"
#include "model/errors.h"
#include "model/globals.h"
#include "model/kinds/panel.h"
#include "model/object_records.h"
#include "model/stream_primitives.h"
#include "player/page_form_base.h"

namespace {
constexpr int32_t kPageBlockVersion = 1;
constexpr int kSitePageRead = 5524;
constexpr int kSitePageWrite = 5525;

// Turns a false result from a nested reader or writer into ENestedFailure, so the exception leaves
// the block's lambda and no later field of the block is written or read.
void require(bool ok) {
    if (!ok) throw ENestedFailure{};
}

} // namespace

// The writes here and the reads in LoadFromStream must stay in the same order and widths, field
// for field, or every field after the first mismatch is read from the wrong bytes.
bool TPageFormBase::SaveToStream(TStream& s) {
    return RunBlock(kSitePageWrite, [&] {
        s.WriteInt32(kPageBlockVersion);
        // Records the stream position just after the version, where the variable count is about to
        // be written.
        WebFormDataPos = static_cast<int32_t>(s.Position());
        s.WriteInt32(static_cast<int32_t>(Variables.size()));
        for (const auto& v : Variables) require(WriteVariable(s, *v));
        require(WriteActionsGroup(s, CustomMethods));
        require(WriteActionsGroup(s, CustomEvents));
        require(WriteStreamString(s, Caption));
        s.WriteByte(BorderIcons);
        s.WriteByte(BorderStyle);
        s.WriteByte(FormPositionType);
        s.WriteInt32(FormPositionMargin);
        s.WriteByte(FormPosition);
        s.WriteByte(FormWindowState);
        s.WriteByte(FormStyle);
        s.WriteBool(TransparentColor);
        s.WriteInt32(TransparentColorValue);
        s.WriteInt32(FormAlpha);
        s.WriteBool(FormFade);
        s.WriteInt32(FormFadeInStep);
        s.WriteInt32(FormFadeOutStep);
        require(WriteStreamPicture(s, Icon));
        require(WriteActions(s, OnShowActions));
        require(WriteActions(s, OnCloseActions));
        s.WriteInt32(MainMenu->Count());
        for (int i = 0; i < MainMenu->Count(); ++i) require(WriteMenuItem(s, MainMenu->Items(i)));
        s.WriteInt32(StatusBarHeight);
        require(WriteStreamFont(s, StatusBarFont));
        s.WriteInt32(static_cast<int32_t>(StatusPanels.size()));
        for (const auto& p : StatusPanels) require(WriteStatusPanel(s, p));
        s.WriteInt32(FormPositionX);
        s.WriteInt32(FormPositionY);
        s.WriteInt32(Width);
        s.WriteInt32(Height);
        // The root object goes last, carrying every object of the page beneath it.
        require(WriteZxObject(s, *PanelObject, true, ObjectHost()));
    });
}

// Every field is read even when isGotoPage discards it, so that the stream stays aligned; a switch
// only skips the assignment to the window's own settings.
bool TPageFormBase::LoadFromStream(TStream& s, bool isGotoPage) {
    const bool ok = RunBlock(kSitePageRead, [&] {
        // A version ReadBlockVersion rejects ends the block before any member of the form has been
        // changed.
        const auto version = ReadBlockVersion(s, kPageBlockVersion);
        if (!version) throw ENestedFailure{};
        // The old variables are disposed of for every accepted version, so a version-0 block
        // leaves the page with no variables.
        for (auto& v : Variables) DisposeVariable(v);
        Variables.clear();
        // Blocks below version 1 store no variables, custom methods or events; CustomMethods and
        // CustomEvents then keep what they held.
        if (*version >= 1) {
            require(ReadVariableList(s, Variables));
            require(ReadActionsGroup(s, CustomMethods));
            require(ReadActionsGroup(s, CustomEvents));
        }
        require(ReadStreamString(s, Caption));
        // The border values are read into locals so that the stream advances even when a page
        // switch keeps the window's own values.
        const TBorderIcons icons = s.ReadByte();
        const auto border = ReadEnum<TBorderStyle>(s, kFormBorderStyleCount);
        if (!isGotoPage) {
            BorderIcons = icons;
            BorderStyle = border;
        }
        FormPositionType = ReadEnum<TFormPositionType>(s, kFormPositionTypeCount);
        FormPositionMargin = s.ReadInt32();
        // a placement outside the known ones is kept: such a window stays
        // where it is, and the byte is written back as it was
        FormPosition = static_cast<TFormPosition>(s.ReadByte());
        FormWindowState = ReadEnum<TWindowState>(s, kWindowStateCount);
        const auto style = ReadEnum<TFormStyle>(s, kFormStyleCount);
        const bool transparent = s.ReadBool();
        const TColor transparentValue = s.ReadInt32();
        if (!isGotoPage) {
            FormStyle = style;
            TransparentColor = transparent;
            TransparentColorValue = transparentValue;
        }
        // a page switch keeps the window's alpha and fade
        const int32_t alpha = s.ReadInt32();
        const bool fade = s.ReadBool();
        const int32_t fadeIn = s.ReadInt32();
        const int32_t fadeOut = s.ReadInt32();
        if (!isGotoPage) {
            FormAlpha = alpha;
            FormFade = fade;
            FormFadeInStep = fadeIn;
            FormFadeOutStep = fadeOut;
        }
        require(ReadStreamPicture(s, Icon));
        require(ReadActions(s, OnShowActions));
        if (isGotoPage) {
            TZxActions dropped;  // the window keeps its close actions
            require(ReadActions(s, dropped));
        } else {
            require(ReadActions(s, OnCloseActions));
        }
        // ReadCount is given the smallest byte size of one menu item.
        const int32_t items = s.ReadCount(kMinMenuItemBytes);
        if (!isGotoPage) MainMenu->Clear();
        for (int32_t i = 0; i < items; ++i) {
            // a page switch reads the menu and drops it: the window keeps its menu
            TMenuItem* item = nullptr;
            // On a page switch, item stays null, so ReadMenuItem still consumes the item's bytes
            // but builds nothing.
            if (!isGotoPage) {
                item = &MainMenu->Add();
                // The click handler is set before ReadMenuItem runs, and ReadMenuItem also
                // receives it for the item's sub-items.
                item->AutoHotkeysManual = true;
                item->OnClick = MenuItemClickHandler();
            }
            require(ReadMenuItem(s, item, MenuItemClickHandler()));
        }
        StatusBarHeight = s.ReadInt32();
        require(ReadStreamFont(s, StatusBarFont));
        // Unlike the menu, the status panels are always replaced, on a page switch too.
        StatusPanels.clear();
        const int32_t panels = s.ReadCount(kMinStatusPanelBytes);
        for (int32_t i = 0; i < panels; ++i) {
            StatusPanels.emplace_back();
            require(ReadStatusPanel(s, &StatusPanels.back()));
        }
        const int32_t x = s.ReadInt32(), y = s.ReadInt32(), w = s.ReadInt32(), h = s.ReadInt32();
        if (!isGotoPage) {
            FormPositionX = x;
            FormPositionY = y;
            Width = w;
            Height = h;
        }
        // The same root record is reused by each load, so its children from the previous page are
        // freed first; otherwise the new objects would be added next to the old ones.
        FreeZxObjectChildren(*PanelObject);
        require(ReadZxObject(s, *PanelObject, RootParentControl(), ObjectHost(), true));
        // Set after the read, so the root fills the window whatever Align the block stored.
        PanelObject->Align = alClient;
    });
    // The data sets are wired only after a complete read; a partial object tree is not wired.
    if (ok) {
        // a failure while wiring the data sets (an event's action list that
        // raised, say) ends the wiring there; the page still shows
        try {
            DoDBObjects();
        } catch (...) {
        }
    }
    // a page that failed to read still shows what was read
    PageLoaded(isGotoPage);
    return ok;
}

// Matches the defaults of the member initialisers, so a new page and a freshly constructed form
// start alike.
void TPageFormBase::InitForm(const QString& caption) {
    for (auto& v : Variables) DisposeVariable(v);
    Variables.clear();
    ClearActionsGroup(CustomMethods);
    ClearActionsGroup(CustomEvents);
    // A new page begins with exactly one custom event, "OnCloseQuery", and no custom methods.
    CustomEvents = SingleEventGroup(QStringLiteral("OnCloseQuery"));
    FormResult = 0;
    Caption = caption;
    Icon.Clear();
    BorderIcons = biSystemMenu | biMinimize | biMaximize;
    BorderStyle = bsSizeable;
    FormPositionX = FormPositionY = 0;
    Width = 696;
    Height = 480;
    FormPositionType = fptScreen;
    FormPositionMargin = 0;
    FormPosition = fpCenter;
    FormWindowState = wsNormal;
    FormStyle = fsNormal;
    TransparentColor = false;
    TransparentColorValue = 0;
    FormAlpha = 100;
    FormFade = true;
    FormFadeInStep = FormFadeOutStep = 10;
    ClearActions(OnShowActions);
    ClearActions(OnCloseActions);

    TZxObject& root = *PanelObject;
    root.ObjectName.clear();
    root.ObjectType = otPanel;
    root.Enable = root.Visible = true;
    root.Align = alClient;
    root.Cursor = 0;
    root.Hint.clear();
    root.Left = root.Top = 0;
    root.Width = root.Height = 100;
    root.PopupMenu.reset();
    root.Selected = false;
    root.TreeNode = nullptr;
    FreeZxObjectChildren(root);
    for (TZxActions* l : EventLists(root)) ClearActions(*l);
    auto panel = std::make_unique<TZxPanelBlock>();
    // A web stand-alone project gets a white page background; every other application type gets
    // clBtnFace.
    panel->Color = Project.ApplicationType == atWebStandAlone ? clWhite : clBtnFace;
    panel->BorderStyle = bsNone;
    panel->Back.Border = pbbNone;
    panel->Back.Caption.clear();
    root.Properties = std::move(panel);

    MainMenu->Clear();
    StatusPanels.clear();
    // Copied from the panel block just created, so this line must come after root.Properties is
    // assigned.
    StatusBarFont = static_cast<TZxPanelBlock&>(*root.Properties).Font;
    StatusBarHeight = 19;
    // Called last, once every field has its empty-page value, so that the page window shows the
    // finished state.
    FormInitialized();
}
