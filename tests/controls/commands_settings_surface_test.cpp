// The design surface and the player draw every kind alike: each kind, read
// with its creation defaults but a colour, a font colour and a text of its
// own where its block has them, is grabbed once with the design surface's look
// (in the designer) and once as the player shows it, and the two pictures
// must agree inside the dotted design frame.

#include "model/globals.h"
#include "model/kind_block.h"
#include "model/property_commands.h"
#include "tests/controls/container_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <map>

namespace {
// Kinds the design surface draws otherwise on purpose, and why.
const std::map<TObjectType, const char*> kDrawnOtherwise = {
    {otDBQuery, "non-visual: an icon on the surface, nothing in the player"},
    {otDBTable, "non-visual"},
    {otReport, "non-visual"},
    {otImageList, "non-visual"},
    {otTimer, "non-visual"},
    {otVariableList, "non-visual"},
    {otWebBrowser, "the live browser runs in the player only; the surface shows a white panel"},
    {otMediaPlayer, "the live media control runs in the player only"},
    {otPDFReader, "the live PDF view runs in the player only"},
    {otFlashPlayer, "the player says the Flash runtime is not installed"},
};

// The share of the pixels inside the design frame (2 pixels in from every
// edge) that differ by more than a little in any channel.
double Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    const QRect inner = a.rect().adjusted(2, 2, -2, -2);
    if (inner.isEmpty()) return 0.0;
    int n = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            n += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                           std::abs(p.blue() - q.blue())}) > 40;
        }
    return double(n) / (inner.width() * inner.height());
}
} // namespace

class CommandsSettingsSurface : public ContainerTest {
protected:
    static std::unique_ptr<TZxObject> Made(TObjectType kind) {
        auto o = NewZxObject();
        o->ObjectName = ObjectTypeName(kind) + QStringLiteral("1");
        o->ObjectType = kind;
        const TKindSize size = DefaultKindSize(kind);
        o->Width = size.Width > 0 ? size.Width : 100;
        o->Height = size.Height > 0 ? size.Height : 30;
        o->Properties = CreateKindBlock(kind);
        // away from the defaults: the colour, the font and the text
        if (TColor* color = BlockColorOf(*o->Properties)) *color = 0x3080C0;
        if (TFont* font = BlockFontOf(*o->Properties)) {
            font->Color = 0x800000;
            font->Size = 11;
        }
        if (QString* text = BlockTextOf(*o->Properties)) *text = QStringLiteral("Quell text");
        return o;
    }

    // The kind's object with its creation defaults and size, read onto the
    // page as the designer (design look) or the player shows it.
    QImage Grab(TObjectType kind, bool designer) {
        IsDesigner = designer;
        IsTestRun = false;
        auto stored = Made(kind);
        // a tab sheet stands on a tab notebook only
        const bool sheet = kind == otTabSheet;
        if (sheet) {
            auto notebook = Made(otTabNotebook);
            notebook->Objects.push_back(std::move(stored));
            stored = std::move(notebook);
        }
        auto loaded = Load(*stored, designer);
        QWidget* w = WidgetOf(sheet ? *loaded->Objects.at(0) : *loaded);
        if (!w) return {};
        // the page under it too, for the kinds that let it show through
        const QRect at(w->mapTo(&page, QPoint(0, 0)), w->size());
        const QImage img = page.grab(at).toImage().convertToFormat(QImage::Format_RGB32);
        IsDesigner = false;
        return img;
    }
};

TEST_F(CommandsSettingsSurface, EveryKindLooksAlikeOnTheSurfaceAndInThePlayer) {
    page.resize(800, 600);
    page.show();
    QDir().mkpath(QuellScreenshotDir());
    QStringList unlike;
    for (int k = 0; k <= otVariableList; ++k) {
        const auto kind = TObjectType(k);
        if (kDrawnOtherwise.count(kind)) continue;
        const QString name = ObjectTypeName(kind);
        const QImage surface = Grab(kind, true);
        const QImage player = Grab(kind, false);
        if (surface.isNull() && player.isNull()) continue;  // no widget of its own in either
        surface.save(QuellScreenshotDir() + QStringLiteral("/surface_%1_design.png").arg(name));
        player.save(QuellScreenshotDir() + QStringLiteral("/surface_%1_player.png").arg(name));
        const double share = Differing(surface, player);
        if (share > 0.03) unlike << QStringLiteral("%1 (%2%)").arg(name).arg(int(share * 100));
    }
    EXPECT_TRUE(unlike.isEmpty()) << unlike.join(QStringLiteral(", ")).toStdString();
}
