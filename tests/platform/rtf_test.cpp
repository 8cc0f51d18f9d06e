/*
 * Tests the RTF reader and writer against QTextDocument. Describe turns a document into one line
 * per paragraph: paragraph attributes in braces, then each run with its character attributes in
 * brackets. Most tests compare that line with an expected string. ExpectWriteReadKeepsDocument
 * checks the round trip: it writes with DocumentToRtf, reads the bytes back with RtfToDocument,
 * compares the two descriptions with fonts resolved, and requires a second write to give the same
 * bytes. Other tests cover code pages, documents in the shapes a word processor and a rich edit
 * control save, malformed and cut input that must fail without touching the target, nesting up to
 * kRtfMaxDepth, and the choice between RTF and plain text in LoadRichTextBytes and LoadRichText.
 */
#include "platform/rtf.h"

#include <QtCore/QStringDecoder>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextList>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Converts Qt's pixel measures to twips at 15 per pixel, which is 1440 per inch at 96 pixels per
// inch, and rounds to whole twips. For example, a left margin of 48 pixels shows as 720 and a
// bottom margin of 13.3333333 shows as 200. Because of the rounding, sub-twip differences between
// a document and its read-back copy never show in a description.
QString Twips(qreal pixels) { return QString::number(qRound(pixels * 15)); }

// Gives the list styles Describe prints their CSS-like names. Any other value prints as "style"
// plus its number, so an unexpected style still appears in the compared string rather than
// vanishing.
QString ListStyleName(int style) {
    switch (style) {
    case QTextListFormat::ListDisc: return "disc";
    case QTextListFormat::ListCircle: return "circle";
    case QTextListFormat::ListSquare: return "square";
    case QTextListFormat::ListDecimal: return "decimal";
    case QTextListFormat::ListLowerAlpha: return "lower-alpha";
    case QTextListFormat::ListUpperAlpha: return "upper-alpha";
    case QTextListFormat::ListLowerRoman: return "lower-roman";
    case QTextListFormat::ListUpperRoman: return "upper-roman";
    default: return "style" + QString::number(style);
    }
}

// One line per paragraph: "{paragraph attributes} " when there are any, then
// each run as "[character attributes]text". Indents and spacing are shown in
// twips, a line separator as <br>. With resolveFont, runs without a family
// or size show the document's default font, as the writer resolves them.
std::string Describe(const QTextDocument& doc, bool resolveFont = false) {
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        QStringList para;
        if (bf.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment a = bf.alignment();
            // Justify is tested first. The four cases are separate flag bits, so any alignment
            // with none of the justify, centre or right bits, left included, prints ql.
            para << (a & Qt::AlignJustify ? "qj" : a & Qt::AlignHCenter ? "qc" : a & Qt::AlignRight ? "qr" : "ql");
        }
        // A measure appears only when it is nonzero, so an absent margin and an explicit zero look
        // the same. Each value goes through Twips, so li=720 means 48 pixels.
        if (bf.leftMargin() != 0) para << "li=" + Twips(bf.leftMargin());
        if (bf.rightMargin() != 0) para << "ri=" + Twips(bf.rightMargin());
        if (bf.textIndent() != 0) para << "fi=" + Twips(bf.textIndent());
        if (bf.topMargin() != 0) para << "sb=" + Twips(bf.topMargin());
        if (bf.bottomMargin() != 0) para << "sa=" + Twips(bf.bottomMargin());
        // Only the always-before bit is shown. Other page break policies leave no trace in the
        // description.
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) para << "pagebb";
        // Proportional heights print as a percentage, and only when a LineHeight value is present.
        // The read cases bear out the mapping: \sl360\slmult1 is 150% (360/240), \sl276 is 115%
        // and \sl259 is 107.917%. A negative \sl without \slmult1 reads as a fixed height
        // (sl=300tw), a positive one as a minimum height (sl>=300tw).
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (bf.hasProperty(QTextFormat::LineHeight)) para << "sl=" + QString::number(bf.lineHeight()) + "%";
            break;
        case QTextBlockFormat::MinimumHeight: para << "sl>=" + Twips(bf.lineHeight()) + "tw"; break;
        case QTextBlockFormat::FixedHeight: para << "sl=" + Twips(bf.lineHeight()) + "tw"; break;
        default: break;
        }
        if (const QTextList* list = block.textList()) {
            const QTextListFormat lf = list->format();
            // Qt gives a top-level list format an indent of 1, so subtracting one prints top-level
            // lists as level 0; the nested list built with setIndent(2) prints level 1. itemNumber
            // counts from zero, so the first item prints as item=1.
            QString s = "list=" + ListStyleName(lf.style()) + ":" + QString::number(lf.indent() - 1);
            // Prefix and suffix print only when the property is set, so an explicitly empty suffix
            // and no suffix at all give different strings.
            if (lf.hasProperty(QTextFormat::ListNumberPrefix)) s += " prefix=" + lf.numberPrefix();
            if (lf.hasProperty(QTextFormat::ListNumberSuffix)) s += " suffix=" + lf.numberSuffix();
            para << s << "item=" + QString::number(list->itemNumber(block) + 1);
        }
        // The braces and their trailing space appear only when some attribute was collected. An
        // empty paragraph with no attributes therefore gives an empty line, which is why
        // "one\par\par" describes as "[]one\n".
        QString line = para.isEmpty() ? QString() : "{" + para.join(' ') + "} ";
        // Each fragment is a run of text sharing one character format, so a format change inside a
        // paragraph starts a new bracketed run, even one with no attributes ("[]").
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            QStringList chr;
            // Bold counts from DemiBold upward, so a semibold weight also prints as b.
            if (f.fontWeight() >= QFont::DemiBold) chr << "b";
            if (f.fontItalic()) chr << "i";
            if (f.fontUnderline()) chr << "u";
            if (f.fontStrikeOut()) chr << "s";
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) chr << "sup";
            if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) chr << "sub";
            // Only the first font family is shown. With resolveFont, a run with no family takes
            // the document's default family. The writer writes such runs in that font, so the copy
            // read back names it explicitly and the two descriptions would otherwise differ.
            QString family = f.fontFamilies().toStringList().value(0);
            if (family.isEmpty() && resolveFont) family = doc.defaultFont().family();
            if (!family.isEmpty()) chr << "f=" + family;
            // fontPointSize gives zero when no size is set, so the test against zero stands for
            // "no size of its own".
            qreal points = f.fontPointSize();
            if (points <= 0 && resolveFont) points = doc.defaultFont().pointSizeF();
            if (points > 0) chr << "pt=" + QString::number(points);
            // Colours print only when the brush property is present, so an explicit black
            // foreground differs from an automatic one.
            if (f.hasProperty(QTextFormat::ForegroundBrush)) chr << "fg=" + f.foreground().color().name();
            if (f.hasProperty(QTextFormat::BackgroundBrush)) chr << "bg=" + f.background().color().name();
            QString text = fragment.text();
            // A line separator, which \line reads as, prints as <br> so it is not confused with
            // the newline that separates paragraphs. Tabs stay literal.
            text.replace(QChar::LineSeparator, QLatin1String("<br>"));
            line += "[" + chr.join(' ') + "]" + text;
        }
        lines << line;
    }
    // Paragraphs are joined with newlines and no newline follows the last, so an empty document
    // describes as "".
    return lines.join('\n').toStdString();
}

// Writing doc and reading it back gives the same text and formatting, and
// writing that again gives the same bytes.
void ExpectWriteReadKeepsDocument(const QTextDocument& doc) {
    // The RTF bytes are printed on failure. Fonts are resolved in both descriptions because the
    // writer gives runs without a family the default font. The final check requires the bytes
    // written from the copy to equal the first write, so the writer's output must be deterministic
    // and the reader must keep everything the writer emits.
    const QByteArray rtf = DocumentToRtf(doc);
    QTextDocument back;
    ASSERT_TRUE(RtfToDocument(rtf, back)) << rtf.constData();
    EXPECT_EQ(Describe(back, true), Describe(doc, true)) << rtf.constData();
    EXPECT_EQ(DocumentToRtf(back), rtf);
}

// One read case: a name for the trace, the RTF input, and the Describe output expected without
// font resolution. The expected strings therefore show only fonts and sizes the RTF sets itself.
struct ReadCase {
    const char* what;
    QByteArray rtf;
    std::string expected;
};

// Each small document is read, checked, then written and read back.
const ReadCase kReadCases[] = {
    {"one paragraph", R"({\rtf1\ansi Hello, world.\par})", "[]Hello, world."},
    {"empty document", R"({\rtf1\ansi})", ""},
    {"a final paragraph without \\par", R"({\rtf1 one\par two})", "[]one\n[]two"},
    {"a final \\par closes the last paragraph", R"({\rtf1 one\par\par})", "[]one\n"},
    {"character toggles", R"({\rtf1 \b B\b0 \i I\i0 \ul U\ulnone \strike S\strike0 \uldb D\ul0 N})",
     "[b]B[i]I[u]U[s]S[u]D[]N"},
    {"groups restore the formatting", R"({\rtf1 a{\b b{\i c}d}e})", "[]a[b]b[b i]c[b]d[]e"},
    {"hidden text is left out", R"({\rtf1 a{\v hidden}b\v c\v0 d\v e\plain f})", "[]abdf"},
    {"only the first space after a word is its delimiter", R"({\rtf1 \b  x})", "[b] x"},
    {"super- and subscript", R"({\rtf1 mc\super 2\nosupersub , H\sub 2\nosupersub O})",
     "[]mc[sup]2[], H[sub]2[]O"},
    {"font table, default font and sizes",
     R"({\rtf1\ansi\deff1{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}})"
     R"(a\f0\fs20 b\fs17 c})",
     "[f=Arial]a[f=Times New Roman pt=10]b[f=Times New Roman pt=8.5]c"},
    {"font table without inner groups", R"({\rtf1{\fonttbl\f0\fswiss Helvetica;\f1\fmodern Courier;}\f1 x\f0 y})",
     "[f=Courier]x[f=Helvetica]y"},
    {"\\plain resets to the default font",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}\f1\fs30\b\i x\plain y})",
     "[b i f=Courier New pt=15]x[f=Arial]y"},
    {"colours, highlight and \\cb",
     R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
     R"(\cf1 red\cf0 auto\cf2\highlight1 both\highlight0 fg\cb1 cb})",
     "[fg=#ff0000]red[]auto[fg=#0000ff bg=#ff0000]both[fg=#0000ff]fg[fg=#0000ff bg=#ff0000]cb"},
    {"colour table without the automatic entry", R"({\rtf1{\colortbl\red0\green128\blue0;}\cf0 green})",
     "[fg=#008000]green"},
    {"alignment", R"({\rtf1\pard\qc centre\par\qr right\par\qj justified\par\ql left\par\pard plain\par})",
     "{qc} []centre\n{qr} []right\n{qj} []justified\n[]left\n[]plain"},
    {"indents and spacing",
     R"({\rtf1\pard\li720\ri360\fi-360 a\par\pard\sb120\sa240 b\par\pard\sl360\slmult1 c\par)"
     R"(\pard\sl-300\slmult0 d\par\pard\sl300 e\par})",
     "{li=720 ri=360 fi=-360} []a\n{sb=120 sa=240} []b\n{sl=150%} []c\n{sl=300tw} []d\n{sl>=300tw} []e"},
    {"a page break before a paragraph, reset by \\pard",
     R"({\rtf1 one\par\pard\pagebb two\par three\par\pard four\par})", "[]one\n{pagebb} []two\n{pagebb} []three\n[]four"},
    {"paragraph properties count at \\par, \\pard keeps the character format",
     R"({\rtf1\b one\par\pard two\qc\par})", "[b]one\n{qc} [b]two"},
    {"escapes and special characters",
     R"({\rtf1 a\\b\{c\}d\~e\-f\_g\emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet\tab x\line y})",
     "[]a\\b{c}d\u00a0e\u00adf\u2011g\u2014\u2013\u2018\u2019\u201c\u201d\u2022\tx<br>y"},
    {"table cells read as tabs, rows as paragraphs",
     R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row\pard after})", "[]a\tb\t\n[]after"},
    {"line breaks in the bytes, a literal tab, backslash-newline",
     "{\\rtf1 a\r\nb\\\r\nc\td}", "[]ab\n[]c\td"},
    {"Unicode escapes",
     R"({\rtf1 caf\u233?, \u8364\'80 5, {\uc2\u20320\'c4\'e3}x, {\uc0\u-3913 }y, \u-10179?\u-8704?z})",
     "[]caf\u00e9, \u20ac 5, \u4f60x, \uf0b7y, \U0001F600z"},
    {"a group ends the fallback, a control word counts as one character",
     R"({\rtf1 {\uc3\u233}ab \u8212\emdash x})", "[]\u00e9ab \u2014x"},
    {"code page 1252 escapes", R"({\rtf1\ansi\ansicpg1252 \'e9\'80\'93\'9f})", "[]\u00e9\u20ac\u201c\u0178"},
    {"Cyrillic font charset",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fswiss\fcharset204 Arial CYR;}})"
     R"(\f1 \'cf\'f0\'e8\'e2\'e5\'f2\f0  \'cf})",
     "[f=Arial CYR]\u041f\u0440\u0438\u0432\u0435\u0442[f=Arial] \u00cf"},
    {"\\ansicpg decides for the default charset and fonts without one",
     R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}{\f1 Tahoma;}}\'c0\'a8\f1 \'e0})",
     "[f=Arial]\u0410\u0401[f=Tahoma]\u0430"},
    {"symbol charset keeps the bytes", R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\'b7\'e9})", "[f=Symbol]\u00b7\u00e9"},
    {"font names decode in their own charset", R"({\rtf1{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;}}x})",
     "[f=\u0410\u0440\u0438\u0430\u043b]x"},
    {"skipped destinations and unknown words",
     R"({\rtf1{\*\generator Writer 1.0;}{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}{\*\unknownthing z})"
     R"(\viewkind4\uc1 a{\pict\wmetafile8\picw10 0a0b0c}b{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}})"
     R"(c\foo7 d{\header hdr}e{\pict\bin3 }}{}f{\*\shppict{\pict 00}}{\nonshppict{\pict 00}}{\upr{g}{\*\ud{h}}}})",
     "[]ablinkcdefh"},
    {"bulleted paragraphs as a rich edit control writes them",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\pard{\pntext\f1\'b7\tab})"
     R"({\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}}\fi-360\li720 one\par{\pntext\f1\'b7\tab}two\par\pard three\par})",
     "{list=disc:0 item=1} [f=Arial]one\n{list=disc:0 item=2} [f=Arial]two\n[f=Arial]three"},
    {"numbered paragraphs",
     R"({\rtf1\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pnindent0\pnstart1\pndec{\pntxta.}}a\par{\pntext 2.\tab}b\par})",
     "{list=decimal:0 suffix=. item=1} []a\n{list=decimal:0 suffix=. item=2} []b"},
    {"roman numbers with prefix and suffix, circle and square bullets",
     R"({\rtf1\pard{\*\pn\pnlvlbody\pnucrm{\pntxtb(}{\pntxta)}}a\par\pard{\*\pn\pnlvlblt{\pntxtb o}}b\par)"
     R"(\pard{\*\pn\pnlvlblt{\pntxtb\u9642?}}c\par})",
     "{list=upper-roman:0 prefix=( suffix=) item=1} []a\n{list=circle:0 item=1} []b\n{list=square:0 item=1} []c"},
    {"list table with levels and overrides",
     R"({\rtf1{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}{\levelnumbers;}})"
     R"({\listlevel\levelnfc4{\leveltext\'02\'01.;}{\levelnumbers\'01;}}\listid7})"
     R"({\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}{\levelnumbers\'01;}}\listid8}})"
     R"({\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1}{\listoverride\listid8\ls2}})"
     R"(\pard{\listtext\'b7\tab}\ls1 top\par{\listtext a.\tab}\ls1\ilvl1 nested\par)"
     R"({\listtext\'b7\tab}\ls1\ilvl0 top again\par\pard\ls2{\listtext 1.\tab}first\par})",
     "{list=disc:0 item=1} []top\n{list=lower-alpha:1 item=1} []nested\n{list=disc:0 item=2} []top again\n"
     "{list=decimal:0 item=1} []first"},
    {"a list marker alone makes a list paragraph", R"({\rtf1{\pntext\'b7\tab}x\par{\pntext 3)\tab}y\par})",
     "{list=disc:0 item=1} []x\n{list=decimal:0 item=1} []y"},
};

// Each read case is described as read, then put through the write-and-read round trip, so every
// construct the reader accepts must also survive the writer.
TEST(Rtf, ReadsSmallDocumentsAndWritesThemBack) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        ASSERT_TRUE(RtfToDocument(c.rtf, doc));
        EXPECT_EQ(Describe(doc), c.expected);
        ExpectWriteReadKeepsDocument(doc);
    }
}

TEST(Rtf, OtherCodePagesUseQtConvertersWhenPresentElseCp1252) {
    // \'b9 is a-ogonek in code page 1250 and superscript one in 1252.
    QTextDocument doc;
    ASSERT_TRUE(RtfToDocument(R"({\rtf1{\fonttbl{\f0\fcharset238 Arial CE;}}\'b9})", doc));
    // Whether Qt has a converter for windows-1250 depends on how Qt was built, so the test accepts
    // either result. Charset 238 in the font table selects code page 1250. Without a converter the
    // reader falls back to 1252, where the same byte is superscript one.
    const bool haveConverter = QStringDecoder("windows-1250").isValid();
    EXPECT_EQ(doc.toPlainText(), haveConverter ? u"\u0105"_qs : u"\u00b9"_qs);
}

// A document in the shape a word processor saves: a long header with tables,
// style sheet, list definitions, document information and settings, runs
// wrapped in groups with revision ids, a hyperlink field, list paragraphs with
// \listtext markers, and trailing data destinations.
const char kWordProcessorDocument[] =
    R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff0\deff0\stshfdbch0\stshfloch31506\stshfhich31506)"
    R"(\stshfbi31506\deflang1033\deflangfe1033\themelang1033\themelangfe0\themelangcs0)"
    "\r\n"
    R"({\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;})"
    R"({\f1\fbidi \fswiss\fcharset0\fprq2{\*\panose 020b0604020202020204}Arial;})"
    "\r\n"
    R"({\f3\fbidi \froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;})"
    R"({\f37\fbidi \fswiss\fcharset0\fprq2 Calibri;}{\f40\fbidi \fswiss\fcharset204\fprq2 Calibri Cyr;}})"
    "\r\n"
    R"({\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;\red192\green0\blue0;)"
    R"(\ctextone\ctint255\cshade255\red0\green0\blue0;})"
    "\r\n"
    R"({\*\defchp \f31506\fs22\lang1033\langfe1033 }{\*\defpap \ql \li0\ri0\sa160\sl259\slmult1)"
    R"(\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 })"
    "\r\n"
    R"({\stylesheet{\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright)"
    R"(\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs22\alang1025 \ltrch\fcs0 \f37\fs22\lang1033\langfe1033\cgrid)"
    R"(\langnp1033\langfenp1033 \snext0 \sqformat \spriority0 Normal;}{\*\cs10 \additive \ssemihidden)"
    R"( \sunhideused \spriority1 Default Paragraph Font;}{\s1\ql \li0\ri0\sb240\keepn\outlinelevel0 \b\fs32)"
    R"( \sbasedon0 \snext0 heading 1;}})"
    "\r\n"
    R"({\*\listtable{\list\listtemplateid1033\listhybrid{\listlevel\levelnfc23\levelnfcn23\leveljc0\leveljcn0)"
    R"(\levelfollow0\levelstartat1\levelspace0\levelindent0{\leveltext\leveltemplateid67698689\'01\u-3913 ?;})"
    R"({\levelnumbers;}\f3\fbias0 \fi-360\li720\lin720 }{\listlevel\levelnfc4\levelnfcn4\leveljc0\leveljcn0)"
    R"(\levelfollow0\levelstartat1\lvltentative\levelspace0\levelindent0{\leveltext\leveltemplateid67698713)"
    R"(\'02\'01.;}{\levelnumbers\'01;}\fi-360\li1440\lin1440 }{\listname ;}\listid1200051242}})"
    "\r\n"
    R"({\*\listoverridetable{\listoverride\listid1200051242\listoverridecount0\ls1}})"
    "\r\n"
    R"({\*\rsidtbl \rsid1456789\rsid2345678}{\*\mmathPr\mmathFont34\mbrkBin0\mbrkBinSub0})"
    R"({\info{\title Quarterly note}{\author Someone}{\operator Someone}{\creatim\yr2021\mo3\dy4\hr10\min5})"
    R"({\version2}{\edmins1}{\nofpages1}{\nofwords20}{\nofchars120}})"
    R"({\*\xmlnstbl {\xmlns1 http://schemas.example.com/wordml}})"
    "\r\n"
    R"(\paperw12240\paperh15840\margl1440\margr1440\margt1440\margb1440\gutter0\ltrsect)"
    R"(\widowctrl\ftnbj\aenddoc\trackmoves0\trackformatting1\donotembedsysfont1\relyonvml0\donotembedlingdata0)"
    R"(\grfdocevents0\validatexml1\showplaceholdtext0\ignoremixedcontent0\saveinvalidxml0\showxmlerrors1)"
    R"(\noxlattoyen\expshrtn\noultrlspc\dntblnsbdb\nospaceforul\formshade\horzdoc\dgmargin\dghspace180)"
    R"(\dgvspace180\dghorigin1440\dgvorigin1440\dghshow1\dgvshow1\jexpand\viewkind1\viewscale100)"
    R"(\pgbrdrhead\pgbrdrfoot\splytwnine\ftnlytwnine\htmautsp\nolnhtadjtbl\useltbaln\alntblind\lytcalctblwd)"
    R"(\lyttblrtgr\lnbrkrule\nobrkwrptbl\snaptogridincell\allowfieldendsel\wrppunct\asianbrkrule)"
    R"(\rsidroot1456789 \fet0{\*\wgrffmtfilter 2450}\ilfomacatclnup0{\*\docvar {\*\docvarname X}{\*\docvarvalue Y}})"
    R"(\ltrpar \sectd \ltrsect\linex0\endnhere\sectlinegrid360\sectdefaultcl\sftnbj)"
    R"({\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang {\pntxta .}})"
    "\r\n"
    R"(\pard\plain \ltrpar\s1\ql \li0\ri0\sb240\keepn\widctlpar\wrapdefault\aspalpha\aspnum\faauto)"
    R"(\outlinelevel0\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs22\alang1025 \ltrch\fcs0 \b\f37\fs32)"
    R"(\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1456789 )"
    R"(Quarterly note}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1456789 \par })"
    "\r\n"
    R"(\pard\plain \ltrpar\qj \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto)"
    R"(\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs22\alang1025 \ltrch\fcs0 \f37\fs22\lang1033\langfe1033)"
    R"(\cgrid\langnp1033\langfenp1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1456789 Sales rose by })"
    R"({\rtlch\fcs1 \af0 \ltrch\fcs0 \b\cf4\insrsid1456789 12\'a0%}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1456789 )"
    R"( in the \ldblquote north\rdblquote  region; see }{\field{\*\fldinst {\rtlch\fcs1 \af0 \ltrch\fcs0 )"
    R"(\insrsid1456789  HYPERLINK "http://example.com/report" }}{\fldrslt {\rtlch\fcs1 \af0 \ltrch\fcs0 )"
    R"(\ul\cf2\insrsid1456789 the report}}}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1456789 .\par })"
    "\r\n"
    R"({\listtext\pard\plain\ltrpar \rtlch\fcs1 \af0\afs22 \ltrch\fcs0 \f3\fs22\insrsid1456789 )"
    R"(\loch\af3\dbch\af0\hich\f3 \'b7\tab}\pard\plain \ltrpar\ql \fi-360\li720\ri0\sa160\sl259\slmult1)"
    R"(\widctlpar\wrapdefault\aspalpha\aspnum\faauto\ls1\adjustright\rin0\lin720\itap0\pararsid2345678 )"
    R"(\rtlch\fcs1 \af0\afs22\alang1025 \ltrch\fcs0 \f37\fs22\lang1033\langfe1033\cgrid\langnp1033)"
    R"(\langfenp1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 \i\insrsid2345678 Widgets}{\rtlch\fcs1 \af0 \ltrch\fcs0 )"
    R"(\insrsid2345678 \par })"
    "\r\n"
    R"({\listtext\pard\plain\ltrpar \rtlch\fcs1 \af0\afs22 \ltrch\fcs0 \f3\fs22\insrsid1456789 )"
    R"(\loch\af3\dbch\af0\hich\f3 \'b7\tab}{\rtlch\fcs1 \af0 \ltrch\fcs0 \strike\insrsid2345678 Gadgets})"
    R"({\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid2345678 \par })"
    "\r\n"
    R"(\pard\plain \ltrpar\qc \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto)"
    R"(\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs22\alang1025 \ltrch\fcs0 \f40\fs22\lang1049\langfe1033)"
    R"( {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1456789 \'c8\'f2\'ee\'e3\'ee: \u8364\'80 5})"
    R"({\*\bkmkstart end}{\*\bkmkend end}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1456789 \par })"
    "\r\n"
    R"({\*\themedata 504b030414000600080000002100e9de0f})"
    "\r\n"
    R"({\*\colorschememapping 3c3f786d6c2076657273696f6e3d22312e30})"
    "\r\n"
    R"({\*\latentstyles\lsdstimax376\lsdlockeddef0{\lsdlockedexcept \lsdqformat1 \lsdpriority0 \lsdlocked0 Normal;}})"
    "\r\n"
    R"({\*\datastore 0105000002000000})"
    "\r\n}\r\n";

// The compact form a rich edit control saves.
const char kRichEditDocument[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Quill Writer 3.2;}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\cf1\\b\\f0\\fs22\\lang9 Title\\cf0\\b0\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\sa200"
    "\\sl276\\slmult1 first\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}second \\i item\\i0\\par\r\n"
    "\\pard\\sa200\\sl276\\slmult1 caf\\'e9\\par\r\n"
    "}\r\n\0";

// The expected strings show what survives the header noise: the \plain/\f37\fs22 runs become
// Calibri 11 point, \sl259\slmult1 becomes 107.917%, \listtext markers become list items, and the
// field shows only its result. The rich edit document is passed with sizeof minus one. That keeps
// the explicit NUL after the final "}\r\n", so the reader must also accept a NUL byte after the
// document.
TEST(Rtf, KeepsTextAndStylesOfWordProcessorDocuments) {
    const struct {
        const char* what;
        QByteArray rtf;
        std::string expected;
    } cases[] = {
        {"word processor", kWordProcessorDocument,
         "{sb=240} [b f=Calibri pt=16]Quarterly note\n"
         "{qj sa=160 sl=107.917%} [f=Calibri pt=11]Sales rose by [b f=Calibri pt=11 fg=#c00000]12\u00a0%"
         "[f=Calibri pt=11] in the \u201cnorth\u201d region; see [u f=Calibri pt=11 fg=#0000ff]the report"
         "[f=Calibri pt=11].\n"
         "{sa=160 sl=107.917% list=disc:0 item=1} [i f=Calibri pt=11]Widgets\n"
         "{sa=160 sl=107.917% list=disc:0 item=2} [s f=Calibri pt=11]Gadgets\n"
         "{qc sa=160 sl=107.917%} [f=Calibri Cyr pt=11]\u0418\u0442\u043e\u0433\u043e: \u20ac 5"},
        {"rich edit control", QByteArray(kRichEditDocument, sizeof kRichEditDocument - 1),
         "{sa=200 sl=115%} [b f=Calibri pt=11 fg=#ff0000]Title\n"
         "{sa=200 sl=115% list=disc:0 item=1} [f=Calibri pt=11]first\n"
         "{sa=200 sl=115% list=disc:0 item=2} [f=Calibri pt=11]second [i f=Calibri pt=11]item\n"
         "{sa=200 sl=115%} [f=Calibri pt=11]caf\u00e9"},
    };
    // Both documents also go through the write-and-read round trip, so the writer must reproduce
    // what the reader made of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        ASSERT_TRUE(RtfToDocument(c.rtf, doc));
        EXPECT_EQ(Describe(doc), c.expected);
        ExpectWriteReadKeepsDocument(doc);
    }
}

TEST(Rtf, MalformedDocumentsFailAndLeaveTheDocumentAlone) {
    // The outer \rtf1 group adds one opening brace, so 10001 closing braces balance the 10000
    // opening ones. The failure then comes from the depth alone and not from unbalanced braces.
    const QByteArray deep = "{\\rtf1 " + QByteArray(10000, '{') + "x" + QByteArray(10001, '}');
    const struct {
        const char* what;
        QByteArray rtf;
    } cases[] = {
        {"not RTF", "hello"},
        {"cut before the closing brace", "{\\rtf1 abc"},
        {"inner group closed, outer not", "{\\rtf1 {\\b bold}"},
        {"header only", "{\\rtf1"},
        {"backslash at the end", "{\\rtf1 text\\"},
        {"hex escape cut", "{\\rtf1 \\'e"},
        {"binary data beyond the end", "{\\rtf1 {\\pict\\bin100 ab}}"},
        {"unfinished font table", "{\\rtf1{\\fonttbl{\\f0 Arial;}"},
        {"10,000 nested groups", deep},
        {"one group deeper than the limit",
         "{\\rtf1" + QByteArray(kRtfMaxDepth, '{') + "x" + QByteArray(kRtfMaxDepth + 1, '}')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        // The document holds "keep" before each call, so the checks show that a failed read leaves
        // the previous contents untouched.
        doc.setPlainText("keep");
        EXPECT_FALSE(RtfToDocument(c.rtf, doc));
        EXPECT_EQ(doc.toPlainText(), "keep");
        bool wasRtf = false;
        // LoadRichTextBytes falls back to plain text only for bytes that do not start with
        // "{\rtf". Bytes that claim to be RTF but fail to parse make it return false and report
        // wasRtf true. Here only "hello" loads, as plain text.
        EXPECT_EQ(LoadRichTextBytes(c.rtf, doc, &wasRtf), !c.rtf.startsWith("{\\rtf"));
        EXPECT_EQ(wasRtf, c.rtf.startsWith("{\\rtf"));
    }
}

TEST(Rtf, EveryTruncationOfADocumentFails) {
    // Built from a C string, the copy stops at the first NUL, so the explicit trailing NUL is left
    // out. lastIndexOf then finds the document's closing brace before the final CRLF.
    const QByteArray whole(kRichEditDocument);
    const qsizetype end = whole.lastIndexOf('}');
    // Every prefix shorter than the closing brace fails, the empty one at n == 0 included, and the
    // prefix ending with the brace succeeds. A document is accepted only once its outer group is
    // closed.
    for (qsizetype n = 0; n < end; ++n) {
        QTextDocument doc;
        EXPECT_FALSE(RtfToDocument(whole.left(n), doc)) << "cut after " << n << " bytes";
    }
    QTextDocument doc;
    EXPECT_TRUE(RtfToDocument(whole.left(end + 1), doc));
}

TEST(Rtf, NestingUpToTheLimitAndBytesAfterTheEndAreAccepted) {
    QTextDocument doc;
    // kRtfMaxDepth - 1 inner groups plus the outer \rtf1 group make exactly kRtfMaxDepth levels,
    // which is accepted. One more level fails in the malformed cases above.
    ASSERT_TRUE(RtfToDocument(
        "{\\rtf1" + QByteArray(kRtfMaxDepth - 1, '{') + "x" + QByteArray(kRtfMaxDepth, '}'), doc));
    EXPECT_EQ(doc.toPlainText(), "x");
    // The explicit length of 17 bytes keeps the NUL and ends after the first of the two trailing
    // braces. Anything after the outer group's closing brace is ignored, even an unbalanced brace.
    ASSERT_TRUE(RtfToDocument(QByteArray("{\\rtf1 a}\r\n\0junk}}", 17), doc));
    EXPECT_EQ(doc.toPlainText(), "a");
}

// Plain text is decoded as code page 1252 unless a UTF-8 byte order mark comes first and the rest
// is valid UTF-8. CRLF, CR and LF each end a line. Input that only contains RTF further in, or no
// bytes at all, still loads as plain text and replaces the old contents.
TEST(Rtf, PlainTextBytesLoadAsPlainText) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"code page 1252 with e-acute and euro", "Caf\xE9 \x80 5\r\nline2\rline3\nline4",
         u"Caf\u00e9 \u20ac 5\nline2\nline3\nline4"_qs},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x82\xAC",
         u"Za\u017c\u00f3\u0142\u0107 \u20ac"_qs},
        {"UTF-8 without a mark is taken as cp1252", "\xC3\xA9", u"\u00c3\u00a9"_qs},
        {"a mark before invalid UTF-8 is cp1252 too", "\xEF\xBB\xBF\xE9", u"\u00ef\u00bb\u00bf\u00e9"_qs},
        {"RTF-like text that does not start the document", " {\\rtf1 x}", u" {\\rtf1 x}"_qs},
        {"nothing", "", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        doc.setPlainText("old");
        // wasRtf starts as true so that the checks show the call sets it to false, rather than
        // leaving it untouched.
        bool wasRtf = true;
        ASSERT_TRUE(LoadRichTextBytes(c.bytes, doc, &wasRtf));
        EXPECT_FALSE(wasRtf);
        EXPECT_EQ(doc.toPlainText(), c.text);
    }

    QTextDocument doc;
    bool wasRtf = false;
    // Bytes starting with "{\rtf" are read as RTF, with the formatting kept.
    ASSERT_TRUE(LoadRichTextBytes("{\\rtf1 {\\b x}}", doc, &wasRtf));
    EXPECT_TRUE(wasRtf);
    EXPECT_EQ(Describe(doc), "[b]x");
}

// A field's text is characters: a document in it keeps letters that its code
// page has no byte for, and plain text is taken as it is.
TEST(Rtf, TextOfAFieldLoadsAsTheLettersItHolds) {
    const struct {
        const char* what;
        QString text, plain, font;
        bool rtf;
    } cases[] = {
        {"letters of three scripts", u"{\\rtf1 {\\b Grüße} Привет 你好}"_qs, u"Grüße Привет 你好"_qs, {}, true},
        {"escapes of the code page beside letters", u"{\\rtf1\\ansicpg1251 \\'cf\\'f0 мир}"_qs, u"Пр мир"_qs, {}, true},
        {"a letter that stands for the Unicode escape before it", u"{\\rtf1 \\u20320你好}"_qs, u"你好"_qs, {}, true},
        {"a font named in its own script", u"{\\rtf1{\\fonttbl{\\f0 微软雅黑;}}\\f0 x}"_qs, u"x"_qs, u"微软雅黑"_qs, true},
        {"plain text", u"Grüße\r\nПривет\r你好"_qs, u"Grüße\nПривет\n你好"_qs, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        // wasRtf starts as the opposite of the expected answer so that each case proves the call
        // sets it.
        bool wasRtf = !c.rtf;
        ASSERT_TRUE(LoadRichText(c.text, doc, &wasRtf));
        EXPECT_EQ(wasRtf, c.rtf);
        EXPECT_EQ(doc.toPlainText(), c.plain);
        // The font family from the table keeps its own script; the first run's format holds
        // exactly that one family.
        if (!c.font.isEmpty()) EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontFamilies().toStringList(), QStringList{c.font});
    }
}

// Documents built with Qt's own API, written and read back.
TEST(Rtf, WritingAndReadingBackKeepsTextAndFormatting) {
    // Builds a character format from Qt's defaults through a setter, so each inserted run carries
    // only the attributes its lambda sets.
    const auto fmt = [](std::function<void(QTextCharFormat&)> set) {
        QTextCharFormat f;
        set(f);
        return f;
    };
    const struct {
        const char* what;
        std::function<void(QTextCursor&)> build;
    } cases[] = {
        {"empty", [](QTextCursor&) {}},
        {"character formats",
         [&](QTextCursor& c) {
             c.insertText("plain ");
             c.insertText("bold ", fmt([](auto& f) { f.setFontWeight(QFont::Bold); }));
             c.insertText("italic underlined ", fmt([](auto& f) {
                              f.setFontItalic(true);
                              f.setFontUnderline(true);
                          }));
             c.insertText("struck ", fmt([](auto& f) { f.setFontStrikeOut(true); }));
             c.insertText("x", fmt([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }));
             c.insertText("y", fmt([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }));
             c.insertText(" serif 10.5 ", fmt([](auto& f) {
                              f.setFontFamilies({"DejaVu Serif"});
                              f.setFontPointSize(10.5);
                          }));
             c.insertText("red on yellow ", fmt([](auto& f) {
                              f.setForeground(QColor(255, 0, 0));
                              f.setBackground(QColor(255, 255, 0));
                          }));
             c.insertText("red again", fmt([](auto& f) {
                              f.setForeground(QColor(255, 0, 0));
                              f.setFontFamilies({"Courier New"});
                              f.setFontPointSize(20);
                          }));
             c.insertText(" plain again");
         }},
        {"characters that need escaping",
         [](QTextCursor& c) {
             // Covers backslash, braces, a tab, a no-break space, a soft hyphen, a non-breaking
             // hyphen, letters with and without a code page 1252 byte, and a character outside the
             // Basic Multilingual Plane.
             c.insertText(u"a\\b{c}d\te\u00a0f\u00adg\u2011h \u00e9\u20ac\u0416\U0001F600 \"quoted\" 100%"_qs);
             c.insertText(QString(QChar::LineSeparator) + "after the break");
         }},
        {"paragraph formats",
         [](QTextCursor& c) {
             QTextBlockFormat b;
             b.setAlignment(Qt::AlignHCenter);
             c.setBlockFormat(b);
             c.insertText("centred");
             b = QTextBlockFormat();
             b.setAlignment(Qt::AlignRight);
             b.setRightMargin(24);
             c.insertBlock(b);
             c.insertText("right");
             b = QTextBlockFormat();
             b.setAlignment(Qt::AlignJustify);
             b.setLeftMargin(48);
             b.setTextIndent(-24);
             b.setTopMargin(8);
             // 13.3333333 pixels is 200 twips after rounding. The copy read back has 200/15
             // pixels, and Describe rounds both to 200.
             b.setBottomMargin(13.3333333);
             // 115% matches \sl276\slmult1 in the rich edit case (276/240 = 1.15).
             b.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
             c.insertBlock(b);
             c.insertText("justified");
             c.insertBlock(QTextBlockFormat());
             b = QTextBlockFormat();
             b.setLineHeight(20, QTextBlockFormat::MinimumHeight);
             c.insertBlock(b);
             c.insertText("at least");
             // Reusing b replaces both the height and its type, so this block is fixed at 18
             // pixels, not a minimum.
             b.setLineHeight(18, QTextBlockFormat::FixedHeight);
             c.insertBlock(b);
             c.insertText("exactly");
             b = QTextBlockFormat();
             b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
             c.insertBlock(b);
             c.insertText("on a new page");
             c.insertBlock(QTextBlockFormat());
         }},
        {"lists",
         [](QTextCursor& c) {
             c.insertText("before");
             QTextListFormat disc;
             disc.setStyle(QTextListFormat::ListDisc);
             c.insertBlock(QTextBlockFormat());
             QTextList* bullets = c.createList(disc);
             c.insertText("one");
             c.insertBlock(QTextBlockFormat());
             // Adding the new block to the first list keeps numbering across the nested list.
             // "three" is added later in the same way and becomes item 3.
             bullets->add(c.block());
             c.insertText("two");
             QTextListFormat numbers;
             numbers.setStyle(QTextListFormat::ListDecimal);
             // Indent 2 makes this a nested list, which Describe prints as level 1.
             numbers.setIndent(2);
             c.insertBlock(QTextBlockFormat());
             QTextList* nested = c.createList(numbers);
             c.insertText("two.1");
             c.insertBlock(QTextBlockFormat());
             nested->add(c.block());
             c.insertText("two.2");
             c.insertBlock(QTextBlockFormat());
             bullets->add(c.block());
             c.insertText("three");
             const struct {
                 QTextListFormat::Style style;
                 const char* prefix;
                 const char* suffix;
                 const char* text;
             } others[] = {
                 {QTextListFormat::ListCircle, nullptr, nullptr, "circle"},
                 {QTextListFormat::ListSquare, nullptr, nullptr, "square"},
                 {QTextListFormat::ListLowerAlpha, "(", ")", "alpha"},
                 {QTextListFormat::ListUpperRoman, nullptr, ":", "roman"},
                 {QTextListFormat::ListLowerRoman, nullptr, nullptr, "roman lower"},
                 {QTextListFormat::ListUpperAlpha, nullptr, nullptr, "alpha upper"},
             };
             // Each list is preceded by a plain "between" paragraph, which keeps it apart from the
             // list before. Its prefix and suffix are set only where given, so unset and set
             // properties are both exercised.
             for (const auto& o : others) {
                 c.insertBlock(QTextBlockFormat());
                 c.insertText("between");
                 QTextListFormat f;
                 f.setStyle(o.style);
                 if (o.prefix) f.setNumberPrefix(o.prefix);
                 if (o.suffix) f.setNumberSuffix(o.suffix);
                 c.insertBlock(QTextBlockFormat());
                 c.createList(f);
                 c.insertText(o.text);
             }
             c.insertBlock(QTextBlockFormat());
             c.insertText("after");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        c.build(cursor);
        ExpectWriteReadKeepsDocument(doc);
    }
}

TEST(Rtf, WriterOutputIsCompactAndDeterministic) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat arial;
    arial.setFontFamilies({"Arial"});
    arial.setFontPointSize(10);
    c.insertText(u"caf\u00e9 \u20ac \u0416 {x}"_qs, arial);
    QTextCharFormat red = arial;
    red.setForeground(QColor(255, 0, 0));
    red.setFontWeight(QFont::Bold);
    c.insertText("red", red);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    c.insertText("second", arial);

    const QByteArray rtf = DocumentToRtf(doc);
    // The header names code page 1252 and font 0 as default. The font table holds the only family
    // used, written as \fnil with charset 0.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\uc1")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\fs20 caf\\u233\\'e9 \\u8364\\'80 \\u1046? \\{x\\}\\cf1\\b red\\par"))
        << rtf.constData();
    // A new paragraph begins with \pard and its alignment. Character state carried over from the
    // previous run is reset explicitly with \cf0\b0, since runs are not wrapped in groups.
    EXPECT_TRUE(rtf.contains("\\pard\\qc\\cf0\\b0 second\\par")) << rtf.constData();
    // Each of the two paragraphs ends with \par followed by CRLF, which keeps the output
    // line-oriented.
    EXPECT_EQ(rtf.count("\\par\r\n"), 2);
    EXPECT_EQ(rtf.count("\\f1"), 0) << "one font, written once";
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    // A second write of the unchanged document must give the same bytes.
    EXPECT_EQ(DocumentToRtf(doc), rtf);

    // Runs without a font of their own are written in the document's default font.
    QTextDocument plain;
    // The default font becomes font 0, and 14 points is written as \fs28. A run without a font of
    // its own is written in the default font, and \f0 is not repeated for it.
    plain.setDefaultFont(QFont("Courier New", 14));
    plain.setPlainText("x");
    const QByteArray plainRtf = DocumentToRtf(plain);
    EXPECT_TRUE(plainRtf.contains("{\\f0\\fnil\\fcharset0 Courier New;}")) << plainRtf.constData();
    EXPECT_TRUE(plainRtf.contains("\\pard\\fs28 x\\par")) << plainRtf.constData();
}

} // namespace
