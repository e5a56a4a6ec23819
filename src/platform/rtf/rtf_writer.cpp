/*
 * Turns a QTextDocument into RTF bytes in code page 1250. writeRtf() makes a Writer and calls
 * run(), which walks the frame tree through writeFrame(), sending plain blocks to writeBlock() and
 * tables to writeTable(). They append to the shared m_body, while fontIndex() and colorIndex()
 * collect the fonts and colours met on the way. The header lists those fonts and colours, so run()
 * produces the body first and puts the header in front of it afterwards.
 */
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

#include "platform/rtf/code_page.h"
#include "platform/rtf/rtf.h"

namespace platform::rtf {

namespace {

// Good for one run(): m_body and the two tables only grow, and nothing resets them between calls.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : m_doc(doc) {}
    QByteArray run();

private:
    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);
    void writeFrame(QTextFrame* frame);
    void writeBlock(const QTextBlock& block, bool inTable, bool lastInCell);
    void writeTable(QTextTable* table);
    void writeText(const QString& s);
    // RTF measures in twips, 20 to the point, so 12.5 points become 250.
    static int twips(double points) { return int(std::lround(points * 20)); }

    // Held by reference, so the document must outlive the Writer.
    const QTextDocument& m_doc;
    QStringList m_fonts;
    QList<QColor> m_colors;
    QByteArray m_body;
    bool m_firstBlock = true;
};

// The position in m_fonts is the number written after \f, so entries must not be reordered or
// removed once the body refers to them.
int Writer::fontIndex(const QString& family)
{
    int i = int(m_fonts.indexOf(family));
    if (i < 0) {
        m_fonts << family;
        i = int(m_fonts.size()) - 1;
    }
    return i;
}

// Returns a 1-based index because entry 0 of the colour table is the empty one run() writes first;
// the first colour stored gets 1. rgb() leaves out alpha, so colours differing only in
// transparency share an entry.
int Writer::colorIndex(const QColor& c)
{
    for (int i = 0; i < m_colors.size(); ++i)
        if (m_colors[i].rgb() == c.rgb()) return i + 1;
    m_colors << c;
    return int(m_colors.size());
}

void Writer::writeText(const QString& s)
{
    m_body += rtfEscape(s);
}

} // namespace

QByteArray rtfEscape(const QString& s)
{
    // A local buffer in spite of its prefix: this is a free function and does not touch a Writer.
    QByteArray m_body;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            m_body += '\\';
            m_body += char(u);
        } else if (u == '\t') {
            m_body += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            // Qt keeps a line break inside a paragraph as LineSeparator; \line breaks the line
            // without ending the paragraph. The trailing space ends the control word, so a letter
            // after it is not read as part of the word.
            m_body += "\\line ";
        } else if (u == 0x00A0) {
            m_body += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            m_body += char(u);
        } else if (unsigned char b = encodeCp1250(c)) {
            // Two hex digits are required after \', hence the padding: byte 0xE9 gives \'e9.
            m_body += QByteArray("\\'") + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            m_body += "\\u" + QByteArray::number(int(short(u))) + '?';
        }
    }
    return m_body;
}

namespace {

void Writer::writeBlock(const QTextBlock& block, bool inTable, bool lastInCell)
{
    if (!inTable) {
        // Outside tables \par goes before each block but the first, so it closes the previous
        // paragraph; run() closes the last one.
        if (!m_firstBlock) m_body += "\\par\n";
        m_firstBlock = false;
    }
    const QTextBlockFormat bf = block.blockFormat();
    // \pard clears the previous paragraph's settings, which is why zero margins and indents below
    // can simply be left out.
    m_body += "\\pard";
    if (inTable) m_body += "\\intbl";
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    m_body += a & Qt::AlignHCenter ? "\\qc" : a & Qt::AlignRight ? "\\qr" : a & Qt::AlignJustify ? "\\qj" : "\\ql";
    if (bf.leftMargin()) m_body += "\\li" + QByteArray::number(twips(bf.leftMargin()));
    if (bf.rightMargin()) m_body += "\\ri" + QByteArray::number(twips(bf.rightMargin()));
    if (bf.textIndent()) m_body += "\\fi" + QByteArray::number(twips(bf.textIndent()));
    if (bf.topMargin()) m_body += "\\sb" + QByteArray::number(twips(bf.topMargin()));
    if (bf.bottomMargin()) m_body += "\\sa" + QByteArray::number(twips(bf.bottomMargin()));
    for (const QTextOption::Tab& t : bf.tabPositions())
        m_body += "\\tx" + QByteArray::number(twips(t.position));
    m_body += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid()) continue;
        const QTextCharFormat f = frag.charFormat();
        // Each fragment is its own group, so its formatting ends at the closing brace; \plain
        // drops whatever was inherited.
        QByteArray fmt = "{\\plain";
        const QStringList fam = f.fontFamilies().toStringList();
        if (!fam.isEmpty()) fmt += "\\f" + QByteArray::number(fontIndex(fam.first()));
        // fontPointSize() is 0 when no point size is set, and 12 is used then. \fs counts half
        // points: 10.5 points give \fs21.
        const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : 12;
        fmt += "\\fs" + QByteArray::number(int(std::lround(pt * 2)));
        if (f.fontWeight() >= QFont::DemiBold) fmt += "\\b";
        if (f.fontItalic()) fmt += "\\i";
        if (f.fontUnderline()) fmt += "\\ul";
        if (f.fontStrikeOut()) fmt += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) fmt += "\\super";
        if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) fmt += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            fmt += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            fmt += "\\highlight" + QByteArray::number(colorIndex(f.background().color()));
        m_body += fmt + ' ';
        writeText(frag.text());
        m_body += '}';
    }
    // Inside a cell \par follows a block instead, and the last block goes without, as \cell ends
    // its paragraph.
    if (inTable && !lastInCell) m_body += "\\par\n";
}

void Writer::writeTable(QTextTable* table)
{
    const QTextTableFormat tf = table->format();
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    for (int r = 0; r < table->rows(); ++r) {
        m_body += "\\trowd\\trgaph30";
        int x = 0;
        for (int c = 0; c < table->columns(); ++c) {
            double w = c < widths.size() && widths[c].type() == QTextLength::FixedLength ? widths[c].rawValue() : 100.0;
            // \cellx wants the right edge of the cell, not its width, so widths add up: three
            // columns without a fixed width (100 each) end at 2000, 4000 and 6000.
            x += twips(w);
            m_body += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(x);
        }
        m_body += '\n';
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                QTextBlock b = it.currentBlock();
                if (!b.isValid()) continue;
                // Looks one step ahead so that writeBlock() knows which block is the last of the
                // cell.
                auto next = it;
                ++next;
                writeBlock(b, true, next.atEnd());
            }
            m_body += "\\cell\n";
        }
        m_body += "\\row\n";
    }
    // Takes the text after the last row out of the table by clearing \intbl.
    m_body += "\\pard";
}

void Writer::writeFrame(QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(child)) {
                // The block before a table is the one the preceding \par
                // opened; the table needs no paragraph mark of its own.
                writeTable(t);
                m_firstBlock = true; // the block after a table needs no \par of its own
            } else {
                // The content of an ordinary frame joins the main text in document order; the
                // frame itself leaves no mark.
                writeFrame(child);
            }
        } else if (it.currentBlock().isValid()) {
            writeBlock(it.currentBlock(), false, false);
        }
    }
}

QByteArray Writer::run()
{
    // Registered before the body is written so that the document's default font gets index 0, the
    // one \deff0 names.
    fontIndex(m_doc.defaultFont().family());
    writeFrame(m_doc.rootFrame());
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 ";
        QByteArray saved;
        // writeText() appends to m_body, so the finished body is parked in saved meanwhile. After
        // the second swap saved holds the escaped font name and m_body is the body again.
        std::swap(saved, m_body);
        writeText(m_fonts[i]);
        std::swap(saved, m_body);
        out += saved + ";}";
    }
    // The lone semicolon is entry 0, the reader's automatic colour; colorIndex() counts from 1
    // because of it.
    out += "}\n{\\colortbl ;";
    for (const QColor& c : m_colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
             + "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\n\\uc1 ";
    out += m_body;
    out += "\\par\n}";
    return out;
}

} // namespace

QByteArray writeRtf(const QTextDocument& doc)
{
    Writer w(doc);
    return w.run();
}

} // namespace platform::rtf
