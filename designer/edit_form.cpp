#include "designer/edit_form.h"

#include "player/page_window.h"

#include <QtGui/QPainter>

TEditForm::TEditForm(TZentrixForm& pageForm, QWidget* parent) : QWidget(parent), pageForm_(pageForm) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TEditForm::UpdateForm() {
    CancelEditFormResizeEvent = CancelEditFormMoveEvent = true;
    setFixedSize(pageForm_.size());
    CancelEditFormResizeEvent = CancelEditFormMoveEvent = false;
    image_ = QImage();
    DoRefresh();
}

void TEditForm::DoRefresh() {
    // a hidden surface is painted when it is shown again
    if (isHidden()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    // the page form is shown (never on screen), so its layout is current
    image_ = pageForm_.grab().toImage();
    update();
}

void TEditForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) DoRefresh();
}

void TEditForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (image_.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, image_);
}
