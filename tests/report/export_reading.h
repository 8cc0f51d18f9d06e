#pragma once
// What a report's export file holds, as the program that reads its format
// gives it back: pdftotext, unrtf, xlrd, wmf2svg (every page's file of a
// metafile export, one after the other); the plain-text formats as written.

#include "report/report_export.h"
#include "tests/report/outside_reader.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>
#include <map>
#include <vector>

inline QString ReadReportExport(int filter, const QString& name) {
    switch (filter) {
    case refPDF: return RunOutsideReader("pdftotext", {"-layout", name, "-"});
    case refRichText: return RunOutsideReader("unrtf", {"--text", "--nopict", name});
    case refExcel:
        return RunOutsideReader("/usr/bin/python3",
                                {"-c",
                                 "import sys, xlrd\n"
                                 "for s in xlrd.open_workbook(sys.argv[1]).sheets():\n"
                                 "    for r in range(s.nrows): print(' '.join(str(c.value) for c in s.row(r)))\n",
                                 name});
    case refMetafile: {
        // the first page under the name, the others with "_2", "_3"... before the extension
        QString svgs;
        const QFileInfo info(name);
        for (int page = 1;; ++page) {
            const QString file = page == 1 ? name
                                           : info.path() + QStringLiteral("/%1_%2.%3").arg(info.completeBaseName())
                                                               .arg(page)
                                                               .arg(info.suffix());
            if (!QFileInfo::exists(file)) break;
            RunOutsideReader("wmf2svg", {"-o", file + ".svg", file});
            svgs += QString::fromUtf8(FileBytes(file + ".svg"));
        }
        return svgs;
    }
    default: return QString::fromUtf8(FileBytes(name));
    }
}

// A text record of a placeable metafile as written: the character set of the
// font selected for it and its bytes read in that set's code page.
struct TWrittenRun {
    int Charset;
    QString Text;
};

inline std::vector<TWrittenRun> MetafileTextRecords(const QByteArray& wmf) {
    const auto u16 = [&](qsizetype at) { return uint16_t(uint8_t(wmf[at]) | (uint8_t(wmf[at + 1]) << 8)); };
    const std::map<int, const char*> codePages = {
        {0, "windows-1252"},   {238, "windows-1250"}, {204, "windows-1251"}, {161, "windows-1253"},
        {162, "windows-1254"}, {186, "windows-1257"}, {177, "windows-1255"}, {178, "windows-1256"},
        {163, "windows-1258"}, {222, "windows-874"},  {128, "Shift_JIS"},    {134, "GBK"},
        {136, "Big5"},         {129, "EUC-KR"}};
    std::vector<TWrittenRun> out;
    int charset = -1;
    for (qsizetype at = 22 + 18; at + 6 <= wmf.size();) {
        const qsizetype size = qsizetype(u16(at) | (u16(at + 2) << 16)) * 2;
        const uint16_t function = u16(at + 4);
        if (size < 6) break;
        if (function == 0x02FB) charset = u16(at + 6 + 12) >> 8;
        if (function == 0x0A32) {
            const int count = u16(at + 10);
            const bool rect = u16(at + 12) & 0x6;
            const auto page = codePages.find(charset);
            QStringDecoder decoder(page == codePages.end() ? "windows-1252" : page->second);
            out.push_back({charset, decoder.decode(wmf.mid(at + 14 + (rect ? 8 : 0), count))});
        }
        at += size;
    }
    return out;
}
