/*
 * The image editor works on a copy of the caller's picture in preview_. EditImage copies the
 * picture in, runs the dialog modally, and writes it back only if OK was confirmed and a load or
 * clear set Changed. refresh redraws the info text and preview after every change and enables Save
 * and Clear only while a graphic is present. confirm refuses a non-icon in icon-only mode before
 * accepting.
 */
#include "dialogs/image_editor_form.h"

#include "designer/modal_runner.h"
#include "dialogs/fit_preview.h"
#include "dialogs/text_file_io.h"
#include "model/file_pickers.h"
#include "platform/dialogs.h"
#include "platform/picture_file.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kBoxSide = 256;

// The save dialog's extension and filter for a graphic class.
struct TGraphicFileKind {
    QString Ext;
    QString Filter;
};

// Maps the graphic's class to the save dialog's default extension and its "|"-separated filter; a
// class not listed gets empty strings.
TGraphicFileKind fileKindOf(TGraphicClass cls) {
    switch (cls) {
    case TGraphicClass::Bitmap: return {QStringLiteral("bmp"), QStringLiteral("Bitmaps (*.bmp)|*.bmp")};
    case TGraphicClass::Icon: return {QStringLiteral("ico"), QStringLiteral("Icons (*.ico)|*.ico")};
    case TGraphicClass::JPEGImage:
        return {QStringLiteral("jpg"), QStringLiteral("JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg")};
    case TGraphicClass::PngImage: return {QStringLiteral("png"), QStringLiteral("Portable Network Graphics (*.png)|*.png")};
    case TGraphicClass::GIFImage: return {QStringLiteral("gif"), QStringLiteral("GIF Image (*.gif)|*.gif")};
    case TGraphicClass::Metafile:
        return {QStringLiteral("emf"), QStringLiteral("Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf")};
    case TGraphicClass::WICImage: return {QStringLiteral("tif"), QStringLiteral("TIFF Images (*.tif;*.tiff)|*.tif;*.tiff")};
    }
    return {};
}

// The checkerboard behind the preview: 8-pixel squares, silver and white.
class TCheckerBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Squares alternate by the parity of column plus row, so the top-left square is silver;
    // squares at the right and bottom edges are clipped by the widget.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int y = 0; y < height(); y += 8)
            for (int x = 0; x < width(); x += 8)
                p.fillRect(x, y, 8, 8, ((x / 8 + y / 8) % 2) ? QColor(255, 255, 255) : QColor(0xC0, 0xC0, 0xC0));
    }
};
} // namespace

TImageEditorForm::TImageEditorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Image Editor"));
    setObjectName(QStringLiteral("ImageEditorForm"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    ScrollBox = new TCheckerBox(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFixedSize(kBoxSide, kBoxSide);
    // Image1 is a child of ScrollBox, so the geometry that refresh sets is relative to the box.
    Image1 = new QLabel(ScrollBox);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    left->addWidget(ScrollBox);
    left->addWidget(InfoLabel);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    LoadButton = new QPushButton(QStringLiteral("&Load..."), this);
    SaveButton = new QPushButton(QStringLiteral("&Save As..."), this);
    ClearButton = new QPushButton(QStringLiteral("&Clear"), this);
    for (QPushButton* b : {OkButton, CancelButton, LoadButton, SaveButton, ClearButton}) right->addWidget(b);
    right->addStretch(1);
    layout->addLayout(right);
    // These must equal the box's fixed size, because refresh passes them to FitPreview to place
    // the picture.
    BoxW = kBoxSide;
    BoxH = kBoxSide;
    connect(OkButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(LoadButton, &QPushButton::clicked, this, [this] { load(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        preview_.Clear();
        Changed = true;
        refresh();
    });
    // Brings the info label, preview and button states in line with the initial preview before the
    // dialog is shown.
    refresh();
}

void TImageEditorForm::refresh() {
    const bool has = preview_.HasGraphic();
    SaveButton->setEnabled(has);
    ClearButton->setEnabled(has);
    if (!has) {
        InfoLabel->setText(QStringLiteral("[None]"));
        Image1->clear();
        Image1->hide();
        return;
    }
    const QImage image = preview_.Image();
    InfoLabel->setText(QStringLiteral("%1  [%2 X %3]")
                           .arg(GetGraphicTypeName(preview_.Graphic()))
                           .arg(image.width())
                           .arg(image.height()));
    // A fitting picture gets the whole box and is shown unscaled, centred by the label's
    // alignment. A larger one is scaled to the computed size ignoring aspect ratio, since
    // FitPreview has already kept its proportions.
    const TPreviewPlace place = FitPreview(image.width(), image.height(), BoxW, BoxH);
    Image1->setGeometry(place.Left, place.Top, place.Width, place.Height);
    Image1->setPixmap(QPixmap::fromImage(
        place.Stretch ? image.scaled(place.Width, place.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image));
    Image1->show();
}

// A failed load shows the error and leaves the preview and Changed as they were.
bool TImageEditorForm::LoadFile(const QString& fileName) {
    QString error;
    std::optional<TPicture> picture = LoadPictureFile(fileName, error);
    if (!picture) {
        ShowFileError(error);
        return false;
    }
    preview_ = *picture;
    Changed = true;
    refresh();
    return true;
}

void TImageEditorForm::load() {
    TOpenDialogRequest request;
    // In icon-only mode only .ico files are offered.
    request.Filter = Icn ? QStringLiteral("Icons (*.ico)|*.ico") : PictureFileFilter;
    QString fileName;
    if (Dialogs().OpenFileName(request, fileName)) LoadFile(fileName);
}

void TImageEditorForm::saveAs() {
    if (!preview_.HasGraphic()) return;
    const TGraphicFileKind kind = fileKindOf(preview_.Graphic()->GraphicClass());
    TOpenDialogRequest request;
    request.Filter = kind.Filter;
    request.DefaultExt = kind.Ext;
    QString fileName;
    if (!Dialogs().SaveFileName(request, fileName)) return;
    QString error;
    // Writes the graphic's own bytes unconverted, so the file's format follows the graphic, not
    // the extension chosen.
    if (!WriteDialogFile(fileName, preview_.Graphic()->Bytes(), error)) ShowFileError(error);
}

void TImageEditorForm::confirm() {
    // An empty preview may be confirmed in icon-only mode; only a graphic of another class is
    // refused, and the dialog stays open.
    if (Icn && preview_.HasGraphic() && preview_.Graphic()->GraphicClass() != TGraphicClass::Icon) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("The image is not an icon."), mtInformation);
        return;
    }
    Ok = true;
    accept();
}

bool TImageEditorForm::EditImage(TPicture* picture, bool iconOnly) {
    if (!picture) return false;
    // The dialog edits this copy; cancelling or closing leaves *picture as it was.
    preview_ = *picture;
    refresh();
    Icn = iconOnly;
    Changed = false;
    Ok = false;
    RunModal(*this);
    // OK without a load or clear returns false and leaves the picture untouched.
    if (!(Ok && Changed)) return false;
    *picture = preview_;
    return true;
}

bool EditImage(TPicture& picture, bool iconOnly) {
    // A fresh form for each call, so no state carries over between edits.
    TImageEditorForm form;
    return form.EditImage(&picture, iconOnly);
}
