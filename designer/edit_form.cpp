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
    // the page form is shown (never on screen), so its layout is current
    if (QWidget* content = pageForm_.centralWidget()) {
        content->ensurePolished();
        image_ = pageForm_.grab().toImage();
    }
    update();
}

void TEditForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (image_.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, image_);
}
