/*
 * Checks that RTF is read into a QTextDocument with its text and formats, and that the writer's
 * output reads back the same. A sample file goes through one shared set of expectations twice,
 * straight from disk and again after a write and a read. Small inline strings cover escapes,
 * skipped groups and refusal, and a document built by hand covers formats such as tabs and
 * superscript. The helpers at the top find a fragment, paragraph or table by its content.
 */
#include <QtCore/QFile>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>
#include <gtest/gtest.h>

#include "platform/rtf/rtf.h"

using namespace platform::rtf;

namespace {

QByteArray fixture(const char* name)
{
    // A file that cannot be opened is reported but does not stop the test; the caller then gets
    // empty bytes.
    QFile f(QStringLiteral(LUMARO_SOURCE_DIR "/tests/platform/rtf/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The character format of the fragment holding `text`.
std::optional<QTextCharFormat> formatOf(const QTextDocument& doc, const QString& text)
{
    // The text has to lie within one fragment: a phrase that runs across a change of format is not
    // found. The first match in document order wins.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    return std::nullopt;
}

QTextBlock blockWith(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text)) return b;
    // An invalid block stands for "not found", so callers can test isValid().
    return {};
}

QTextTable* firstTable(const QTextDocument& doc)
{
    // Looks only at the direct children of the root frame; a table nested in another one is not
    // found.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) return t;
    return nullptr;
}

QString cellText(QTextTable* t, int r, int c)
{
    // Selects from the first to the last position of the cell. Were there several paragraphs,
    // selectedText() would part them with U+2029 and not with a newline.
    QTextCursor a = t->cellAt(r, c).firstCursorPosition();
    a.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return a.selectedText();
}

// What a document written by LibreOffice Writer must read as; checked on
// the file itself and again after our writer and reader went over it.
void expectSampleContent(const QTextDocument& doc)
{
    // A failed ASSERT leaves only this function, so the calling test still goes on with its own
    // checks.
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains("Árvíztűrő tükörfúrógép")) << text.toStdString();
    EXPECT_TRUE(text.contains("Normál szöveg, dőlt és aláhúzott, piros szó."));
    EXPECT_TRUE(text.contains("Behúzott bekezdés: őŐűŰ"));
    EXPECT_TRUE(text.contains("Jobbra zárt"));

    QTextBlock title = blockWith(doc, "Árvíztűrő");
    ASSERT_TRUE(title.isValid());
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    auto tf = formatOf(doc, "Árvíztűrő");
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(tf->fontPointSize(), 14.0);
    EXPECT_EQ(tf->fontFamilies().toStringList().value(0), "Liberation Sans");

    auto italic = formatOf(doc, "dőlt");
    ASSERT_TRUE(italic);
    EXPECT_TRUE(italic->fontItalic());
    EXPECT_FALSE(italic->fontUnderline());
    auto under = formatOf(doc, "aláhúzott");
    ASSERT_TRUE(under);
    EXPECT_TRUE(under->fontUnderline());
    EXPECT_FALSE(under->fontItalic());
    auto red = formatOf(doc, "piros");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->foreground().color(), QColor(192, 0, 0));
    auto plain = formatOf(doc, "Normál");
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->fontPointSize(), 10.0);
    EXPECT_EQ(plain->fontWeight(), QFont::Normal);

    QTextBlock indented = blockWith(doc, "Behúzott");
    // RTF measures in twentieths of a point: 1134 / 20 = 56.7.
    EXPECT_NEAR(indented.blockFormat().leftMargin(), 1134 / 20.0, 0.05);
    EXPECT_EQ(blockWith(doc, "Jobbra").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    QTextTable* t = firstTable(doc);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows(), 2);
    ASSERT_EQ(t->columns(), 2);
    EXPECT_EQ(cellText(t, 0, 0), "Cikk");
    EXPECT_EQ(cellText(t, 0, 1), "Mennyiség");
    EXPECT_EQ(cellText(t, 1, 0), "Csavar");
    EXPECT_EQ(cellText(t, 1, 1), "12");
}

TEST(RtfReader, LibreOfficeDocument)
{
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(readRtf(fixture("libreoffice_minta.rtf"), doc, &error)) << error.toStdString();
    expectSampleContent(doc);
}

TEST(RtfRoundTrip, WriteThenReadKeepsTextAndFormats)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("libreoffice_minta.rtf"), doc));
    const QByteArray written = writeRtf(doc);
    // Hungarian letters leave as code-page bytes, the rest as \u.
    EXPECT_TRUE(written.contains("\\ansicpg1250"));
    EXPECT_TRUE(written.contains("\\'f5")) << written.constData(); // ő
    QTextDocument again;
    ASSERT_TRUE(readRtf(written, again));
    expectSampleContent(again);
    EXPECT_EQ(again.toPlainText().toStdString(), doc.toPlainText().toStdString());
    // Writing is stable from the second generation on.
    EXPECT_EQ(writeRtf(again).toStdString(), written.toStdString());
}

struct EscapeCase {
    const char* rtf;
    const char* text;
};

class RtfEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RtfEscapes, ReadAsText)
{
    const EscapeCase& c = GetParam();
    EXPECT_EQ(rtfToPlainText(c.rtf), QString::fromUtf8(c.text)) << c.rtf;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfEscapes,
    ::testing::Values(
        EscapeCase{"{\\rtf1\\ansi\\ansicpg1250 \\'e1rv\\'edzt\\'fbr\\'f5 \\'d5\\'db}", "árvíztűrő ŐŰ"},
        EscapeCase{"{\\rtf1\\ansi \\'e1\\'e9}", "áé"},
        EscapeCase{"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'f5}", "ő"},
        EscapeCase{"{\\rtf1\\ansi\\uc1 \\u337?\\u369\\'fb}", "őű"},
        EscapeCase{"{\\rtf1\\ansi\\uc2 \\u337\\'3f\\'3fx}", "őx"},
        EscapeCase{"{\\rtf1\\ansi\\uc0 \\u8364 x}", "€x"},
        EscapeCase{"{\\rtf1 a\\tab b\\line c\\~d \\{e\\}\\\\}", "a\tb\nc d {e}\\"},
        EscapeCase{"{\\rtf1 eins\\par zwei\\par}", "eins\nzwei"},
        EscapeCase{"{\\rtf1{\\*\\unknown skip me}{\\info{\\title t}}visible}", "visible"},
        EscapeCase{"{\\rtf1 {\\pict\\bin3 {{{}x}", "x"}));

TEST(RtfReader, LineBreakAndNoBreakSpaceStayWhatTheyAre)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1 b\\line c\\~d}", doc));
    // Compares the raw text because toPlainText() would turn the line separator into a newline and
    // the no-break space into a plain one, hiding a wrong character.
    EXPECT_EQ(doc.toRawText(), QString::fromUtf8("b\u2028c\u00a0d"));
}

TEST(RtfReader, NotRtfIsRefused)
{
    QTextDocument doc;
    // Filled beforehand to show that a refused read leaves the document empty and not with its old
    // text.
    doc.setPlainText("régi");
    QString error;
    EXPECT_FALSE(readRtf("csak szöveg", doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(doc.isEmpty());
}

TEST(RtfWriter, CharacterFormatsAndParagraphs)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignJustify);
    bf.setLeftMargin(20);
    // A negative indent against the left margin makes a hanging first line, so the sign has to
    // survive the round trip.
    bf.setTextIndent(-10);
    bf.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab)});
    c.setBlockFormat(bf);
    QTextCharFormat f;
    f.setFontFamilies({"Liberation Sans Narrow"});
    f.setFontPointSize(9);
    f.setFontStrikeOut(true);
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    f.setBackground(QColor(255, 255, 0));
    c.insertText("2\tÁFA", f);
    // A default format, so that the second paragraph does not take over the margins and tabs of
    // the first.
    c.insertBlock(QTextBlockFormat());
    c.insertText("€ és ☺", QTextCharFormat());
    QTextDocument back;
    ASSERT_TRUE(readRtf(writeRtf(doc), back));
    EXPECT_EQ(back.toPlainText(), "2\tÁFA\n€ és ☺");
    QTextBlock b = back.begin();
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // Exact comparison works because these lengths are whole twentieths of a point: 20 is 400 and
    // -10 is -200, so nothing is rounded.
    EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), 20);
    EXPECT_DOUBLE_EQ(b.blockFormat().textIndent(), -10);
    ASSERT_EQ(b.blockFormat().tabPositions().size(), 1);
    EXPECT_DOUBLE_EQ(b.blockFormat().tabPositions()[0].position, 100);
    auto g = formatOf(back, "ÁFA");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->fontStrikeOut());
    EXPECT_EQ(g->verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(g->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(g->fontFamilies().toStringList().value(0), "Liberation Sans Narrow");
    EXPECT_DOUBLE_EQ(g->fontPointSize(), 9);
}

} // namespace
