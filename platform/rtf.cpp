/*
 * Converts between RTF and QTextDocument, and loads plain text. RtfReader::Parse walks the bytes
 * with a stack of Group states, where each '{' copies its parent. Text bytes wait in pending_ and
 * are decoded with the code page of the font in effect when the next control, group change or
 * character arrives. Decoded text lands in paragraph runs, the font table, list markers or \pn
 * strings, and Build must follow a successful Parse to turn the paragraphs into blocks and lists.
 * RtfWriter writes the body first, collecting fonts and colours, then prepends the header and
 * tables that the body refers to.
 */
#include "platform/rtf.h"

#include "platform/text_codec.h"

#include <QtCore/QStringDecoder>
#include <QtGui/QFont>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextList>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Code pages

constexpr int kCpLatin1 = 28591; // symbol fonts: bytes stay as they are
// Also the code page of \ansi, the reader's starting default, and the fallback when Qt has no
// converter for a code page.
constexpr int kCp1252 = 1252;

// 0x80-0x9F of code page 1252; the five unassigned bytes map to the C1
// control of the same value, as Windows converts them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80-0xBF of code page 1251 (Cyrillic); 0xC0-0xFF are U+0410-U+044F. Kept
// here so that Cyrillic documents read the same whatever converters Qt has.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Decodes bytes below 0x80 as themselves, 0xC0-0xFF by offset and 0x80-0xBF through the table; for
// example byte 0xC5 gives 0x0410 + 5 = U+0415.
QString DecodeCp1251(QByteArrayView bytes) {
    QString out;
    // Each byte yields exactly one UTF-16 unit, so the size is known in advance.
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char16_t u = b;
        if (b >= 0xC0)
            u = char16_t(0x0410 + (b - 0xC0));
        else if (b >= 0x80)
            u = kCp1251High[b - 0x80];
        out += QChar(u);
    }
    return out;
}

// The cp1252 byte of a character, 0 when the code page has none.
unsigned char Cp1252Byte(char16_t u) {
    // In this range the byte and the code point have the same value.
    if (u >= 0xA0 && u <= 0xFF) return static_cast<unsigned char>(u);
    // The u > 0xFF test stops table entries that are C1 controls equal to their own value from
    // matching, so those characters get 0 and are written as '?'; a match at index i gives byte
    // 0x80 + i.
    for (size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == u && u > 0xFF) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// Converter names to try for a Windows code page.
std::vector<const char*> CodePageNames(int cp, QByteArray& scratch) {
    // Names are tried in order until Qt accepts one. The default case builds "windows-N" in the
    // caller's scratch, so the returned pointer is valid only while scratch is alive and
    // unchanged; cp 1250 gives "windows-1250".
    switch (cp) {
    case 932: return {"Shift_JIS"};
    case 936: return {"GBK", "GB2312"};
    case 949: return {"windows-949", "EUC-KR"};
    case 950: return {"Big5"};
    case 1361: return {"johab"};
    case 437: return {"IBM437"};
    case 850: return {"IBM850"};
    case 866: return {"IBM866"};
    case 10000: return {"macintosh"};
    default: scratch = "windows-" + QByteArray::number(cp); return {scratch.constData()};
    }
}

// Pure ASCII decodes the same in every code page handled here, so it skips converter lookup
// entirely.
QString DecodeCodePage(QByteArrayView bytes, int cp) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    switch (cp) {
    case kCp1252: return DecodeCp1252(bytes);
    case 1251: return DecodeCp1251(bytes);
    case kCpLatin1: return QString::fromLatin1(bytes);
    // 65001 is read as UTF-8.
    case 65001: return QString::fromUtf8(bytes);
    default: break;
    }
    // Other code pages go through Qt's converters when it has them (builds
    // with ICU do); without one the bytes are taken as cp1252.
    QByteArray scratch;
    // scratch is declared before the loop because the default name points into it.
    for (const char* name : CodePageNames(cp, scratch)) {
        // Stateless, because each pending_ chunk is decoded on its own, with no carry-over from
        // the previous chunk.
        QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    return DecodeCp1252(bytes);
}

// Code page of a font charset; 0 means the document's default code page.
int CharsetCodePage(int charset) {
    // Values not listed return 0, which CodePageOf replaces with the document's default code page;
    // charset 2 maps to Latin-1 so that each byte becomes the character of the same value.
    switch (charset) {
    case 0: return kCp1252;
    case 2: return kCpLatin1;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0; // 1 (default charset) and anything unknown
    }
}

// ---------------------------------------------------------------------------
// Reader state

// Where the text of a group goes.
enum class Dest : uint8_t {
    Text,          // the document
    Skip,          // dropped with everything nested in it
    FontTable,
    ColorTable,
    ListMarker,    // \pntext, \listtext: the number or bullet as written out
    Pn,            // {\*\pn ...}: the paragraph's list properties
    PnBefore,      // \pntxtb
    PnAfter,       // \pntxta
    // The list table and override table destinations collect only level number formats and \ls to
    // \listid pairs; their text is never kept.
    ListTable,
    List,
    ListLevel,
    OverrideTable,
    Override,
    Upr,           // \upr: only its {\*\ud ...} part is read
};

// The font and colour tables are handled directly in TextByte; only these destinations reach
// AddText with decoded text.
bool TakesText(Dest d) {
    return d == Dest::Text || d == Dest::FontTable || d == Dest::ListMarker || d == Dest::PnBefore ||
           d == Dest::PnAfter;
}

// A \pn group accepts formatting words such as \pnf and \pnlvl but keeps no text of its own.
bool TakesFormatting(Dest d) { return TakesText(d) || d == Dest::Pn; }

// Runs are merged by whole-struct equality, so a difference in any field, even the hidden flag or
// a colour index, starts a new run.
struct CharProps {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int8_t vertical = 0; // 1 superscript, -1 subscript
    int font = -1;       // font table index; -1 the default font
    int halfPoints = 0;  // 0: not given
    int fg = -1;         // colour table index; -1 automatic
    int bg = -1;
    bool operator==(const CharProps&) const = default;
};

// Lengths stay as raw twips here; Build converts them to pixels.
struct ParaProps {
    int8_t align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0; // twips
    bool slMult = false;
    bool pageBreakBefore = false;
    // This field and the three after it are set by \pn groups and copied outward when such a group
    // closes.
    int pnStyle = 0;  // QTextListFormat::Style from a \pn group; 0 none
    int pnLevel = -1; // from \pnlvlN
    std::optional<QString> pnBefore, pnAfter;
    // \ls index of the paragraph's list override; 0 means none, and \ilvl is kept within 0-8.
    int ls = 0;
    int ilvl = 0;
};

// Pushed as a copy of the enclosing group at '{' and popped at '}', so formatting set inside a
// group is undone when it closes.
struct Group {
    Dest dest = Dest::Text;
    CharProps chr;
    ParaProps para;
    int uc = 1;
    bool starred = false; // "\*" seen, the destination word comes next
};

struct Run {
    QString text;
    CharProps chr;
};

// marker is set, even to an empty string, as soon as a \pntext or \listtext group starts, so its
// presence alone records that a written-out marker was seen.
struct Paragraph {
    ParaProps props;
    std::vector<Run> runs;
    std::optional<QString> marker;
};

// Built up word by word while the font table is read; the map key is the \fN index.
struct FontDef {
    QString name;
    // -1 when no \fcharset was given; CharsetCodePage then returns 0 and the document default
    // applies.
    int charset = -1;
    // From \cpgN; when positive it overrides the charset.
    int codePage = 0;
    // After the name's ';' any further text of the entry is not added to the name.
    bool named = false; // the name's ';' was seen
};

// Several RTF words map to one value (the underline kinds, \sect and \row as \par, \qd as \qj,
// \lin as \li), so handlers see only the meaning.
enum class Kw {
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff,
    // destinations
    FontTbl, ColorTbl, PnText, ListText, Pn, PnTxtB, PnTxtA, ListTable, ListOverrideTable, List, ListLevel,
    // SkipDest covers every destination whose content is discarded together with all the groups
    // nested in it.
    ListOverride, Upr, Ud, SkipDest,
    // tables
    F, FCharset, Cpg, Red, Green, Blue, LevelNfc, ListId,
    // lists
    Ls, Ilvl, PnLvlBlt, PnLvlBody, PnLvlCont, PnLvl, PnDec, PnLcLtr, PnUcLtr, PnLcRm, PnUcRm, PnF,
    // characters
    Plain, B, I, Ul, UlNone, Strike, Hidden, Super, Sub, NoSuperSub, Fs, Cf, Cb, Highlight,
    // paragraphs
    Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, Sl, SlMult, PageBb,
    // text
    Par, Line, Tab, Cell, EmDash, EnDash, LQuote, RQuote, LDblQuote, RDblQuote, Bullet, EmSpace, EnSpace,
    QmSpace, U, Uc,
};

// Built once, on the first call; the string_view keys refer to string literals, which live for the
// whole program.
const std::unordered_map<std::string_view, Kw>& Keywords() {
    static const std::unordered_map<std::string_view, Kw> table = [] {
        std::unordered_map<std::string_view, Kw> t = {
            {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca},
            {"ansicpg", Kw::AnsiCpg}, {"deff", Kw::Deff},
            {"fonttbl", Kw::FontTbl}, {"colortbl", Kw::ColorTbl}, {"pntext", Kw::PnText},
            {"listtext", Kw::ListText}, {"pn", Kw::Pn}, {"pntxtb", Kw::PnTxtB}, {"pntxta", Kw::PnTxtA},
            {"listtable", Kw::ListTable}, {"listoverridetable", Kw::ListOverrideTable}, {"list", Kw::List},
            {"listlevel", Kw::ListLevel}, {"listoverride", Kw::ListOverride}, {"upr", Kw::Upr}, {"ud", Kw::Ud},
            {"f", Kw::F}, {"fcharset", Kw::FCharset}, {"cpg", Kw::Cpg}, {"red", Kw::Red},
            {"green", Kw::Green}, {"blue", Kw::Blue}, {"levelnfc", Kw::LevelNfc}, {"levelnfcn", Kw::LevelNfc},
            {"listid", Kw::ListId},
            {"ls", Kw::Ls}, {"ilvl", Kw::Ilvl}, {"pnlvlblt", Kw::PnLvlBlt}, {"pnlvlbody", Kw::PnLvlBody},
            {"pnlvlcont", Kw::PnLvlCont}, {"pnlvl", Kw::PnLvl}, {"pndec", Kw::PnDec},
            {"pnlcltr", Kw::PnLcLtr}, {"pnucltr", Kw::PnUcLtr}, {"pnlcrm", Kw::PnLcRm},
            {"pnucrm", Kw::PnUcRm}, {"pnf", Kw::PnF},
            {"plain", Kw::Plain}, {"b", Kw::B}, {"i", Kw::I}, {"ulnone", Kw::UlNone},
            {"strike", Kw::Strike}, {"striked", Kw::Strike}, {"v", Kw::Hidden}, {"super", Kw::Super}, {"sub", Kw::Sub},
            {"nosupersub", Kw::NoSuperSub}, {"fs", Kw::Fs}, {"cf", Kw::Cf}, {"cb", Kw::Cb},
            {"chcbpat", Kw::Cb}, {"highlight", Kw::Highlight},
            {"pard", Kw::Pard}, {"ql", Kw::Ql}, {"qr", Kw::Qr}, {"qc", Kw::Qc}, {"qj", Kw::Qj},
            {"qd", Kw::Qj}, {"li", Kw::Li}, {"lin", Kw::Li}, {"ri", Kw::Ri}, {"rin", Kw::Ri},
            {"fi", Kw::Fi}, {"sb", Kw::Sb}, {"sa", Kw::Sa}, {"sl", Kw::Sl}, {"slmult", Kw::SlMult},
            {"pagebb", Kw::PageBb},
            {"par", Kw::Par}, {"sect", Kw::Par}, {"row", Kw::Par}, {"line", Kw::Line}, {"tab", Kw::Tab},
            {"cell", Kw::Cell}, {"emdash", Kw::EmDash}, {"endash", Kw::EnDash}, {"lquote", Kw::LQuote},
            {"rquote", Kw::RQuote}, {"ldblquote", Kw::LDblQuote}, {"rdblquote", Kw::RDblQuote},
            {"bullet", Kw::Bullet}, {"emspace", Kw::EmSpace}, {"enspace", Kw::EnSpace},
            {"qmspace", Kw::QmSpace}, {"u", Kw::U}, {"uc", Kw::Uc},
        };
        // Every kind of underline reads as underlined.
        for (const char* w : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                              "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                              "ulwave"})
            t.emplace(w, Kw::Ul);
        // Destinations whose content is not part of the text, whether or not
        // the writer marked them with "\*".
        for (const char* w : {"stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer",
                              "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor",
                              "object", "nonshppict", "shppict", "filetbl", "revtbl", "rsidtbl", "xe", "tc",
                              "txe", "rxe", "fldinst", "leveltext", "levelnumbers", "listname", "lfolevel",
                              "themedata", "colorschememapping", "datastore", "latentstyles", "generator",
                              "template", "userprops", "docvar", "bkmkstart", "bkmkend", "xmlnstbl", "pgdsctbl",
                              "author", "operator", "title", "subject", "keywords", "comment", "doccomm",
                              "company", "creatim", "revtim", "printim", "buptim"})
            t.emplace(w, Kw::SkipDest);
        return t;
    }();
    return table;
}

// Destinations read even when they are marked ignorable.
bool ReadWhenStarred(Kw kw) {
    // Any other known word that comes after \* turns its group into Skip, like an unknown word
    // would.
    return kw == Kw::Pn || kw == Kw::ListTable || kw == Kw::ListOverrideTable || kw == Kw::Ud;
}

// Anything non-zero that is not a bullet shape counts as numbered, so unknown style values are
// treated as numbers.
bool IsNumbered(int style) {
    return style != 0 && style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle &&
           style != QTextListFormat::ListSquare;
}

// Maps a \levelnfc value to a Qt list style; values not listed become decimal, and 255 returns 0,
// which makes ListOf give the paragraph no list.
int ListStyleOfNfc(int nfc) {
    switch (nfc) {
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23: return QTextListFormat::ListDisc;
    case 255: return 0; // no number at all
    default: return QTextListFormat::ListDecimal;
    }
}

// The bullet style a marker character stands for.
int BulletStyleOf(QStringView text) {
    // Spaces around the marker character do not change the shape.
    const QString t = text.toString().trimmed();
    if (t == u"o" || t == u"\u25CB" || t == u"\u25E6") return QTextListFormat::ListCircle;
    if (t == u"\u25AA" || t == u"\u25A0" || t == u"\u00A7" || t == u"\uF0A7") return QTextListFormat::ListSquare;
    // Any marker character not recognised above is drawn as a disc.
    return QTextListFormat::ListDisc;
}

// The list style a written-out marker (pntext) suggests: digits a decimal
// number, a letter with a full stop or parenthesis a letter, anything else a
// bullet.
int StyleOfMarker(const QString& marker) {
    // Example: "1.\t" loses its tab, is "1." after trimming and contains a digit, so it is
    // decimal; "a)" is lower alpha; a lone "b" is too short for the letter rule and ends up as a
    // disc bullet.
    QString t = marker;
    t.remove(QLatin1Char('\t'));
    t = t.trimmed();
    // An empty marker yields 0, meaning no list.
    if (t.isEmpty()) return 0;
    if (std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) return QTextListFormat::ListDecimal;
    if (t.size() >= 2 && t[0].isLetter() && (t.back() == u'.' || t.back() == u')')) {
        return t[0].isUpper() ? QTextListFormat::ListUpperAlpha : QTextListFormat::ListLowerAlpha;
    }
    return BulletStyleOf(t);
}

// Build compares these with == to decide whether a paragraph continues the list already open at
// its level.
struct ListInfo {
    int style = 0;
    int level = 0;
    std::optional<QString> prefix, suffix;
    bool operator==(const ListInfo&) const = default;
};

// Example: 720 twips become 720 / 15 = 48 pixels.
constexpr double kTwipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch

// Reads in two stages: Parse fills the font, colour and list tables and paragraphs_, then Build
// writes paragraphs_ into a QTextDocument.
class RtfReader {
public:
    // Only a reference to data is kept, so the byte array must outlive the reader.
    explicit RtfReader(const QByteArray& data) : data_(data) {}
    // A document given as characters: data holds them as UTF-8, and text
    // outside ASCII is taken as the characters written, not as bytes of the
    // document's code page.
    RtfReader(const QByteArray& utf8, bool characters) : data_(utf8), characters_(characters) {}

    // Returns true only when the outermost group closes; running out of bytes or exceeding
    // kRtfMaxDepth levels of nesting returns false.
    bool Parse();
    void Build(QTextDocument& doc) const;

private:
    // Needs a group on the stack; the callers' "{\rtf" prefix check makes the first byte open one.
    Group& Top() { return groups_.back(); }
    void TextByte(char c);
    void TextCharacter();
    void ReadControl();
    void ControlSymbol(char c);
    void ControlWord(std::string_view word, bool hasParam, int param);
    void FormattingWord(Kw kw, bool hasParam, int param);
    void CloseGroup();
    void Flush();
    void AddText(const QString& text);
    void AddChar(char16_t c) { AddText(QString(QChar(c))); }
    void EndParagraph();
    int CodePageOf(int font) const;
    std::optional<ListInfo> ListOf(const Paragraph& p) const;
    QTextCharFormat CharFormat(const CharProps& c) const;
    std::optional<QColor> Color(int index) const;

    // pos_ is the read position in data_, and the bytes are never copied.
    const QByteArray& data_;
    bool characters_ = false;
    qsizetype pos_ = 0;
    std::vector<Group> groups_;
    // Flushed before every control, group boundary and UTF-8 character, so each chunk is decoded
    // with the font that was in effect for it.
    QByteArray pending_; // text bytes not yet decoded
    int skip_ = 0;       // fallback characters of a \u still to skip

    // Set by \ansi, \mac, \pc, \pca or \ansicpgN; used when a font gives neither \cpg nor a known
    // charset.
    int defaultCp_ = kCp1252;
    // Font index used by text that has no \f of its own (font -1).
    int deff_ = 0;
    std::map<int, FontDef> fonts_;
    // Index of the font-table entry being read; -1 until a \f word appears in the table.
    int fontDef_ = -1;
    // Position i holds colour \cfi; nullopt marks an entry that had no components, usually the
    // leading automatic one.
    std::vector<std::optional<QColor>> colors_;
    // Components of the colour entry being read, stored at its ';'.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
    std::map<int, std::vector<int>> listDefs_; // \listid -> number format of each level
    // Number format of each \listlevel of the \list being read, in order.
    std::vector<int> listLevels_;
    int listId_ = 0;
    std::map<int, int> overrides_; // \ls -> \listid
    // \listid and \ls of the \listoverride being read.
    int overrideList_ = 0, overrideLs_ = 0;

    // Starts with one paragraph, so text before any \par has a home, and paragraphs_.back() is
    // always valid.
    std::vector<Paragraph> paragraphs_ = std::vector<Paragraph>(1);
};

bool RtfReader::Parse() {
    const qsizetype n = data_.size();
    while (pos_ < n) {
        const char c = data_[pos_];
        if (c == '{') {
            ++pos_;
            // Flushed before the push so the bytes so far are decoded with the outer group's font.
            Flush();
            skip_ = 0;
            if (groups_.size() >= size_t(kRtfMaxDepth)) return false;
            // The new group inherits everything from its parent, including the destination, so a
            // group nested in a skipped one is skipped as well.
            groups_.push_back(groups_.empty() ? Group{} : groups_.back());
            // \* applies only to the word that follows it in the same group.
            Top().starred = false;
        } else if (c == '}') {
            ++pos_;
            Flush();
            skip_ = 0;
            CloseGroup();
            // Anything after the outermost closing brace is ignored.
            if (groups_.empty()) return true; // the document ends with its outermost group
        } else if (c == '\\') {
            ++pos_;
            ReadControl();
        } else {
            ++pos_;
            // Line breaks in RTF source are not text.
            if (c == '\r' || c == '\n') continue;
            // In character mode a byte with the high bit set starts a UTF-8 sequence, which is
            // read as whole characters.
            if (characters_ && (static_cast<unsigned char>(c) & 0x80)) {
                TextCharacter();
                continue;
            }
            if (skip_ > 0) {
                --skip_;
                continue;
            }
            TextByte(c);
        }
    }
    return false; // the bytes end inside a group
}

void RtfReader::TextByte(char c) {
    const Dest d = Top().dest;
    // ';' ends the font name; marking the font as named keeps later text of the entry out of its
    // name.
    if (d == Dest::FontTable && c == ';') {
        Flush();
        if (fontDef_ >= 0) fonts_[fontDef_].named = true;
        return;
    }
    // Only ';' matters in the colour table, since the components arrive as control words. Example:
    // "\red255\green0\blue0;" adds QColor(255, 0, 0), and a bare leading ";" adds nullopt, the
    // automatic colour at index 0.
    if (d == Dest::ColorTable) {
        if (c == ';') {
            colors_.push_back(colorGiven_ ? std::optional<QColor>(QColor(red_, green_, blue_)) : std::nullopt);
            red_ = green_ = blue_ = 0;
            colorGiven_ = false;
        }
        return;
    }
    if (!TakesText(d)) return;
    // A tab is added right away, after the bytes before it, rather than going through the code
    // page.
    if (c == '\t') {
        Flush();
        AddChar(u'\t');
        return;
    }
    // Other control bytes are dropped.
    if (static_cast<unsigned char>(c) < 0x20) return;
    // Kept undecoded, so bytes of a multi-byte code page can form whole characters.
    pending_ += c;
}

void RtfReader::TextCharacter() {
    // the UTF-8 sequence that began one byte back
    const qsizetype start = pos_ - 1;
    while (pos_ < data_.size() && (static_cast<unsigned char>(data_[pos_]) & 0xC0) == 0x80) ++pos_;
    // The whole UTF-8 sequence counts as a single fallback character.
    if (skip_ > 0) {
        --skip_;
        return;
    }
    if (!TakesText(Top().dest)) return;
    // Byte text gathered before this character is decoded first, so the order of the text is kept.
    Flush();
    AddText(QString::fromUtf8(data_.constData() + start, pos_ - start));
}

void RtfReader::ReadControl() {
    const qsizetype n = data_.size();
    // The open group makes Parse return false.
    if (pos_ >= n) return; // a backslash at the very end; the open group fails the parse
    const char c = data_[pos_];
    // A non-letter after the backslash is a control symbol; only \'hh takes an argument.
    if (!std::isalpha(static_cast<unsigned char>(c))) {
        ++pos_;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < n && std::isxdigit(static_cast<unsigned char>(data_[pos_]))) {
                const char h = data_[pos_];
                // Example: "e9" gives 14 * 16 + 9 = 233; (h | 0x20) folds upper-case hex digits to
                // lower case.
                value = value * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                ++digits;
                ++pos_;
            }
            if (skip_ > 0) {
                --skip_;
                return;
            }
            // The byte goes to pending_ like a literal byte, so consecutive \'hh escapes of a
            // double-byte code page decode together; fewer than two hex digits are dropped.
            if (digits == 2 && TakesText(Top().dest)) pending_ += static_cast<char>(value);
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        Flush();
        ControlSymbol(c);
        return;
    }

    // A control word is the run of ASCII letters after the backslash.
    const qsizetype start = pos_;
    while (pos_ < n && std::isalpha(static_cast<unsigned char>(data_[pos_]))) ++pos_;
    const std::string_view word(data_.constData() + start, size_t(pos_ - start));
    bool negative = false;
    // '-' is taken as a sign only when a digit follows it.
    if (pos_ + 1 < n && data_[pos_] == '-' && std::isdigit(static_cast<unsigned char>(data_[pos_ + 1]))) {
        negative = true;
        ++pos_;
    }
    bool hasParam = false;
    long long value = 0;
    while (pos_ < n && std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
        hasParam = true;
        // Capping at 2^40 keeps the accumulation from overflowing long long however many digits
        // follow; "\fs99999999999" ends up as INT_MAX after the clamp below.
        value = std::min<long long>(value * 10 + (data_[pos_] - '0'), 1LL << 40);
        ++pos_;
    }
    if (negative) value = -value;
    const int param = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
    // A single space after the word is its delimiter and is not text.
    if (pos_ < n && data_[pos_] == ' ') ++pos_;

    // Handled before the skip_ check, so raw binary bytes are never read as text, fallback or
    // otherwise.
    if (word == "bin") {
        // Binary data: the parameter counts raw bytes that are never text.
        const qsizetype count = hasParam && param > 0 ? param : 0;
        // A count larger than the remaining bytes stops the parse at the end, where the open group
        // makes it fail.
        pos_ += std::min(count, n - pos_);
        return;
    }
    // A control word also counts as one fallback character.
    if (skip_ > 0) {
        --skip_;
        return;
    }
    Flush();
    ControlWord(word, hasParam, param);
}

void RtfReader::ControlSymbol(char c) {
    Group& g = Top();
    // \* marks only the next control word of this group as ignorable.
    if (c == '*') {
        g.starred = true;
        return;
    }
    g.starred = false;
    switch (c) {
    case '\\':
    case '{':
    // Escaped braces and backslashes go through TextByte as literal bytes, so they follow the
    // destination's rules like other text.
    case '}': TextByte(c); break;
    case '~': AddChar(0x00A0); break;
    case '-': AddChar(0x00AD); break;
    case '_': AddChar(0x2011); break;
    case '\t': AddChar(u'\t'); break;
    // A backslash followed by CR or LF ends a paragraph, but only in body text.
    case '\r':
    case '\n':
        if (g.dest == Dest::Text) EndParagraph();
        break;
    default: break; // \| \: and the like mean nothing for plain text
    }
}

void RtfReader::ControlWord(std::string_view word, bool hasParam, int param) {
    Group& g = Top();
    // The star is used up by this word whether or not the word is a destination.
    const bool starred = std::exchange(g.starred, false);
    // Inside a skipped group every word is ignored, including \par and new destinations.
    if (g.dest == Dest::Skip) return;
    const auto& keywords = Keywords();
    const auto it = keywords.find(word);
    if (it == keywords.end()) {
        // An unknown word without \* is ignored, and the text of its group is still read.
        if (starred) g.dest = Dest::Skip; // an ignorable destination we do not know
        return;
    }
    const Kw kw = it->second;
    if (starred && !ReadWhenStarred(kw)) {
        g.dest = Dest::Skip;
        return;
    }
    if (g.dest == Dest::Upr) {
        if (kw == Kw::Ud) g.dest = Dest::Text;
        return;
    }

    switch (kw) {
    case Kw::Uc: g.uc = hasParam ? std::clamp(param, 0, 16) : 1; return;
    case Kw::U:
        if (hasParam) {
            const int v = param < 0 ? param + 65536 : param;
            if (v >= 0 && v <= 0xFFFF) AddChar(char16_t(v));
            // The fallback count is set even when the value is out of range and nothing was added.
            skip_ = g.uc;
        }
        return;
    case Kw::Ansi: defaultCp_ = kCp1252; return;
    case Kw::Mac: defaultCp_ = 10000; return;
    case Kw::Pc: defaultCp_ = 437; return;
    case Kw::Pca: defaultCp_ = 850; return;
    case Kw::AnsiCpg:
        // \ansicpg0 or a negative value keeps the current default.
        if (param > 0) defaultCp_ = param;
        return;
    case Kw::Deff: deff_ = param; return;

    case Kw::SkipDest: g.dest = Dest::Skip; return;
    case Kw::Upr: g.dest = Dest::Upr; return;
    case Kw::Ud: return; // outside \upr it changes nothing
    case Kw::FontTbl:
        g.dest = Dest::FontTable;
        // No font entry is current until the table's first \f.
        fontDef_ = -1;
        return;
    case Kw::ColorTbl:
        g.dest = Dest::ColorTable;
        // A second colour table replaces the first instead of extending it.
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorGiven_ = false;
        return;
    case Kw::PnText:
    case Kw::ListText:
        // A marker outside body text is skipped; inside it, marker is set to an empty string
        // first, so even an empty marker group is recorded.
        if (g.dest == Dest::Text) {
            g.dest = Dest::ListMarker;
            paragraphs_.back().marker = QString();
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case Kw::Pn:
        // The \pn group starts from clean list properties; CloseGroup copies what it collects into
        // the enclosing group.
        if (TakesFormatting(g.dest)) {
            g.dest = Dest::Pn;
            g.para.pnStyle = 0;
            g.para.pnLevel = -1;
            g.para.pnBefore.reset();
            g.para.pnAfter.reset();
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case Kw::PnTxtB:
    case Kw::PnTxtA:
        // \pntxtb and \pntxta are read only directly in a \pn group; their string starts empty and
        // AddText appends to it.
        if (g.dest == Dest::Pn) {
            g.dest = kw == Kw::PnTxtB ? Dest::PnBefore : Dest::PnAfter;
            (kw == Kw::PnTxtB ? g.para.pnBefore : g.para.pnAfter) = QString();
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case Kw::ListTable: g.dest = Dest::ListTable; return;
    case Kw::ListOverrideTable: g.dest = Dest::OverrideTable; return;
    // \list, \listlevel and \listoverride count only inside their tables; elsewhere they leave the
    // destination unchanged.
    case Kw::List:
        if (g.dest == Dest::ListTable) {
            g.dest = Dest::List;
            listLevels_.clear();
            listId_ = 0;
        }
        return;
    case Kw::ListLevel:
        if (g.dest == Dest::List) {
            g.dest = Dest::ListLevel;
            listLevels_.push_back(0);
        }
        return;
    case Kw::ListOverride:
        if (g.dest == Dest::OverrideTable) {
            g.dest = Dest::Override;
            overrideList_ = overrideLs_ = 0;
        }
        return;
    default: break;
    }

    switch (g.dest) {
    case Dest::FontTable:
        if (kw == Kw::F) {
            fontDef_ = param;
            // Redefining the same \fN replaces the earlier entry.
            fonts_[fontDef_] = FontDef{};
        } else if (fontDef_ >= 0 && kw == Kw::FCharset) {
            fonts_[fontDef_].charset = param;
        } else if (fontDef_ >= 0 && kw == Kw::Cpg) {
            fonts_[fontDef_].codePage = param;
        }
        return;
    case Dest::ColorTable:
        if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
            (kw == Kw::Red ? red_ : kw == Kw::Green ? green_ : blue_) = std::clamp(param, 0, 255);
            colorGiven_ = true;
        }
        return;
    case Dest::List:
        if (kw == Kw::ListId) listId_ = param;
        return;
    case Dest::ListLevel:
        // \levelnfc sets the number format of the most recent \listlevel.
        if (kw == Kw::LevelNfc && !listLevels_.empty()) listLevels_.back() = param;
        return;
    case Dest::Override:
        if (kw == Kw::ListId) overrideList_ = param;
        // An override maps its \ls to a \listid; CloseGroup records the pair when the outermost
        // \listoverride group ends.
        if (kw == Kw::Ls) overrideLs_ = param;
        return;
    default: break;
    }
    // Only words not consumed by a table destination reach the character and paragraph handling.
    if (TakesFormatting(g.dest)) FormattingWord(kw, hasParam, param);
}

// Character, paragraph and list properties, and the words that stand for a
// character; other words mean nothing here.
void RtfReader::FormattingWord(Kw kw, bool hasParam, int param) {
    // Changes apply to the current group only and are undone when it closes.
    Group& g = Top();
    CharProps& c = g.chr;
    ParaProps& p = g.para;
    // A toggle with no parameter or a non-zero one switches on: \b and \b1 turn bold on, \b0 turns
    // it off.
    const bool on = !hasParam || param != 0;
    switch (kw) {
    // Also resets the font to -1, so text falls back to \deff.
    case Kw::Plain: c = CharProps{}; break;
    case Kw::B: c.bold = on; break;
    case Kw::I: c.italic = on; break;
    case Kw::Ul: c.underline = on; break;
    case Kw::UlNone: c.underline = false; break;
    case Kw::Strike: c.strike = on; break;
    case Kw::Hidden: c.hidden = on; break;
    case Kw::Super: c.vertical = 1; break;
    case Kw::Sub: c.vertical = -1; break;
    case Kw::NoSuperSub: c.vertical = 0; break;
    case Kw::F:
        if (hasParam) c.font = param;
        break;
    case Kw::PnF:
        // \pnfN sets the font of a \pn group only.
        if (g.dest == Dest::Pn && hasParam) c.font = param;
        break;
    case Kw::Fs:
        // Zero or negative sizes are ignored; the cap matches the writer's upper limit of 3276
        // half-points.
        if (param > 0) c.halfPoints = std::min(param, 3276);
        break;
    case Kw::Cf: c.fg = param; break;
    case Kw::Cb: c.bg = param; break;
    // \highlight0 means no highlight, while \cb0 keeps index 0 and so uses the first colour-table
    // entry.
    case Kw::Highlight: c.bg = param > 0 ? param : -1; break;

    // Resets list properties too, so a paragraph stays in a list only if it restates them after
    // \pard.
    case Kw::Pard: p = ParaProps{}; break;
    case Kw::Ql: p.align = 0; break;
    case Kw::Qc: p.align = 1; break;
    case Kw::Qr: p.align = 2; break;
    case Kw::Qj: p.align = 3; break;
    case Kw::Li: p.li = param; break;
    case Kw::Ri: p.ri = param; break;
    case Kw::Fi: p.fi = param; break;
    case Kw::Sb: p.sb = param; break;
    case Kw::Sa: p.sa = param; break;
    case Kw::Sl: p.sl = param; break;
    case Kw::SlMult: p.slMult = on; break;
    case Kw::PageBb: p.pageBreakBefore = on; break;
    case Kw::Ls: p.ls = param; break;
    // Keeps the level within the nine list levels Build indents for.
    case Kw::Ilvl: p.ilvl = std::clamp(param, 0, 8); break;
    case Kw::PnLvlBlt: p.pnStyle = QTextListFormat::ListDisc; break;
    case Kw::PnLvlBody:
        // Keeps a letter or roman style chosen earlier and makes anything else decimal.
        if (!IsNumbered(p.pnStyle)) p.pnStyle = QTextListFormat::ListDecimal;
        break;
    case Kw::PnLvl:
        // \pnlvl1 to \pnlvl9 become levels 0 to 8; out-of-range values are clamped first.
        p.pnLevel = std::clamp(param, 1, 9) - 1;
        if (!IsNumbered(p.pnStyle)) p.pnStyle = QTextListFormat::ListDecimal;
        break;
    case Kw::PnLvlCont: p.pnStyle = 0; break;
    case Kw::PnDec: p.pnStyle = QTextListFormat::ListDecimal; break;
    case Kw::PnLcLtr: p.pnStyle = QTextListFormat::ListLowerAlpha; break;
    case Kw::PnUcLtr: p.pnStyle = QTextListFormat::ListUpperAlpha; break;
    case Kw::PnLcRm: p.pnStyle = QTextListFormat::ListLowerRoman; break;
    case Kw::PnUcRm: p.pnStyle = QTextListFormat::ListUpperRoman; break;

    case Kw::Par:
        // \par inside a marker or \pn string does not split the paragraph.
        if (g.dest == Dest::Text) EndParagraph();
        break;
    case Kw::Line: AddChar(QChar::LineSeparator); break;
    case Kw::Tab:
    // Table cells are flattened into tab-separated text, and \row ends the paragraph like \par.
    case Kw::Cell: AddChar(u'\t'); break;
    case Kw::EmDash: AddChar(0x2014); break;
    case Kw::EnDash: AddChar(0x2013); break;
    case Kw::LQuote: AddChar(0x2018); break;
    case Kw::RQuote: AddChar(0x2019); break;
    case Kw::LDblQuote: AddChar(0x201C); break;
    case Kw::RDblQuote: AddChar(0x201D); break;
    case Kw::Bullet: AddChar(0x2022); break;
    case Kw::EmSpace: AddChar(0x2003); break;
    case Kw::EnSpace: AddChar(0x2002); break;
    case Kw::QmSpace: AddChar(0x2005); break;
    default: break;
    }
}

void RtfReader::CloseGroup() {
    // Moved out before the pop so its properties can be copied to the group that encloses it.
    const Group closing = std::move(groups_.back());
    groups_.pop_back();
    switch (closing.dest) {
    case Dest::FontTable:
        // The last font entry can end at its closing brace without a ';'.
        if (fontDef_ >= 0) fonts_[fontDef_].named = true;
        break;
    case Dest::Pn:
    case Dest::PnBefore:
    case Dest::PnAfter:
        // A \pn group sets the list properties of the paragraph around it.
        if (!groups_.empty()) {
            ParaProps& outer = groups_.back().para;
            outer.pnStyle = closing.para.pnStyle;
            outer.pnLevel = closing.para.pnLevel;
            outer.pnBefore = closing.para.pnBefore;
            outer.pnAfter = closing.para.pnAfter;
        }
        break;
    case Dest::List:
        // Nested groups inside \list inherit its destination, so only the outermost \list group,
        // whose parent is not List, stores the collected levels.
        if (groups_.empty() || groups_.back().dest != Dest::List) listDefs_[listId_] = listLevels_;
        break;
    case Dest::Override:
        // The same rule applies to nested groups inside \listoverride.
        if (groups_.empty() || groups_.back().dest != Dest::Override) overrides_[overrideLs_] = overrideList_;
        break;
    default: break;
    }
    // Closing the outermost group gives the final paragraph the outermost group's properties,
    // since no \par recorded them.
    if (groups_.empty()) {
        // The last paragraph needs no \par; an empty one after a final \par is
        // the document's closing paragraph mark, not a paragraph of its own.
        Paragraph& last = paragraphs_.back();
        if (last.runs.empty() && !last.marker && paragraphs_.size() > 1)
            paragraphs_.pop_back();
        else
            last.props = closing.para;
    }
}

// The paragraph takes the properties of the group in effect at \par; a new empty paragraph then
// receives the following text.
void RtfReader::EndParagraph() {
    paragraphs_.back().props = Top().para;
    paragraphs_.emplace_back();
}

// Precedence: the font's \cpg, then its \fcharset, then the document default; a font with
// \fcharset204 and no \cpg decodes as 1251, and font -1 means the \deff font.
int RtfReader::CodePageOf(int font) const {
    const auto it = fonts_.find(font >= 0 ? font : deff_);
    if (it == fonts_.end()) return defaultCp_;
    if (it->second.codePage > 0) return it->second.codePage;
    const int cp = CharsetCodePage(it->second.charset);
    return cp != 0 ? cp : defaultCp_;
}

void RtfReader::Flush() {
    if (pending_.isEmpty()) return;
    // In the font table the name is decoded with the code page of the font being defined, whose
    // charset has just been given.
    const int cp = CodePageOf(Top().dest == Dest::FontTable ? fontDef_ : Top().chr.font);
    const QString text = DecodeCodePage(pending_, cp);
    pending_.clear();
    AddText(text);
}

// A \pard inside the group may have dropped the string since it began.
void Append(std::optional<QString>& to, const QString& text) {
    // When the string already exists the text is appended to it; otherwise it starts with this
    // text.
    if (to)
        *to += text;
    else
        to = text;
}

// Filters characters, then sends the text to the current destination: the body, a font name, a
// list marker or a \pn string.
void RtfReader::AddText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Control characters, paragraph separators and Qt's frame markers
        // would break the block structure; object placeholders have no object.
        if ((u < 0x20 && u != u'\t') || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC) continue;
        clean += ch;
    }
    if (clean.isEmpty()) return;
    Group& g = Top();
    switch (g.dest) {
    case Dest::Text: {
        // Hidden text is dropped before it reaches a run, so it is also absent when the document
        // is written back.
        if (g.chr.hidden) return; // hidden text is not shown, so it is not loaded
        auto& runs = paragraphs_.back().runs;
        // Text with the same character properties as the last run extends that run instead of
        // starting a new one.
        if (!runs.empty() && runs.back().chr == g.chr)
            runs.back().text += clean;
        else
            runs.push_back(Run{clean, g.chr});
        break;
    }
    case Dest::FontTable:
        // Only text before the entry's ';' becomes the font name, and tabs are removed from it.
        if (fontDef_ >= 0 && !fonts_[fontDef_].named) fonts_[fontDef_].name += QString(clean).remove(u'\t');
        break;
    // Marker and \pn strings may have been reset inside the group, so they are appended with
    // Append rather than written directly.
    case Dest::ListMarker: Append(paragraphs_.back().marker, clean); break;
    case Dest::PnBefore: Append(g.para.pnBefore, clean); break;
    case Dest::PnAfter: Append(g.para.pnAfter, clean); break;
    default: break;
    }
}

std::optional<QColor> RtfReader::Color(int index) const {
    // Out-of-range indices, including -1, mean the automatic colour, and so does an entry stored
    // as nullopt.
    if (index < 0 || size_t(index) >= colors_.size()) return std::nullopt;
    return colors_[size_t(index)];
}

QTextCharFormat RtfReader::CharFormat(const CharProps& c) const {
    QTextCharFormat f;
    if (c.bold) f.setFontWeight(QFont::Bold);
    if (c.italic) f.setFontItalic(true);
    if (c.underline) f.setFontUnderline(true);
    if (c.strike) f.setFontStrikeOut(true);
    if (c.vertical != 0)
        f.setVerticalAlignment(c.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    // Font -1 uses the \deff font; a missing or blank name leaves the family unset.
    const auto font = fonts_.find(c.font >= 0 ? c.font : deff_);
    if (font != fonts_.end()) {
        const QString name = font->second.name.trimmed();
        if (!name.isEmpty()) f.setFontFamilies({name});
    }
    // RTF sizes are in half-points: \fs24 gives 12 points.
    if (c.halfPoints > 0) f.setFontPointSize(c.halfPoints / 2.0);
    if (const auto fg = Color(c.fg)) f.setForeground(*fg);
    if (const auto bg = Color(c.bg)) f.setBackground(*bg);
    return f;
}

// Precedence: \pn properties, then \ls with the list tables, then the written-out marker. The
// result is nullopt when the style comes out as 0.
std::optional<ListInfo> RtfReader::ListOf(const Paragraph& para) const {
    const ParaProps& p = para.props;
    ListInfo info;
    if (p.pnStyle != 0) {
        info.style = p.pnStyle;
        // \pnlvlN wins over \ilvl when both are given.
        info.level = p.pnLevel >= 0 ? p.pnLevel : p.ilvl;
        // Bullets take their shape from the \pntxtb text; prefix and suffix are kept only for
        // numbered lists.
        if (!IsNumbered(info.style)) {
            if (p.pnBefore) info.style = BulletStyleOf(*p.pnBefore);
        } else {
            info.prefix = p.pnBefore;
            info.suffix = p.pnAfter;
        }
    } else if (p.ls > 0) {
        info.level = p.ilvl;
        const auto over = overrides_.find(p.ls);
        const auto def = over == overrides_.end() ? listDefs_.end() : listDefs_.find(over->second);
        // Example: \ls1 with an override pointing to \listid 5 and \ilvl1 uses the second level
        // format of list 5; a missing override, list or level falls back to the marker text or a
        // disc.
        if (def != listDefs_.end() && size_t(info.level) < def->second.size())
            info.style = ListStyleOfNfc(def->second[size_t(info.level)]);
        else
            info.style = para.marker ? StyleOfMarker(*para.marker) : int(QTextListFormat::ListDisc);
    } else if (para.marker) {
        info.style = StyleOfMarker(*para.marker);
        info.level = p.ilvl;
    }
    if (info.style == 0) return std::nullopt;
    return info;
}

void RtfReader::Build(QTextDocument& doc) const {
    // The document is rebuilt from scratch, so earlier content and formats are discarded.
    doc.clear();
    QTextCursor cursor(&doc);
    // Entry i holds the list at level i and the ListInfo that created it.
    std::vector<std::pair<ListInfo, QTextList*>> open; // lists continued, by level
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        const Paragraph& para = paragraphs_[i];
        const ParaProps& p = para.props;
        const std::optional<ListInfo> list = ListOf(para);

        QTextBlockFormat block;
        switch (p.align) {
        case 1: block.setAlignment(Qt::AlignHCenter); break;
        case 2: block.setAlignment(Qt::AlignRight); break;
        case 3: block.setAlignment(Qt::AlignJustify); break;
        default: break;
        }
        // In a list the list itself indents the paragraph.
        if (!list && p.li != 0) block.setLeftMargin(p.li / kTwipsPerPixel);
        if (!list && p.fi != 0) block.setTextIndent(p.fi / kTwipsPerPixel);
        if (p.ri != 0) block.setRightMargin(p.ri / kTwipsPerPixel);
        if (p.sb != 0) block.setTopMargin(p.sb / kTwipsPerPixel);
        if (p.sa != 0) block.setBottomMargin(p.sa / kTwipsPerPixel);
        if (p.sl != 0) {
            if (p.slMult)
                block.setLineHeight(std::abs(p.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
            else if (p.sl > 0)
                block.setLineHeight(p.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
            else
                block.setLineHeight(-p.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
        }
        if (p.pageBreakBefore) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // A cleared document still has one empty block, which the first paragraph reuses instead
        // of adding another.
        if (i == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, QTextCharFormat());
        for (const Run& run : para.runs) cursor.insertText(run.text, CharFormat(run.chr));

        if (!list) {
            // Any paragraph outside a list closes all open lists, so numbering after it starts
            // again.
            open.clear();
            continue;
        }
        const size_t level = size_t(list->level);
        // A paragraph continues the list at its level only when the list's style, level, prefix
        // and suffix are all identical.
        if (level < open.size() && open[level].second && open[level].first == *list) {
            open[level].second->add(cursor.block());
        } else {
            QTextListFormat format;
            format.setStyle(QTextListFormat::Style(list->style));
            // Qt list indents start at 1, so level 0 becomes indent 1.
            format.setIndent(list->level + 1);
            if (list->prefix) format.setNumberPrefix(*list->prefix);
            if (list->suffix) format.setNumberSuffix(*list->suffix);
            if (open.size() <= level) open.resize(level + 1);
            open[level] = {*list, cursor.createList(format)};
        }
        // Dropping deeper entries means that after a return to a shallower level a deeper list is
        // started anew.
        open.resize(level + 1);
    }
}

// ---------------------------------------------------------------------------
// Writer

class RtfWriter {
public:
    // Only a reference to the document is kept, so it must outlive the writer.
    explicit RtfWriter(const QTextDocument& doc) : doc_(doc) {}
    QByteArray Write();

private:
    // Starts all zero: font 0 matches \deff0, so a first run in font 0 writes no \f, while \fs is
    // always written for the first run.
    struct RunState {
        bool bold = false, italic = false, underline = false, strike = false;
        int vertical = 0;
        int font = 0;
        int halfPoints = 0;
        int fg = 0, bg = 0; // colour table indices; 0 automatic / none
    };

    QString FamilyOf(const QTextCharFormat& f) const;
    int HalfPointsOf(const QTextCharFormat& f) const;
    static std::optional<QRgb> Foreground(const QTextCharFormat& f);
    static std::optional<QRgb> Background(const QTextCharFormat& f);
    int FontIndex(const QString& family);
    int ColorIndex(std::optional<QRgb> rgb);
    void Word(const char* word);
    void Word(const char* word, int param);
    void Text(QStringView text);
    void Paragraph(const QTextBlock& block);
    void ListMarker(const QTextBlock& block, const QTextList& list);
    void Run(const QTextCharFormat& format, const QString& text);

    const QTextDocument& doc_;
    QByteArray out_;
    // Set after each control word so that text which follows is separated from it by a space.
    bool delimit_ = false; // a control word was written last and text follows
    // A family's position in this list is its \fN index.
    QStringList fonts_;
    // Colour i is written as table index i + 1, because index 0 is the empty automatic entry.
    std::vector<QRgb> colors_;
    RunState state_;
};

// Tries the format's first family, then its FontFamily property, then the document's default font.
QString RtfWriter::FamilyOf(const QTextCharFormat& f) const {
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    const QString family = f.stringProperty(QTextFormat::FontFamily);
    return family.isEmpty() ? doc_.defaultFont().family() : family;
}

// Falls back from the point size to the pixel size, the document font and finally 12 points; 16
// pixels give 12 points, written as 24.
int RtfWriter::HalfPointsOf(const QTextCharFormat& f) const {
    // Pixels count at 96 an inch, 0.75 points each.
    qreal points = f.fontPointSize();
    if (points <= 0 && f.hasProperty(QTextFormat::FontPixelSize))
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (points <= 0) points = doc_.defaultFont().pointSizeF();
    if (points <= 0 && doc_.defaultFont().pixelSize() > 0) points = doc_.defaultFont().pixelSize() * 0.75;
    if (points <= 0) points = 12;
    // The range keeps \fs positive and within the reader's cap.
    return std::clamp(qRound(points * 2), 1, 3276);
}

std::optional<QRgb> RtfWriter::Foreground(const QTextCharFormat& f) {
    if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush) return std::nullopt;
    // Alpha is masked off, so colours that differ only in transparency share one table entry.
    return f.foreground().color().rgb() & 0xFFFFFFu;
}

std::optional<QRgb> RtfWriter::Background(const QTextCharFormat& f) {
    if (!f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush) return std::nullopt;
    return f.background().color().rgb() & 0xFFFFFFu;
}

// Families are looked up linearly and get indices in the order first seen.
int RtfWriter::FontIndex(const QString& family) {
    const qsizetype i = fonts_.indexOf(family);
    if (i >= 0) return int(i);
    fonts_.append(family);
    return int(fonts_.size() - 1);
}

// Returns 0 for no colour; the first distinct colour gets 1, and repeats reuse their index.
int RtfWriter::ColorIndex(std::optional<QRgb> rgb) {
    if (!rgb) return 0;
    const auto it = std::find(colors_.begin(), colors_.end(), *rgb);
    if (it != colors_.end()) return int(it - colors_.begin()) + 1;
    colors_.push_back(*rgb);
    return int(colors_.size());
}

// Words are written without a space; the space, when needed, is added by Text before the next
// letter.
void RtfWriter::Word(const char* word) {
    out_ += '\\';
    out_ += word;
    delimit_ = true;
}

// delimit_ stays true, so a digit in the text that follows cannot extend the parameter.
void RtfWriter::Word(const char* word, int param) {
    Word(word);
    out_ += QByteArray::number(param);
}

void RtfWriter::Text(QStringView text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            out_ += '\\';
            out_ += char(u);
            delimit_ = false;
            continue;
        // Tabs and line separators become \tab and \line, which the reader turns back into the
        // same characters.
        case u'\t': Word("tab"); continue;
        case QChar::LineSeparator: Word("line"); continue;
        case 0x00A0: out_ += "\\~"; delimit_ = false; continue;
        case 0x00AD: out_ += "\\-"; delimit_ = false; continue;
        case 0x2011: out_ += "\\_"; delimit_ = false; continue;
        case QChar::ParagraphSeparator:
        case QChar::ObjectReplacementCharacter:
        case 0xFDD0:
        case 0xFDD1: continue;
        default: break;
        }
        // Other control characters are dropped.
        if (u < 0x20) continue;
        if (u < 0x80) {
            // Only ASCII text needs the delimiter space, because only ASCII can be misread as part
            // of the preceding word.
            if (delimit_) out_ += ' ';
            out_ += char(u);
            delimit_ = false;
            continue;
        }
        // \uN takes a signed 16-bit value, followed by one cp1252 stand-in
        // for readers without Unicode (\uc1).
        Word("u", u > 0x7FFF ? int(u) - 0x10000 : int(u));
        if (const unsigned char b = Cp1252Byte(u)) {
            out_ += "\\'";
            out_ += QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out_ += '?';
        }
        delimit_ = false;
    }
}

// Writes a \pntext group with the visible marker and a \pn group with the list properties,
// followed by indent words, so that readers of either kind see the list.
void RtfWriter::ListMarker(const QTextBlock& block, const QTextList& list) {
    const QTextListFormat format = list.format();
    const int style = format.style();
    // Qt indents 1 to 9 become RTF levels 0 to 8; values outside that range are clamped.
    const int level = std::clamp(format.indent(), 1, 9) - 1;
    const bool numbered = IsNumbered(style);

    out_ += "{\\pntext";
    delimit_ = true;
    if (numbered)
        Text(list.itemText(block));
    else
        Word("bullet");
    Word("tab");
    out_ += "}{\\*\\pn";
    if (numbered) {
        out_ += "\\pnlvlbody\\pnindent0\\pnstart1";
        switch (style) {
        case QTextListFormat::ListLowerAlpha: out_ += "\\pnlcltr"; break;
        case QTextListFormat::ListUpperAlpha: out_ += "\\pnucltr"; break;
        case QTextListFormat::ListLowerRoman: out_ += "\\pnlcrm"; break;
        case QTextListFormat::ListUpperRoman: out_ += "\\pnucrm"; break;
        default: out_ += "\\pndec"; break;
        }
        if (format.hasProperty(QTextFormat::ListNumberPrefix)) {
            out_ += "{\\pntxtb";
            delimit_ = true;
            Text(format.numberPrefix());
            out_ += '}';
        }
        if (format.hasProperty(QTextFormat::ListNumberSuffix)) {
            out_ += "{\\pntxta";
            delimit_ = true;
            Text(format.numberSuffix());
            out_ += '}';
        }
    } else {
        // The bullet shape is written as the \pntxtb text, which the reader's BulletStyleOf maps
        // back to the same style.
        out_ += "\\pnlvlblt\\pnindent0{\\pntxtb";
        delimit_ = true;
        if (style == QTextListFormat::ListCircle)
            Text(u"o");
        else if (style == QTextListFormat::ListSquare)
            Text(u"\u25AA");
        else
            Word("bullet");
        out_ += '}';
    }
    out_ += '}';
    delimit_ = false;
    // \ilvl is left out at level 0, which is already the reader's default.
    if (level > 0) Word("ilvl", level);
    // Indents for readers that do not indent list paragraphs themselves.
    Word("fi", -360);
    // Example: level 1 gives \fi-360\li1440, a hanging marker inside a 1440-twip indent.
    Word("li", 720 * (level + 1));
}

// Writes only the properties that differ from the previous run; the state carries across
// paragraphs because \pard does not reset character properties.
void RtfWriter::Run(const QTextCharFormat& format, const QString& text) {
    RunState next;
    // Weights from DemiBold upward count as bold.
    next.bold = format.fontWeight() >= QFont::DemiBold;
    next.italic = format.fontItalic();
    next.underline = format.fontUnderline();
    next.strike = format.fontStrikeOut();
    next.vertical = format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                    : format.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1
                                                                                     : 0;
    next.font = FontIndex(FamilyOf(format));
    next.halfPoints = HalfPointsOf(format);
    next.fg = ColorIndex(Foreground(format));
    next.bg = ColorIndex(Background(format));

    RunState& s = state_;
    if (next.font != s.font) Word("f", next.font);
    if (next.halfPoints != s.halfPoints) Word("fs", next.halfPoints);
    if (next.fg != s.fg) Word("cf", next.fg);
    // The background is written as \highlight, which the reader maps back to a background, with 0
    // meaning none.
    if (next.bg != s.bg) Word("highlight", next.bg);
    if (next.bold != s.bold) next.bold ? Word("b") : Word("b", 0);
    if (next.italic != s.italic) next.italic ? Word("i") : Word("i", 0);
    if (next.underline != s.underline) Word(next.underline ? "ul" : "ulnone");
    if (next.strike != s.strike) next.strike ? Word("strike") : Word("strike", 0);
    if (next.vertical != s.vertical) Word(next.vertical > 0 ? "super" : next.vertical < 0 ? "sub" : "nosupersub");
    // The new state must be stored before the text is written, so the next run compares against
    // it.
    s = next;
    Text(text);
}

void RtfWriter::Paragraph(const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    const QTextList* list = block.textList();
    const auto twips = [](qreal pixels) { return qRound(pixels * kTwipsPerPixel); };

    // \pard at the start of each block resets the paragraph properties left by the previous block.
    Word("pard");
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) Word("pagebb");
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    // Justification is checked first, so it wins whenever its flag is set.
    if (align & Qt::AlignJustify)
        Word("qj");
    else if (align & Qt::AlignHCenter)
        Word("qc");
    else if (align & Qt::AlignRight)
        Word("qr");
    // List paragraphs get their left and first-line indents from ListMarker instead.
    if (!list && twips(f.leftMargin()) != 0) Word("li", twips(f.leftMargin()));
    if (twips(f.rightMargin()) != 0) Word("ri", twips(f.rightMargin()));
    if (!list && twips(f.textIndent()) != 0) Word("fi", twips(f.textIndent()));
    if (twips(f.topMargin()) != 0) Word("sb", twips(f.topMargin()));
    if (twips(f.bottomMargin()) != 0) Word("sa", twips(f.bottomMargin()));
    const qreal height = f.lineHeight();
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Percentages become 240ths of a line: 150 percent gives \sl360\slmult1; 100 percent,
        // which is single spacing, is left out.
        if (height > 0 && qRound(height * 2.4) != 240) {
            Word("sl", qRound(height * 2.4));
            Word("slmult", 1);
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        if (twips(height) > 0) {
            Word("sl", twips(height));
            Word("slmult", 0);
        }
        break;
    case QTextBlockFormat::FixedHeight:
        if (twips(height) > 0) {
            // Exact heights are written negative, the form that the reader's Build turns back into
            // a fixed height.
            Word("sl", -twips(height));
            Word("slmult", 0);
        }
        break;
    default: break;
    }
    if (list) ListMarker(block, *list);

    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Each fragment is written as a run with its own format.
        if (fragment.isValid()) Run(fragment.charFormat(), fragment.text());
    }
    Word("par");
    // The line break only makes the output readable; RTF readers, this one included, ignore it.
    out_ += "\r\n";
    delimit_ = false;
}

QByteArray RtfWriter::Write() {
    // The body first: it decides which fonts and colours the tables hold.
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) Paragraph(block);
    // The body is set aside and then appended after the header, which can only list fonts and
    // colours once the body has been written.
    const QByteArray body = std::exchange(out_, QByteArray());

    // Declares cp1252 and font 0 as defaults, which is what the \'hh fallbacks and RunState's
    // starting font assume.
    out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0";
    if (!fonts_.isEmpty()) {
        out_ += "{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            // Each font is written with \fnil\fcharset0, so its name is read back as cp1252 text.
            out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0";
            delimit_ = true;
            // ';' would end the name early in a reader, so it is removed from family names, along
            // with tabs.
            Text(QString(fonts_[i]).remove(u';').remove(u'\t'));
            out_ += ";}";
        }
        out_ += '}';
    }
    if (!colors_.empty()) {
        // The leading ';' is the empty automatic entry 0, which puts the collected colours at
        // indices 1 and up.
        out_ += "\r\n{\\colortbl ;";
        for (const QRgb c : colors_)
            out_ += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                    QByteArray::number(qBlue(c)) + ';';
        out_ += '}';
    }
    out_ += "\r\n\\uc1\r\n";
    out_ += body;
    out_ += "}\r\n";
    return out_;
}

} // namespace

// The prefix check means the first byte opens a group, which Parse requires; the document is
// changed only after a successful parse.
bool RtfToDocument(const QByteArray& rtf, QTextDocument& doc) {
    if (!rtf.startsWith("{\\rtf")) return false;
    RtfReader reader(rtf);
    if (!reader.Parse()) return false;
    reader.Build(doc);
    return true;
}

// The UTF-8 copy lives in this function for as long as the reader that refers to it; characters
// outside ASCII are taken as written.
bool RtfTextToDocument(const QString& rtf, QTextDocument& doc) {
    if (!rtf.startsWith(QLatin1String("{\\rtf"))) return false;
    const QByteArray utf8 = rtf.toUtf8();
    RtfReader reader(utf8, true);
    if (!reader.Parse()) return false;
    reader.Build(doc);
    return true;
}

QByteArray DocumentToRtf(const QTextDocument& doc) { return RtfWriter(doc).Write(); }

namespace {
// Line breaks CR LF, CR or LF.
void setPlainText(QTextDocument& doc, QString text) {
    // CR LF must be replaced first, or each one would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    doc.setPlainText(text);
}
} // namespace

// RTF is recognised by its prefix; other bytes load as plain text, UTF-8 when they start with a
// byte-order mark and decode cleanly, cp1252 otherwise.
bool LoadRichTextBytes(const QByteArray& bytes, QTextDocument& doc, bool* wasRtf) {
    const bool rtf = bytes.startsWith("{\\rtf");
    if (wasRtf) *wasRtf = rtf;
    if (rtf) return RtfToDocument(bytes, doc);

    QString text;
    bool decoded = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(QByteArrayView(bytes).sliced(3));
        // On a decoding error the whole input, byte-order mark included, is decoded as cp1252
        // instead.
        decoded = !utf8.hasError();
    }
    if (!decoded) text = DecodeCp1252(bytes);
    setPlainText(doc, text);
    // Plain text always loads, so only RTF input can make this return false.
    return true;
}

// Same as LoadRichTextBytes for text that is already characters: RTF goes to RtfTextToDocument,
// anything else is set as plain text.
bool LoadRichText(const QString& text, QTextDocument& doc, bool* wasRtf) {
    const bool rtf = text.startsWith(QLatin1String("{\\rtf"));
    if (wasRtf) *wasRtf = rtf;
    if (rtf) return RtfTextToDocument(text, doc);
    setPlainText(doc, text);
    return true;
}

// Same as LoadRichTextBytes except that non-RTF bytes are decoded by DecodeTextFile.
bool LoadRichTextFile(const QByteArray& bytes, QTextDocument& doc, bool* wasRtf) {
    const bool rtf = bytes.startsWith("{\\rtf");
    if (wasRtf) *wasRtf = rtf;
    if (rtf) return RtfToDocument(bytes, doc);
    setPlainText(doc, DecodeTextFile(bytes));
    return true;
}
