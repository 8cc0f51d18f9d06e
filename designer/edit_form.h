#pragma once
// The design surface: a picture of the page being edited, with the selection
// drawn over it. The page itself lives in the page form, out of sight; the
// surface takes the page's size, paints what the page form shows, and hit-
// tests every mouse action against the live controls' geometry. Surface
// coordinates are the page form's own (the picture is painted at 0, 0).
//
// A press selects (click, Ctrl+click, rubber band) or, with a palette kind
// armed, adds an object (edit_form_add.cpp); a drag moves or resizes the
// selection on the grid (edit_form_mouse.cpp). The selection is the objects'
// Selected flags; the project tree follows it (DoSelect).

#include "model/records.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <functional>

class TMainForm;
class TMenuStrip;
class TZentrixForm;

// While it lives, the page form paints: it keeps its updates off otherwise,
// being seen only through the pictures taken of it. Its item views first lay
// out what they left for later (a list view does so after its items or its
// frame change), as they would before painting on screen.
class TPageFormPainting {
public:
    explicit TPageFormPainting(QWidget& pageForm);
    ~TPageFormPainting() { form_.setUpdatesEnabled(was_); }
    TPageFormPainting(const TPageFormPainting&) = delete;
    TPageFormPainting& operator=(const TPageFormPainting&) = delete;

private:
    QWidget& form_;
    bool was_;
};

class TEditForm : public QWidget {
    Q_OBJECT
public:
    explicit TEditForm(TZentrixForm& pageForm, QWidget* parent = nullptr);

    // The main window whose tree, palette, commit rule and changed state the
    // surface uses; without one the surface only paints and selects.
    TMainForm* MainForm = nullptr;

    // Takes the page form's size (its window look comes with the surface's
    // frame), shows the menu strip when the page's main menu has items (the
    // page form's own menu bar then takes the strip's height, so the page
    // lies below both alike) and repaints.
    void UpdateForm();
    // Paints the page's main menu into the menu strip.
    void PaintMenu();
    // The top strip where the page's main menu is painted; shown only while
    // the main menu has items. Its presses reach the surface (PartAt).
    TMenuStrip* ScrollBox1 = nullptr;
    // Brings the page form up to date and paints it into the surface's
    // image; while the surface is hidden, once it is shown again.
    void DoRefresh();
    // The picture shown, as last painted by DoRefresh.
    const QImage& Image() const { return image_; }

    // While set, a resize of the surface is not copied to the page form.
    bool CancelEditFormResizeEvent = false;
    bool CancelEditFormMoveEvent = false;
    // The left press added an object; its release is ignored.
    bool CancelLeftMouseUp = false;
    // Drag state: -1 idle, 0 rubber band, 1 a press selected a new object,
    // 2 moving or resizing the selection.
    int MouseDownGraphic = -1;
    bool GraphicMoved = false;
    // What the press hit on a selected object: -1 nothing, 0 the body, 1 to 8 a handle.
    int MouseDownLocate = -1;
    int MouseDownGraphic_Lastx = 0;
    int MouseDownGraphic_Lasty = 0;
    int MouseDownGraphicX = 0;
    int MouseDownGraphicY = 0;
    // The rubber band as last drawn (normalised); empty when none.
    QRect GraphicLastSelectRect;

    // --- geometry on the surface ---
    // The object's control rectangle on the surface (left, top, width, height).
    QRect ObjectBounds(const TZxObject& object) const;
    // The control's rectangle clipped by the object's ancestors below the
    // page root; empty when it cannot be seen.
    QRect GetControlZxObjectVisibleRect(const TZxObject& object) const;
    // For a selected object the handle under the point (1 to 8), else 0
    // inside its visible rectangle, else -1.
    int GetPointAtZxObject(int x, int y, const TZxObject& object) const;
    // The top-most object whose body holds the point; the page root when none.
    TZxObject* GetTopObject(int x, int y) const;
    // The container a new object placed at the point goes into.
    TZxObject* GetTopParentObject(int x, int y) const;
    // The object's container: the record whose children hold it; none for the root.
    TZxObject* ParentOf(const TZxObject& object) const;

    // --- selection ---
    // Brings the project tree into line with the objects' Selected flags.
    void DoSelect();
    // Applies one drag step to a selected, unlocked object (MouseDownLocate
    // says which handle).
    void ApplyDragToObject(TZxObject& object, int dx, int dy);
    // Moves the record and its control to new bounds (in its parent).
    static void SetObjectBounds(TZxObject& object, const QRect& bounds);
    // The record's bounds in its parent, as its control has them.
    static QRect ObjectRect(const TZxObject& object);

    // --- adding objects (edit_form_add.cpp) ---
    // A left press with a palette kind armed adds an object of that kind at
    // the point: true when the press was taken (added or refused).
    bool DoAddZxObject(int x, int y);

    // --- drops from the folder browser and the templates list (edit_form_drop.cpp) ---
    // The browser's drop options.
    struct TDropOptions {
        bool WithFileName = false;  // a button's or label's caption becomes the file name
        bool LargeIcon = false;
        bool SmallIcon = false;
    };
    TDropOptions DropOptions;
    // Whether the object under the point takes the item (never the page root).
    bool AcceptsFileDrop(int x, int y, const QString& path, bool isFolder) const;
    // Links, loads or names the object by the dropped item: true when it changed.
    bool DoFileDrop(TZxObject& object, const QString& path, bool isFolder);
    // A template dropped from the templates list: it becomes the list's
    // selection and "Load Template..." runs when it is enabled.
    void DoTemplateDrop(const QString& file);
    // A click on the object opens the file or browses the folder: an action
    // appended to its click list (after asking whether to clear the list);
    // false when cancelled.
    bool SetLinkFile(TZxObject& object, const QString& path, bool isFolder);

    // --- the menu strip and the page's status bar on the surface ---
    // What lies under a point of the surface: the menu strip or the page's
    // status bar (each only while shown), or the page itself.
    enum class TSurfacePart { Page, MenuBar, StatusBar };
    TSurfacePart PartAt(const QPoint& point) const;
    // A click on the menu strip opens the page's menu editor, one on the
    // status bar its status-bar editor; after a change the property grid is
    // shown again. A value the grid refuses to commit cancels the click.
    void Image2Click();
    void StatusBar1Click();

    // Mouse handlers (the surface's own events come here; tests call them).
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Image1MouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TZxObject* root() const;
    // Calls visit for every object below the root in hit order: top-level
    // objects from the last to the first, each one's children (last to
    // first) before the object itself; stops when visit returns true.
    bool forEachInHitOrder(const std::function<bool(TZxObject&, TZxObject& parent)>& visit) const;
    void paintSelection(class QPainter& painter);
    // The passes of a press without Ctrl: a selected object's handle or body,
    // else the object under the point, which is then selected alone.
    void selectByPress(int x, int y);
    void releaseSelection(Qt::KeyboardModifiers modifiers, int x, int y);
    void markChanged();
    // The six bands of the usual report layout added to a new report, with
    // their tree nodes; the title band holds a title label.
    void addReportBands(TZxObject& report);
    void addTitleLabel(TZxObject& band);

    TZentrixForm& pageForm_;
    QImage image_;
    // The bar a left press went to; its release there is a click.
    TSurfacePart pressedPart_ = TSurfacePart::Page;
    bool stale_ = false;  // a refresh was asked for while hidden
};
