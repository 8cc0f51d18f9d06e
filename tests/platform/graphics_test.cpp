#include "platform/graphics.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QBuffer>
#include <QtGui/QMovie>
#include <gtest/gtest.h>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

// A 3x2 picture with a different colour in every pixel, so that a decoder
// that mixes up rows, columns or channels is caught.
QImage sampleImage() {
    QImage img(3, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(2, 0, qRgb(0, 0, 255));
    img.setPixel(0, 1, qRgb(255, 255, 0));
    img.setPixel(1, 1, qRgb(0, 255, 255));
    img.setPixel(2, 1, qRgb(40, 80, 120));
    return img;
}

// Encodes the sample picture. Qt's icon writer does not give the same bytes
// on every call, so a test encodes a fixture once and compares against that.
QByteArray encoded(const char* format) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(sampleImage().save(&buf, format)) << format;
    return bytes;
}

QByteArray bmp() { return encoded("bmp"); }
QByteArray png() { return encoded("png"); }
QByteArray jpeg() { return encoded("jpeg"); }
QByteArray ico() { return encoded("ico"); }
QByteArray tiff() { return encoded("tiff"); }

void put16(QByteArray& b, unsigned v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A 2x2 GIF89a of two frames, red then blue, looping for ever. Each frame's
// LZW data sends a clear code before every pixel, so all codes stay 3 bits wide.
QByteArray animatedGif() {
    static const unsigned char data[] = {
        'G', 'I', 'F', '8', '9', 'a',
        0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00,  // 2x2 screen, 2-entry global colour table
        0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,        // 0 red, 1 blue
        0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
        0x03, 0x01, 0x00, 0x00, 0x00,              // loop count 0: for ever
        0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,  // 10/100 s delay
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
        0x02, 0x04, 0x04, 0x41, 0x10, 0x05, 0x00,  // codes 4,0,4,0,4,0,4,0,5
        0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
        0x02, 0x04, 0x0C, 0xC3, 0x30, 0x05, 0x00,  // codes 4,1,4,1,4,1,4,1,5
        0x3B,
    };
    return QByteArray(reinterpret_cast<const char*>(data), sizeof data);
}

// The 18-byte standard metafile header followed by the end-of-file record.
QByteArray wmfBody() {
    QByteArray b;
    put16(b, 1);       // in memory
    put16(b, 9);       // header size in words
    put16(b, 0x0300);  // version
    put32(b, 9 + 3);   // file size in words
    put16(b, 0);       // objects
    put32(b, 3);       // largest record in words
    put16(b, 0);       // unused
    put32(b, 3);       // EOF record: size in words
    put16(b, 0);       //             function 0
    return b;
}

QByteArray plainWmf() { return wmfBody(); }

QByteArray placeableWmf() {
    QByteArray h;
    put32(h, 0x9AC6CDD7);  // key: D7 CD C6 9A
    put16(h, 0);           // handle
    put16(h, 0);           // bounding box left, top, right, bottom
    put16(h, 0);
    put16(h, 32);
    put16(h, 16);
    put16(h, 1440);  // units per inch
    put32(h, 0);     // reserved
    unsigned checksum = 0;
    for (int i = 0; i < h.size(); i += 2)
        checksum ^= uchar(h[i]) | (uchar(h[i + 1]) << 8);
    put16(h, checksum);
    return h + wmfBody();
}

QByteArray emf() {
    QByteArray b;
    put32(b, 1);   // header record
    put32(b, 88);  // its size
    for (uint32_t v : {0u, 0u, 15u, 9u}) put32(b, v);      // bounds in device units
    for (uint32_t v : {0u, 0u, 400u, 250u}) put32(b, v);   // frame in 0.01 mm
    put32(b, 0x464D4520);                                  // " EMF"
    put32(b, 0x00010000);                                  // version
    put32(b, 88 + 20);                                     // file size
    put32(b, 2);                                           // records
    put16(b, 1);                                           // handles
    put16(b, 0);                                           // reserved
    for (uint32_t v : {0u, 0u, 0u}) put32(b, v);           // no description, no palette
    for (uint32_t v : {1024u, 768u, 320u, 240u}) put32(b, v);  // device pixels and millimetres
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) put32(b, v);   // EOF record
    return b;
}

QImage redFrame() {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    return img;
}

bool samePixels(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

struct GraphicFixture {
    const char* name;
    TGraphicClass cls;
    QByteArray (*bytes)();
    QSize size;                 // invalid: no image is shown
    QImage (*pixels)();         // nullptr when the format is lossy or not shown
};

void PrintTo(const GraphicFixture& f, std::ostream* os) { *os << f.name; }

const GraphicFixture kFixtures[] = {
    {"Bitmap", TGraphicClass::Bitmap, bmp, {3, 2}, sampleImage},
    {"Png", TGraphicClass::PngImage, png, {3, 2}, sampleImage},
    {"Jpeg", TGraphicClass::JPEGImage, jpeg, {3, 2}, nullptr},
    {"Icon", TGraphicClass::Icon, ico, {3, 2}, sampleImage},
    {"WicTiff", TGraphicClass::WICImage, tiff, {3, 2}, sampleImage},
    {"AnimatedGif", TGraphicClass::GIFImage, animatedGif, {2, 2}, redFrame},
    {"PlaceableWmf", TGraphicClass::Metafile, placeableWmf, {2, 1}, nullptr},  // 32 x 16 at 1440 per inch
    {"PlainWmf", TGraphicClass::Metafile, plainWmf, {}, nullptr},           // no window extent: no size
    {"Emf", TGraphicClass::Metafile, emf, {15, 9}, nullptr},                // a frame of 4 x 2.5 mm
};

std::unique_ptr<TGraphic> loaded(const GraphicFixture& f) {
    auto g = CreateGraphic(f.cls);
    EXPECT_TRUE(g->LoadFromBytes(f.bytes())) << f.name;
    return g;
}

class GraphicFormat : public ::testing::TestWithParam<GraphicFixture> {};

TEST_P(GraphicFormat, LoadKeepsExactBytesAndDecodes) {
    const GraphicFixture& f = GetParam();
    const QByteArray input = f.bytes();
    auto g = CreateGraphic(f.cls);
    ASSERT_TRUE(g->LoadFromBytes(input));
    EXPECT_FALSE(g->Empty());
    EXPECT_EQ(g->Bytes(), input);

    const QImage img = g->Image();
    if (!f.size.isValid()) {
        EXPECT_TRUE(img.isNull());
        return;
    }
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), f.size);
    EXPECT_EQ(g->Width(), f.size.width());
    EXPECT_EQ(g->Height(), f.size.height());
    if (f.pixels) {
        EXPECT_TRUE(samePixels(img, f.pixels()));
    }
    // Showing the image must not change what is written back.
    EXPECT_EQ(g->Bytes(), input);
}

TEST_P(GraphicFormat, CloneKeepsClassBytesAndAnimateAndIsIndependent) {
    const GraphicFixture& f = GetParam();
    const QByteArray input = f.bytes();
    auto g = CreateGraphic(f.cls);
    ASSERT_TRUE(g->LoadFromBytes(input));
    g->Animate = true;
    auto copy = g->Clone();
    EXPECT_EQ(copy->GraphicClass(), f.cls);
    EXPECT_EQ(copy->Bytes(), input);
    EXPECT_TRUE(copy->Animate);
    EXPECT_EQ(copy->Image().size(), g->Image().size());

    g->LoadFromBytes({});
    EXPECT_TRUE(g->Empty());
    EXPECT_EQ(copy->Bytes(), input);
}

// The web runtime decodes pictures on worker threads; the first decode may
// race from several of them at once.
TEST_P(GraphicFormat, ConcurrentDecodeGivesTheSameImage) {
    const GraphicFixture& f = GetParam();
    const QImage reference = loaded(f)->Image();
    auto shared = loaded(f);

    constexpr int kThreads = 8;
    std::vector<QImage> results(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            results[i] = shared->Image();
        });
    for (auto& t : threads) t.join();

    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(results[i].isNull(), reference.isNull()) << "thread " << i;
        EXPECT_TRUE(results[i] == reference) << "thread " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(StoredClasses, GraphicFormat, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<GraphicFixture>& info) {
                             return std::string(info.param.name);
                         });

TEST(Graphics, BytesOfAnotherFormatAreRefusedAndLeaveTheGraphicEmpty) {
    // Every class except WIC checks its format's signature; a WIC image takes
    // whatever the imaging component might read.
    const TGraphicClass strict[] = {TGraphicClass::JPEGImage, TGraphicClass::Bitmap, TGraphicClass::Icon,
                                    TGraphicClass::Metafile, TGraphicClass::PngImage, TGraphicClass::GIFImage};
    const GraphicFixture garbage[] = {
        {"Text", TGraphicClass::WICImage, [] { return QByteArray("not a picture at all, just some text"); }, {}, nullptr},
        {"TruncatedBitmapHeader", TGraphicClass::WICImage, [] { return QByteArray("BM\x10\0\0\0", 6); }, {}, nullptr},
    };
    std::vector<GraphicFixture> inputs(std::begin(kFixtures), std::end(kFixtures));
    inputs.insert(inputs.end(), std::begin(garbage), std::end(garbage));

    for (TGraphicClass cls : strict) {
        const GraphicFixture* own = nullptr;
        for (const auto& f : kFixtures)
            if (f.cls == cls) own = &f;
        ASSERT_NE(own, nullptr);
        for (const auto& input : inputs) {
            if (input.cls == cls) continue;
            SCOPED_TRACE(GraphicClassName(cls).toStdString() + " given " + input.name);
            auto g = loaded(*own);
            (void)g->Image();  // a decoded image must not outlive the refused load
            EXPECT_FALSE(g->LoadFromBytes(input.bytes()));
            EXPECT_TRUE(g->Empty());
            EXPECT_TRUE(g->Bytes().isEmpty());
            EXPECT_TRUE(g->Image().isNull());
        }
    }
}

TEST(Graphics, NoBytesGiveAnEmptyGraphicOfEveryClass) {
    for (const auto& f : kFixtures) {
        SCOPED_TRACE(f.name);
        auto g = loaded(f);
        (void)g->Image();
        EXPECT_TRUE(g->LoadFromBytes(QByteArray()));
        EXPECT_TRUE(g->Empty());
        EXPECT_TRUE(g->Image().isNull());
        EXPECT_EQ(GetGraphicTypeName(g.get()), QStringLiteral("None"));
    }
}

TEST(Graphics, AnimatedGifMovieHasBothFrames) {
    auto g = CreateGraphic(TGraphicClass::GIFImage);
    ASSERT_TRUE(g->LoadFromBytes(animatedGif()));
    auto movie = g->CreateMovie();
    ASSERT_TRUE(movie->isValid());
    EXPECT_EQ(movie->frameCount(), 2);
    ASSERT_TRUE(movie->jumpToFrame(0));
    EXPECT_EQ(movie->currentImage().pixelColor(1, 1), QColor(255, 0, 0));
    ASSERT_TRUE(movie->jumpToNextFrame());
    EXPECT_EQ(movie->currentImage().pixelColor(1, 1), QColor(0, 0, 255));
    // The movie reads its own copy: the graphic is unchanged and still decodes.
    movie.reset();
    EXPECT_EQ(g->Bytes(), animatedGif());
    EXPECT_EQ(g->Image().pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(Graphics, ClassNamesAreFoundWithoutRegardToCase) {
    const struct {
        TGraphicClass cls;
        const char* name;
    } classes[] = {
        {TGraphicClass::JPEGImage, "TJPEGImage"}, {TGraphicClass::Bitmap, "TBitmap"},
        {TGraphicClass::Icon, "TIcon"},           {TGraphicClass::Metafile, "TMetafile"},
        {TGraphicClass::PngImage, "TPngImage"},   {TGraphicClass::GIFImage, "TGIFImage"},
        {TGraphicClass::WICImage, "TWICImage"},
    };
    for (const auto& c : classes) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindGraphicClass(name), c.cls);
        EXPECT_EQ(FindGraphicClass(name.toLower()), c.cls);
        EXPECT_EQ(FindGraphicClass(name.toUpper()), c.cls);
        EXPECT_EQ(GraphicClassName(c.cls), name);
        EXPECT_EQ(CreateGraphic(c.cls)->ClassName(), name);
    }
    for (const char* unknown : {"TFoo", "", "PngImage", "TPngImage ", "TGraphic"})
        EXPECT_EQ(FindGraphicClass(QString::fromLatin1(unknown)), std::nullopt) << '"' << unknown << '"';
}

TEST(Graphics, TypeNameIsClassNameWithoutTOrNone) {
    EXPECT_EQ(GetGraphicTypeName(nullptr), QStringLiteral("None"));
    EXPECT_EQ(GetGraphicTypeName(CreateGraphic(TGraphicClass::Bitmap).get()), QStringLiteral("None"));
    EXPECT_EQ(GetGraphicTypeName(loaded(kFixtures[0]).get()), QStringLiteral("Bitmap"));
    EXPECT_EQ(GetGraphicTypeName(loaded(kFixtures[1]).get()), QStringLiteral("PngImage"));
    EXPECT_EQ(GetGraphicTypeName(loaded(kFixtures[5]).get()), QStringLiteral("GIFImage"));
}

TEST(Graphics, GraphicFromImageEncodesInTheClassFormat) {
    const QImage img = sampleImage();
    const struct {
        TGraphicClass cls;
        QByteArray magic;
        bool lossless;
    } cases[] = {
        {TGraphicClass::Bitmap, "BM", true},
        {TGraphicClass::PngImage, "\x89PNG", true},
        {TGraphicClass::JPEGImage, "\xFF\xD8", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GraphicClassName(c.cls).toStdString());
        auto g = GraphicFromImage(c.cls, img);
        ASSERT_FALSE(g->Empty());
        EXPECT_EQ(g->GraphicClass(), c.cls);
        EXPECT_TRUE(g->Bytes().startsWith(c.magic));
        EXPECT_EQ(g->Image().size(), img.size());
        if (c.lossless) {
            EXPECT_TRUE(samePixels(g->Image(), img));
        }
    }
    EXPECT_TRUE(GraphicFromImage(TGraphicClass::Bitmap, QImage())->Empty());
    EXPECT_TRUE(GraphicFromImage(TGraphicClass::Metafile, img)->Empty());
}

TEST(Graphics, PictureSharesItsGraphicAndIgnoresAnEmptyOne) {
    TPicture none;
    EXPECT_FALSE(none.HasGraphic());
    EXPECT_TRUE(none.Image().isNull());

    TPicture empty(std::shared_ptr<const TGraphic>(CreateGraphic(TGraphicClass::PngImage)));
    EXPECT_FALSE(empty.HasGraphic());
    EXPECT_NE(empty.Graphic(), nullptr);

    TPicture pic(std::shared_ptr<const TGraphic>(loaded(kFixtures[1])));
    ASSERT_TRUE(pic.HasGraphic());
    TPicture copy = pic;
    EXPECT_EQ(copy.Graphic(), pic.Graphic());
    EXPECT_TRUE(samePixels(copy.Image(), sampleImage()));

    pic.Clear();
    EXPECT_FALSE(pic.HasGraphic());
    EXPECT_TRUE(copy.HasGraphic());
}

} // namespace
