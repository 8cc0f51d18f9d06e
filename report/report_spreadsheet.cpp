/*
 * Writes rows of cell text as a binary spreadsheet workbook inside a compound document file.
 * RowsToXls cuts the rows into sheets of at most 65536 rows and 256 columns. It writes every
 * sheet's records first, because those cells fill the shared string table. It then builds the
 * globals (start record, code page, one sheet entry per sheet with its offset, string table, end
 * record) and puts the sheets after them. CompoundWorkbook wraps that stream in 512-byte sectors
 * with an allocation table and a directory.
 */
#include "report/report_spreadsheet.h"

#include "report/report_export.h"
#include "platform/format.h"

#include <QtCore/QHash>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// The most data one record may hold; sstRecords opens a CONTINUE record before a part grows past
// it.
constexpr int kMaxRecordData = 8224;
// The rows after the first 65536 go to the next sheet.
constexpr int kRowsPerSheet = 65536;
// Cells past the 256th column of a row are dropped.
constexpr int kColumns = 256;

void put16(QByteArray& b, uint32_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}
void put32(QByteArray& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// The double's eight IEEE bytes, low word first, so the file is little-endian on any host.
void putDouble(QByteArray& b, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put32(b, static_cast<uint32_t>(bits));
    put32(b, static_cast<uint32_t>(bits >> 32));
}
// A record is its type, a 16-bit data length, then the data; callers keep the data short enough
// for that length.
void record(QByteArray& out, uint16_t type, const QByteArray& data) {
    put16(out, type);
    put16(out, static_cast<uint32_t>(data.size()));
    out += data;
}
void putUtf16(QByteArray& b, const QString& s) {
    for (QChar c : s) put16(b, c.unicode());
}

// The shared string table, split into CONTINUE records: a string header never
// splits, characters continue after a fresh option byte.
QByteArray sstRecords(const QStringList& strings, uint32_t total) {
    // The first part opens with the count of all string cells, then the count of distinct strings.
    std::vector<QByteArray> parts{QByteArray()};
    put32(parts[0], total);
    put32(parts[0], static_cast<uint32_t>(strings.size()));
    for (const QString& s : strings) {
        // The 2-byte length and the option byte never split, so a new part starts when fewer than
        // 3 bytes are left.
        if (parts.back().size() + 3 > kMaxRecordData) parts.emplace_back();
        put16(parts.back(), static_cast<uint32_t>(s.size()));
        parts.back().append('\x01');  // UTF-16 characters
        qsizetype done = 0;
        while (done < s.size()) {
            // Room counts whole UTF-16 characters. A part of 8223 bytes has room 0, so a new part
            // opens with its own option byte and has room (8224 - 1) / 2 = 4111.
            qsizetype room = (kMaxRecordData - parts.back().size()) / 2;
            if (room <= 0) {
                parts.emplace_back();
                parts.back().append('\x01');
                room = (kMaxRecordData - 1) / 2;
            }
            const qsizetype n = std::min(room, s.size() - done);
            putUtf16(parts.back(), s.mid(done, n));
            done += n;
        }
    }
    QByteArray out;
    // Only the first part is the table record (0x00FC); each part after it is a CONTINUE record
    // (0x003C).
    for (size_t i = 0; i < parts.size(); ++i) record(out, i == 0 ? 0x00FC : 0x003C, parts[i]);
    return out;
}

// A start record; this file passes 0x0005 for the globals and 0x0010 for each sheet.
QByteArray bof(uint16_t kind) {
    QByteArray d;
    put16(d, 0x0600);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    QByteArray out;
    record(out, 0x0809, d);
    return out;
}
} // namespace

QByteArray RowsToXls(const std::vector<QStringList>& rows, int* cut) {
    // The cut count is the number of cells whose text was shortened.
    if (cut) *cut = 0;
    // the cells first: they fill the shared strings
    QStringList strings;
    QHash<QString, uint32_t> index;
    uint32_t total = 0;
    std::vector<QByteArray> sheets;
    // Always at least one sheet, even for no rows. 65537 rows give 2 sheets: 65536 rows, then 1.
    const size_t sheetCount = std::max<size_t>(1, (rows.size() + kRowsPerSheet - 1) / kRowsPerSheet);
    for (size_t sheet = 0; sheet < sheetCount; ++sheet) {
        QByteArray body = bof(0x0010);
        const size_t first = sheet * kRowsPerSheet;
        const size_t last = std::min(rows.size(), first + kRowsPerSheet);
        int columns = 0;
        // The widest row of the sheet, capped at 256, goes into the dimensions record.
        for (size_t r = first; r < last; ++r) columns = std::max<int>(columns, std::min<int>(kColumns, rows[r].size()));
        QByteArray dim;
        put32(dim, 0);
        put32(dim, static_cast<uint32_t>(last - first));
        put16(dim, 0);
        put16(dim, static_cast<uint32_t>(columns));
        put16(dim, 0);
        record(body, 0x0200, dim);
        for (size_t r = first; r < last; ++r) {
            const QStringList& row = rows[r];
            for (int c = 0; c < std::min<int>(kColumns, row.size()); ++c) {
                QString text = row[c];
                if (text.size() > kXlsCellChars) {
                    // what a cell holds, without half of a character
                    text.truncate(text[kXlsCellChars - 1].isHighSurrogate() ? kXlsCellChars - 1 : kXlsCellChars);
                    if (cut) ++*cut;
                }
                QByteArray cell;
                put16(cell, static_cast<uint32_t>(r - first));
                put16(cell, static_cast<uint32_t>(c));
                put16(cell, 0);
                double value = 0;
                // A cell is written as a number only when its text parses and prints back
                // identically, so the shown text never changes; all other text goes to the shared
                // strings.
                if (!text.isEmpty() && TryStrToFloat(text, value) && FloatToStr(value) == text) {
                    putDouble(cell, value);
                    record(body, 0x0203, cell);
                } else {
                    // Each distinct text is stored once and cells refer to its index; total counts
                    // every reference, repeats included.
                    auto it = index.find(text);
                    if (it == index.end()) {
                        it = index.insert(text, static_cast<uint32_t>(strings.size()));
                        strings << text;
                    }
                    ++total;
                    put32(cell, *it);
                    record(body, 0x00FD, cell);
                }
            }
        }
        record(body, 0x000A, QByteArray());
        sheets.push_back(std::move(body));
    }

    // the globals: code page, the sheets' places, the strings
    QByteArray codePage;
    put16(codePage, 1200);  // UTF-16
    QByteArray head = bof(0x0005);
    record(head, 0x0042, codePage);
    const QByteArray sst = sstRecords(strings, total);
    QByteArray tail = sst;
    record(tail, 0x000A, QByteArray());
    std::vector<QByteArray> names;
    qsizetype boundSheets = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        QByteArray name;
        const QString n = QStringLiteral("Sheet%1").arg(i + 1);
        // The name length in characters, then an option byte of 0 for 8-bit characters.
        name.append(static_cast<char>(n.size()));
        name.append('\0');
        name += n.toLatin1();
        names.push_back(name);
        boundSheets += 4 + 4 + 2 + name.size();
    }
    // Each sheet entry holds the byte position of its sheet's start record. That position is the
    // globals head, plus every sheet entry (4-byte record header, 4-byte offset, 2 flag bytes,
    // name), plus the string table and end record. The writing order below must match this sum.
    qsizetype offset = head.size() + boundSheets + tail.size();
    QByteArray out = head;
    for (size_t i = 0; i < sheets.size(); ++i) {
        QByteArray d;
        put32(d, static_cast<uint32_t>(offset));
        put16(d, 0);
        d += names[i];
        record(out, 0x0085, d);
        offset += sheets[i].size();
    }
    out += tail;
    for (const QByteArray& s : sheets) out += s;
    return CompoundWorkbook(out);
}

QByteArray ReportPagesToXls(const std::vector<TReportPage>& pages, int* cut) {
    std::vector<QStringList> rows;
    for (const TReportPage& page : pages)
        for (QStringList& row : ReportPageRows(page)) rows.push_back(std::move(row));
    return RowsToXls(rows, cut);
}

QByteArray CompoundWorkbook(QByteArray workbook) {
    constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD, kDifat = 0xFFFFFFFC;
    constexpr int kSector = 512, kPerSector = kSector / 4;
    // at least the mini-stream cutoff, so the stream lives in whole sectors
    if (workbook.size() < 4096) workbook.append(QByteArray(4096 - workbook.size(), '\0'));
    const uint32_t streamSize = static_cast<uint32_t>(workbook.size());
    const uint32_t dataSectors = static_cast<uint32_t>((workbook.size() + kSector - 1) / kSector);
    workbook.append(QByteArray(dataSectors * kSector - workbook.size(), '\0'));
    // FAT and DIFAT sectors, which must also be counted in the FAT
    uint32_t fat = 1, difat = 0;
    // The table must also mark its own sectors and the DIFAT sectors, so the count is raised until
    // it covers them all. With 8 data sectors, (8 + 1 + 1 + 0 + 127) / 128 = 1, so one FAT sector
    // is enough.
    for (;;) {
        difat = fat > 109 ? (fat - 109 + kPerSector - 2) / (kPerSector - 1) : 0;
        const uint32_t need = (dataSectors + 1 + fat + difat + kPerSector - 1) / kPerSector;
        if (need <= fat) break;
        fat = need;
    }
    // The sector order is the data, one directory sector, the FAT sectors, then the DIFAT sectors,
    // which is the order they are appended below.
    const uint32_t dirSector = dataSectors;
    const uint32_t firstFat = dirSector + 1;
    const uint32_t firstDifat = firstFat + fat;
    std::vector<uint32_t> table(static_cast<size_t>(fat) * kPerSector, kFree);
    // The data sectors form one chain in order, ending in the end mark.
    for (uint32_t i = 0; i < dataSectors; ++i) table[i] = i + 1 < dataSectors ? i + 1 : kEnd;
    table[dirSector] = kEnd;
    for (uint32_t i = 0; i < fat; ++i) table[firstFat + i] = kFat;
    for (uint32_t i = 0; i < difat; ++i) table[firstDifat + i] = kDifat;

    QByteArray header;
    header += QByteArray::fromHex("d0cf11e0a1b11ae1");
    header += QByteArray(16, '\0');
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header += QByteArray(6, '\0');
    put32(header, 0);  // directory sectors: none counted in version 3
    put32(header, fat);
    put32(header, dirSector);
    put32(header, 0);
    put32(header, 4096);
    put32(header, kEnd);
    put32(header, 0);
    put32(header, difat ? firstDifat : kEnd);
    put32(header, difat);
    // The header lists the first 109 FAT sectors; unused slots are marked free.
    for (uint32_t i = 0; i < 109; ++i) put32(header, i < fat ? firstFat + i : kFree);

    QByteArray directory;
    // Each entry is 128 bytes: a 64-byte UTF-16 name, its byte length with the terminator, type,
    // colour, no siblings, the child, zeroed class, state and times, then start sector and size.
    const auto entry = [&](const QString& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
        QByteArray e;
        putUtf16(e, name);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, name.isEmpty() ? 0 : static_cast<uint32_t>((name.size() + 1) * 2));
        e.append(static_cast<char>(type));
        e.append(static_cast<char>(type ? 1 : 0));  // black
        put32(e, kFree);
        put32(e, kFree);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        directory += e;
    };
    // The root's child is entry 1, the Workbook stream from sector 0. The two empty entries fill
    // the rest of the 512-byte directory sector.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, kFree, 0, streamSize);
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);

    QByteArray out = header;
    out += workbook;
    out += directory;
    for (uint32_t v : table) put32(out, v);
    // the FAT sectors past the header's 109, listed in chained DIFAT sectors
    for (uint32_t d = 0; d < difat; ++d) {
        QByteArray sector;
        for (uint32_t i = 0; i < kPerSector - 1; ++i) {
            const uint32_t n = 109 + d * (kPerSector - 1) + i;
            put32(sector, n < fat ? firstFat + n : kFree);
        }
        // The last slot of each DIFAT sector points to the next one; the final sector holds the
        // end mark instead.
        put32(sector, d + 1 < difat ? firstDifat + d + 1 : kEnd);
        out += sector;
    }
    return out;
}
