#pragma once
// What a report's export file holds, as the program that reads its format
// gives it back: pdftotext, unrtf, xlrd, wmf2svg (every page's file of a
// metafile export, one after the other); the plain-text formats as written.

#include "report/report_export.h"
#include "tests/report/outside_reader.h"

#include <QtCore/QFileInfo>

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
