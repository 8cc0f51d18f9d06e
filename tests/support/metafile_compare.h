#pragma once
// Metafiles of the corpus (tests/platform/metafile_corpus) drawn by an
// outside reader, libwmf's wmf2svg for WMF files and emf2svg for EMF files,
// whose SVG Qt renders at the same size, and the comparison of our drawing
// with it block by block by where each has ink (pixels other than the
// ground's colour). It catches figures missing, misplaced or at the wrong
// scale but not antialiasing, font or colour differences (libwmf's SVG
// lightens filled colours). The corpus test and the metafile benchmark share
// it.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <optional>
#include <vector>

struct TCorpusFile {
    QString name;
    QByteArray bytes;
};

// Every file of the corpus, by name.
std::vector<TCorpusFile> MetafileCorpus();

// The picture over a white ground, as a page would show it.
QImage OverWhite(const QImage& image);

// The outside reader's drawing of the file at the size, over white; a null
// image with the reason in why when it cannot draw it.
QImage OutsideReaderImage(const TCorpusFile& file, QSize size, QString& why);

// The share of the blocks our drawing and the reader's differ in, after
// fitting the reader's WMF drawings to our ink; marks, when given, gets our
// drawing with the differing blocks framed and the reader's drawing in
// *reader.
double DifferingBlocks(const TCorpusFile& file, const QImage& ours, const QImage& theirs, QImage* marks = nullptr,
                       QImage* reader = nullptr);

// The share of blocks a file may differ by, where the outside reader cannot
// read it or draws it wrongly (corpus README): nothing for the files it draws
// right (within kMetafileShareDiffering), below 0 for no drawing at all.
std::optional<double> KnownReaderDifference(const QString& fileName);
inline constexpr double kMetafileShareDiffering = 0.04;
