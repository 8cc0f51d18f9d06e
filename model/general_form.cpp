#include "model/general_form.h"

#include "model/db_connection.h"

#include <QtCore/QFile>
#include <QtGui/QImageReader>

std::unique_ptr<TGeneralForm> GeneralForm;

namespace {
// Renders one of the shared pictures (SVG artwork in the resources) into a
// PNG picture of the given size, with alpha. The SVG image reader is Qt's
// plug-in, loaded with the first picture: a program that never needs one
// never loads the SVG library.
TPicture artwork(const char* name, int width, int height) {
    QImageReader reader(QStringLiteral(":/general/%1.svg").arg(QLatin1String(name)), "svg");
    reader.setScaledSize(QSize(width, height));
    QImage image = reader.read();
    if (image.size() != QSize(width, height)) {
        image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return TPicture(GraphicFromImage(TGraphicClass::PngImage, image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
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

TGeneralForm::TGeneralForm() = default;

const TPicture& TGeneralForm::picture(TArtwork which) const {
    std::optional<TPicture>& slot = pictures_[which];
    if (!slot) {
        initResources();
        struct TSource {
            const char* name;
            int width, height;
        };
        static constexpr TSource kSources[kArtworkCount] = {
            {"dbquery", 28, 28},    {"dbtable", 28, 28},       {"imagelist", 28, 28}, {"timer", 28, 28},
            {"variablelist", 28, 28}, {nullptr, 9, 9},         {"new_object", 25, 25}, {"new_container", 26, 26},
            {"binder", 60, 37},     {"pad", 70, 33},
        };
        const TSource& source = kSources[which];
        slot = source.name ? artwork(source.name, source.width, source.height) : pngTemplate();
    }
    return *slot;
}

// The connections were closed and freed when the project was emptied; any
// left over go with the form.
TGeneralForm::~TGeneralForm() = default;
