#include "model/general_form.h"

#include "model/db_connection.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

std::unique_ptr<TGeneralForm> GeneralForm;

namespace {
// Renders one of the shared pictures (SVG artwork in the resources) into a
// PNG picture of the given size, with alpha.
TPicture artwork(const char* name, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/general/%1.svg").arg(QLatin1String(name)));
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return TPicture(GraphicFromImage(TGraphicClass::PngImage, image));
}

TPicture pngTemplate() {
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return TPicture(GraphicFromImage(TGraphicClass::PngImage, image));
}

} // namespace

// The resources live in a static library: register them once. (The macro
// declares a function, so this must stay outside any namespace.)
static void initResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(general);
        return true;
    }();
    (void)done;
}

TGeneralForm::TGeneralForm() {
    initResources();
    Image_DBQuery = artwork("dbquery", 28, 28);
    Image_DBTable = artwork("dbtable", 28, 28);
    Image_ImageList = artwork("imagelist", 28, 28);
    Image_Timer = artwork("timer", 28, 28);
    Image_VariableList = artwork("variablelist", 28, 28);
    Image1 = pngTemplate();
    Image2 = artwork("new_object", 25, 25);
    Image3 = artwork("new_container", 26, 26);
    Image6 = artwork("binder", 60, 37);
    Image27 = artwork("pad", 70, 33);
}

// The connections were closed and freed when the project was emptied; any
// left over go with the form.
TGeneralForm::~TGeneralForm() = default;
