/*
 * Checks that the HTML writer escapes attribute values and text, and that colours and fonts become
 * CSS declarations.
 */
#include "web/html_writer.h"

#include <gtest/gtest.h>

TEST(HtmlWriterTest, EscapesTextAndAttributes) {
    THtmlWriter w;
    // The chained calls open the tag, add an attribute, close the start tag, add text and end the
    // element.
    w.Open("a").Attr("title", QStringLiteral("\"><script>'")).Close().Text(QStringLiteral("a<b>&c")).End("a");
    EXPECT_EQ(w.Html(), QStringLiteral("<a title=\"&quot;&gt;&lt;script&gt;&#39;\">a&lt;b&gt;&amp;c</a>"));
}

TEST(HtmlWriterTest, FontAndColourBecomeCss) {
    EXPECT_EQ(CssColor(0x0000FF), QStringLiteral("#ff0000"));  // red is the low byte
    // The quote and semicolon are dropped from the family name; size, colour, bold and underline
    // follow in that order.
    const QString css = CssFont(TFont{QStringLiteral("Ari\"al;x"), 0x00FF00, 12, 0, fsBold | fsUnderline});
    EXPECT_EQ(css, QStringLiteral("font-family:\"Arialx\";font-size:12pt;color:#00ff00;font-weight:bold;"
                                  "text-decoration: underline;"));
}
