#pragma once
// Controls of the container kinds: tab notebook and tab sheet, group box,
// scroll box, splitter and the variable list's design-time icon.

#include "controls/object_control.h"
#include "model/variable_list.h"

#include <QtGui/QImage>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>

class TZxTabSheet;

// A tab widget filling the notebook; each sheet is one of its pages.
class TZxTabNotebook : public TZxWidget<QWidget> {
public:
    explicit TZxTabNotebook(QWidget* parent = nullptr);
    ~TZxTabNotebook() override;
    void ApplyProperties() override;
    void StoreProperties() override;
    bool AdoptChild(TObjectControl& child) override;
    void ChildrenLoaded() override;

    QTabWidget& PageControl() const { return *pages_; }
    // The sheets in tab order.
    QList<TZxTabSheet*> Sheets() const;
    // Image i is sheet i's icon stretched over a white square of the image
    // size; a sheet without an icon shows none on its tab.
    void RebuildIcons();
    const QList<QImage>& TabImages() const { return images_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTabWidget* pages_;
    QList<QImage> images_;
};

class TZxTabSheet : public TZxWidget<QWidget> {
public:
    explicit TZxTabSheet(QWidget* parent = nullptr);
    ~TZxTabSheet() override;
    void ApplyProperties() override;
    // The notebook it is a page of, once added.
    TZxTabNotebook* Notebook() const;
};

// A framed container with a caption; the children fill the area inside the
// frame below the caption. It is drawn in the classic look (an etched frame
// with the caption on its top line) on the design surface and in the player
// alike.
class TZxGroupBox : public TZxWidget<QGroupBox> {
public:
    explicit TZxGroupBox(QWidget* parent = nullptr);
    ~TZxGroupBox() override;
    QWidget* ChildParent() override { return client_; }
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeClient();
    QWidget* client_;
};

// Scrolls its children; on the design surface it shows no scroll bars.
class TZxScrollBox : public TZxWidget<QScrollArea> {
public:
    explicit TZxScrollBox(QWidget* parent = nullptr);
    ~TZxScrollBox() override;
    QWidget* ChildParent() override { return inner_; }
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitInner();
    QWidget* inner_;
};

// A bar that resizes the nearest visible sibling aligned the same way on the
// side it faces; the container's alignment places the rest.
class TZxSplitter : public TZxWidget<QWidget> {
public:
    explicit TZxSplitter(QWidget* parent = nullptr);
    ~TZxSplitter() override;
    void ApplyProperties() override;
    void TakeNewObjectDefaults() override;
    // The cursor a splitter takes for its alignment: the horizontal split
    // beside its neighbour (left or right), the vertical split otherwise.
    static int16_t CursorForAlign(TAlign align);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QWidget* findNeighbour() const;
    bool horizontal() const;
    // The neighbour's size for a drag of delta pixels, within MinSize and the
    // room on the far side; 0 when it snaps shut.
    int sizeFor(int delta) const;
    void applySize(int size);
    void showLine(int delta);

    QWidget* neighbour_ = nullptr;
    int startSize_ = 0;
    int maxSize_ = 0;
    QPoint pressPos_;
    QWidget* line_ = nullptr;  // the line drawn while dragging without live resizing
    int pendingSize_ = -1;
};

// Holds the list's content; seen only on the design surface, as an icon.
class TZxVariableList : public TZxWidget<QWidget> {
public:
    explicit TZxVariableList(QWidget* parent = nullptr);
    ~TZxVariableList() override;
    void ApplyProperties() override {}
    bool ShownAtRunTime() const override { return false; }

    TSubVariableList& VariableList() { return list_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TSubVariableList list_;
};
