/*
 * Turns RTF bytes into the blocks, formats and tables of a QTextDocument in a single pass.
 * Reader::run splits the input into braces, control words and characters; controlWord changes the
 * current group's state, and text collects characters of equal format until flush writes them at
 * the cursor. An opening brace saves the state and a closing one restores it, so formatting ends
 * with its group. Tables are built row by row as cell content arrives. The order matters
 * throughout: pending text has to be flushed before the paragraph or table state it belongs to
 * changes.
 */
#include <algorithm>
#include <limits>

#include <QtCore/QHash>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextTable>

#include "platform/rtf/code_page.h"
#include "platform/rtf/rtf.h"

namespace platform::rtf {

namespace {

// Where the characters of the current group go: into the document, into the font or colour table,
// or nowhere.
enum class Dest { Text, FontTable, ColorTable, Skip };

// Bounds a text from outside cannot pass: groups inside groups, a table's
// columns (as many as the word processors make) and cells (a letter's
// table is far smaller; the text document grows slow beyond them).
constexpr std::size_t kMaxDepth = 1000;
// Further \cellx edges are dropped, which also bounds the columns enterCell makes.
constexpr qsizetype kMaxColumns = 64;
// Compared with rows times columns at each \row, so a table of 64 columns is refused once it has
// 32 rows (2048 cells).
constexpr qint64 kMaxCells = 2000;

// Character formatting as RTF counts it. Font -1 means the document's default font, and 24
// half-points are 12 pt. Colours are indexes into the colour table, where 0 leaves the document's
// own colour.
struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int fg = 0, bg = 0;
    int vertical = 0; // 0 normal, 1 super, -1 sub
};

// Paragraph formatting in twips, 20 to a point; blockFormat converts it. \pard puts all of it back
// to these defaults, inTable included.
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
    QList<int> tabs;                                         // twips
    bool inTable = false;
};

struct Group {
    Dest dest = Dest::Text;
    CharState ch;
    ParaState para;
    int uc = 1;
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's
};

class Reader {
public:
    Reader(const QByteArray& in, QTextDocument& doc) : m_in(in), m_doc(doc), m_cursor(&doc) {}
    bool run(QString* error);

private:
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void text(QChar c);
    void flush();
    void paragraphEnd();
    void enterCell();
    void leaveTable();
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    int codePage() const;

    // Held by reference: the bytes must outlive the reader.
    const QByteArray& m_in;
    QTextDocument& m_doc;
    QTextCursor m_cursor;
    // The states of the enclosing groups; the state in force is m_g and is not on the stack.
    std::vector<Group> m_stack;
    Group m_g;
    QHash<int, FontEntry> m_fonts;
    int m_defaultFont = 0;
    int m_docCodePage = 1252;
    int m_fontTableId = 0;
    QString m_fontName;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    // Text collected but not yet in the document, with the format it had when its first character
    // came.
    QString m_pending;
    CharState m_pendingFmt;
    int m_skipChars = 0;
    bool m_nextIsDestination = false;
    // Whether the current block already has its paragraph format; cleared whenever the cursor goes
    // to another block.
    bool m_blockFormatted = false;
    bool m_lastWasPar = false;
    // Tables
    QTextTable* m_table = nullptr;
    int m_row = 0, m_col = 0;
    // Set by \row. The next row is only made when content for it arrives, so the table does not
    // end with an empty row.
    bool m_rowPending = false;
    bool m_tooBig = false;
    // Right edges of the cells of the row being defined, in twips from the left.
    QList<int> m_cellx;
};

// The page of the current font if its table entry names one, otherwise the document's. The same
// byte can thus give different letters under different fonts.
int Reader::codePage() const
{
    auto it = m_fonts.find(m_g.ch.font >= 0 ? m_g.ch.font : m_defaultFont);
    if (it != m_fonts.end() && it->codePage) return it->codePage;
    return m_docCodePage;
}

QTextCharFormat Reader::charFormat() const
{
    // Uses the format stored with the pending text, not m_g: when a format change triggers the
    // flush, m_g already holds the new one.
    const CharState& s = m_pendingFmt;
    QTextCharFormat f;
    auto it = m_fonts.find(s.font >= 0 ? s.font : m_defaultFont);
    if (it != m_fonts.end() && !it->name.isEmpty()) f.setFontFamilies({it->name});
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    // Index 0, an index past the table and an entry without a colour all leave the text in the
    // default colour.
    if (s.fg > 0 && s.fg < m_colors.size() && m_colors[s.fg].isValid()) f.setForeground(m_colors[s.fg]);
    if (s.bg > 0 && s.bg < m_colors.size() && m_colors[s.bg].isValid()) f.setBackground(m_colors[s.bg]);
    if (s.vertical) f.setVerticalAlignment(s.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                          : QTextCharFormat::AlignSubScript);
    return f;
}

QTextBlockFormat Reader::blockFormat() const
{
    const ParaState& p = m_g.para;
    QTextBlockFormat f;
    f.setAlignment(p.align);
    // Twips to points: \li720 becomes 36.
    f.setLeftMargin(p.left / 20.0);
    f.setRightMargin(p.right / 20.0);
    f.setTextIndent(p.first / 20.0);
    f.setTopMargin(p.before / 20.0);
    f.setBottomMargin(p.after / 20.0);
    QList<QTextOption::Tab> tabs;
    for (int t : p.tabs) tabs.append(QTextOption::Tab(t / 20.0, QTextOption::LeftTab));
    if (!tabs.isEmpty()) f.setTabPositions(tabs);
    return f;
}

// Puts the cursor into the block after the table, so that following text lands outside it. Does
// nothing when no table is open.
void Reader::leaveTable()
{
    if (!m_table) return;
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_rowPending = false;
    m_blockFormatted = false;
}

// Makes sure the cursor is in a cell: opens a table for the first content, or adds the row
// announced by the last \row. Within a row it changes nothing.
void Reader::enterCell()
{
    // A row without \cellx still needs one column.
    const int cols = std::max<int>(1, int(m_cellx.size()));
    if (!m_table) {
        QTextTableFormat tf;
        tf.setCellPadding(2);
        tf.setBorder(1);
        tf.setCellSpacing(0);
        QList<QTextLength> widths;
        int prev = 0;
        for (int x : m_cellx) {
            // Edges are cumulative, widths are not: edges at 2000 and 5000 twips give columns of
            // 100 and 150 points.
            widths.append(QTextLength(QTextLength::FixedLength, (x - prev) / 20.0));
            prev = x;
        }
        if (!widths.isEmpty()) tf.setColumnWidthConstraints(widths);
        m_table = m_cursor.insertTable(1, cols, tf);
        m_row = m_col = 0;
        m_rowPending = false;
        m_cursor = m_table->cellAt(0, 0).firstCursorPosition();
        m_blockFormatted = false;
    } else if (m_rowPending) {
        m_table->appendRows(1);
        // A wider row widens the whole table; a narrower one leaves its remaining cells empty.
        if (cols > m_table->columns()) m_table->appendColumns(cols - m_table->columns());
        ++m_row;
        m_col = 0;
        m_rowPending = false;
        m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
        m_blockFormatted = false;
    }
}

void Reader::flush()
{
    // Returning here keeps format words without text from opening or leaving a table.
    if (m_pending.isEmpty()) return;
    // Comes before the block format, since both calls may move the cursor to a block that has none
    // yet.
    if (m_g.para.inTable) enterCell();
    else leaveTable();
    if (!m_blockFormatted) {
        m_cursor.setBlockFormat(blockFormat());
        m_blockFormatted = true;
    }
    m_cursor.insertText(m_pending, charFormat());
    m_pending.clear();
    m_lastWasPar = false;
}

void Reader::text(QChar c)
{
    if (m_g.dest == Dest::Skip) return;
    // Counted only outside skipped groups, as those return above.
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    if (m_g.dest == Dest::FontTable) {
        // A font's name ends at the semicolon; until then its characters are gathered.
        if (c == QLatin1Char(';')) {
            m_fonts[m_fontTableId].name = m_fontName.trimmed();
            m_fontName.clear();
        } else {
            m_fontName += c;
        }
        return;
    }
    if (m_g.dest == Dest::ColorTable) {
        if (c == QLatin1Char(';')) {
            // Each semicolon adds an entry, even one without components. The usual leading ";" so
            // becomes an invalid colour at index 0 and keeps the later indexes right.
            m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        return;
    }
    // Characters of one format are gathered into a single run; the first that differs writes out
    // the run before it.
    if (!m_pending.isEmpty()) {
        const CharState& a = m_pendingFmt;
        const CharState& b = m_g.ch;
        if (a.font != b.font || a.halfPoints != b.halfPoints || a.bold != b.bold || a.italic != b.italic
            || a.underline != b.underline || a.strike != b.strike || a.fg != b.fg || a.bg != b.bg
            || a.vertical != b.vertical)
            flush();
    }
    if (m_pending.isEmpty()) m_pendingFmt = m_g.ch;
    m_pending += c;
}

void Reader::paragraphEnd()
{
    flush();
    // Needed although flush does the same: for an empty paragraph flush returns early, and the
    // cursor might still be in the wrong place.
    if (m_g.para.inTable) enterCell();
    else leaveTable();
    // The format in force at the paragraph's end is the one that counts, so it is set again before
    // the new block is begun.
    m_cursor.setBlockFormat(blockFormat());
    m_cursor.insertBlock();
    m_blockFormatted = false;
    m_lastWasPar = true;
}

void Reader::controlWord(const QByteArray& w, bool hasParam, int param)
{
    // A switch without a number turns on: \b gives 1, \b0 gives 0.
    const int p = hasParam ? param : 1;
    if (m_nextIsDestination) {
        m_nextIsDestination = false;
        // Optional destinations we do not know are skipped whole.
        m_g.dest = Dest::Skip;
        return;
    }
    static const QList<QByteArray> skipped = {
        "info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl",
        "fldinst", "object", "themedata", "colorschememapping", "datastore", "latentstyles",
        "pgdsctbl", "revtbl", "filetbl", "footnote", "nonshppict", "mmathPr", "userprops"};
    if (skipped.contains(w)) {
        // Writes out the text before the group while the state still belongs to the document.
        flush();
        m_g.dest = Dest::Skip;
        return;
    }
    // Nothing in a skipped group may change the state; the closing brace brings back the outer
    // destination.
    if (m_g.dest == Dest::Skip) return;
    if (w == "fonttbl") { flush(); m_g.dest = Dest::FontTable; return; }
    if (w == "colortbl") { flush(); m_g.dest = Dest::ColorTable; return; }
    if (m_g.dest == Dest::FontTable) {
        // The bare m_fonts[param] creates the entry, so a font is known even before its name is
        // read.
        if (w == "f") { m_fontTableId = param; m_fontName.clear(); m_fonts[param]; }
        else if (w == "fcharset") {
            // Charset 238 reads as page 1250, 0 leaves the choice to the document, and others read
            // as 1252.
            m_fonts[m_fontTableId].codePage = param == 238 ? 1250 : param == 0 ? 0 : 1252;
        } else if (w == "cpg") {
            m_fonts[m_fontTableId].codePage = param;
        }
        return;
    }
    if (m_g.dest == Dest::ColorTable) {
        // m_colorSet tells a given black (\red0\green0\blue0;) from an entry with no colour at
        // all.
        if (w == "red") { m_red = param; m_colorSet = true; }
        else if (w == "green") { m_green = param; m_colorSet = true; }
        else if (w == "blue") { m_blue = param; m_colorSet = true; }
        return;
    }
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    CharState& c = m_g.ch;
    ParaState& pa = m_g.para;
    // Words not listed here are ignored. Font sizes are held between 2 and 3276 half-points (1 to
    // 1638 pt), so that a zero or negative size does not reach the font.
    if (w == "ansicpg") m_docCodePage = param;
    else if (w == "deff") m_defaultFont = param;
    else if (w == "plain") c = CharState();
    else if (w == "f") c.font = param;
    else if (w == "fs") c.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
    else if (w == "b") c.bold = p != 0;
    else if (w == "i") c.italic = p != 0;
    else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") c.underline = p != 0;
    else if (w == "ulnone") c.underline = false;
    else if (w == "strike") c.strike = p != 0;
    else if (w == "cf") c.fg = param;
    else if (w == "cb" || w == "highlight" || w == "chcbpat") c.bg = param;
    else if (w == "super") c.vertical = 1;
    else if (w == "sub") c.vertical = -1;
    else if (w == "nosupersub") c.vertical = 0;
    else if (w == "pard") pa = ParaState();
    else if (w == "ql") pa.align = Qt::AlignLeft;
    else if (w == "qc") pa.align = Qt::AlignHCenter;
    else if (w == "qr") pa.align = Qt::AlignRight;
    else if (w == "qj") pa.align = Qt::AlignJustify;
    else if (w == "li") pa.left = param;
    else if (w == "ri") pa.right = param;
    else if (w == "fi") pa.first = param;
    else if (w == "sb") pa.before = param;
    else if (w == "sa") pa.after = param;
    else if (w == "tx") pa.tabs.append(param);
    else if (w == "intbl") pa.inTable = true;
    else if (w == "par") paragraphEnd();
    else if (w == "line") text(QChar::LineSeparator);
    else if (w == "tab") text(QLatin1Char('\t'));
    else if (w == "emdash") text(QChar(0x2014));
    else if (w == "endash") text(QChar(0x2013));
    else if (w == "bullet") text(QChar(0x2022));
    else if (w == "lquote") text(QChar(0x2018));
    else if (w == "rquote") text(QChar(0x2019));
    else if (w == "ldblquote") text(QChar(0x201C));
    else if (w == "rdblquote") text(QChar(0x201D));
    else if (w == "uc") m_g.uc = param;
    else if (w == "u") {
        text(QChar(char16_t(param < 0 ? param + 65536 : param)));
        m_skipChars = m_g.uc;
    } else if (w == "trowd") {
        // The text so far belongs to what came before; only then do the edges of the new row start
        // afresh.
        flush();
        m_cellx.clear();
    } else if (w == "cellx") {
        if (m_cellx.size() < kMaxColumns) m_cellx.append(param);
    } else if (w == "cell") {
        flush();
        // An empty cell has nothing to flush, so the table or row must be opened here for it to be
        // counted.
        enterCell();
        ++m_col;
        // After the last cell the cursor stays put; the next content after \row moves it.
        if (m_table && m_col < m_table->columns()) {
            m_cursor = m_table->cellAt(m_row, m_col).firstCursorPosition();
            m_blockFormatted = false;
        }
    } else if (w == "row") {
        flush();
        m_rowPending = true;
        if (m_table && qint64(m_table->rows()) * m_table->columns() > kMaxCells) m_tooBig = true;
    }
}

bool Reader::run(QString* error)
{
    // Half the int range leaves room for the position to run a few bytes past the end without
    // overflowing.
    if (m_in.size() > std::numeric_limits<int>::max() / 2) {
        if (error) *error = QStringLiteral("Az RTF szöveg túl hosszú.");
        return false;
    }
    const int n = int(m_in.size());
    int i = 0;
    while (i < n && QChar(m_in[i]).isSpace()) ++i;
    if (!m_in.mid(i, 5).startsWith("{\\rtf")) {
        if (error) *error = QStringLiteral("A szöveg nem RTF formátumú.");
        return false;
    }
    m_colors.clear();
    // The outermost brace is not pushed, so a closing brace that finds the stack empty is the end
    // of the document.
    bool started = false;
    while (i < n) {
        // controlWord cannot report failure, so it sets this flag and the loop stops at its next
        // turn.
        if (m_tooBig) {
            if (error) *error = QStringLiteral("Az RTF szöveg táblázata túl nagy.");
            return false;
        }
        const char ch = m_in[i];
        if (ch == '{') {
            if (started) {
                if (m_stack.size() >= kMaxDepth) {
                    if (error) *error = QStringLiteral("Az RTF szöveg csoportjai túl mélyen egymásba ágyazottak.");
                    return false;
                }
                m_stack.push_back(m_g);
            }
            started = true;
            ++i;
        } else if (ch == '}') {
            // Must come before the state is restored: the pending text takes its paragraph format
            // and table membership from the group now closing.
            flush();
            // Keeps a font name whose group closes without a semicolon.
            if (m_g.dest == Dest::FontTable && !m_fontName.trimmed().isEmpty()) {
                m_fonts[m_fontTableId].name = m_fontName.trimmed().remove(QLatin1Char(';'));
                m_fontName.clear();
            }
            if (m_stack.empty()) break;
            m_g = m_stack.back();
            m_stack.pop_back();
            m_skipChars = 0;
            ++i;
        } else if (ch == '\\') {
            ++i;
            if (i >= n) break;
            const char c = m_in[i];
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                int s = i;
                while (i < n && ((m_in[i] >= 'a' && m_in[i] <= 'z') || (m_in[i] >= 'A' && m_in[i] <= 'Z'))) ++i;
                QByteArray word = m_in.mid(s, i - s);
                bool hasParam = false;
                qint64 wide = 0;
                bool neg = false;
                if (i < n && m_in[i] == '-') { neg = true; ++i; }
                // A parameter beyond an int is held at the int's end; its
                // remaining digits are read over.
                while (i < n && m_in[i] >= '0' && m_in[i] <= '9') {
                    hasParam = true;
                    // Capped at every digit, so the 64-bit product cannot overflow and the negated
                    // value still fits an int.
                    wide = std::min<qint64>(wide * 10 + (m_in[i] - '0'), std::numeric_limits<int>::max());
                    ++i;
                }
                const int param = int(neg ? -wide : wide);
                // One space only ends the control word; a second one would be text.
                if (i < n && m_in[i] == ' ') ++i;
                // Handled here because the raw bytes may contain braces and backslashes that must
                // not be parsed. A negative length counts as 0.
                if (word == "bin") {
                    // Binary data to read over, at most to the end of the text.
                    i = int(std::min<qint64>(n, qint64(i) + std::max(0, param)));
                    continue;
                }
                if (m_g.dest == Dest::Text && word != "u") flush();
                controlWord(word, hasParam, param);
            } else if (c == '\'') {
                bool ok = false;
                const int b = m_in.mid(i + 1, 2).toInt(&ok, 16);
                // Passes the quote and both digits even when they are not hexadecimal; such an
                // escape adds nothing. \'e1 is byte 225, read in the current font's page.
                i += 3;
                if (ok) text(decodeByte(codePage(), static_cast<unsigned char>(b)));
            } else if (c == '*') {
                // Makes the next control word mark its whole group as skipped.
                m_nextIsDestination = true;
                ++i;
            } else if (c == '~') {
                text(QChar(0x00A0));
                ++i;
            } else if (c == '_') {
                text(QChar(0x2011));
                ++i;
            } else if (c == '\n' || c == '\r') {
                paragraphEnd();
                ++i;
            } else if (c == '-') {
                ++i; // optional hyphen
            } else {
                // Covers the escaped backslash and braces, which stand for themselves.
                text(QLatin1Char(c));
                ++i;
            }
        } else if (ch == '\r' || ch == '\n') {
            // Line ends in the source only break up the file; paragraphs come from \par.
            ++i;
        } else {
            // Plain bytes: ASCII, or the code page's when an encoder left 8-bit text.
            text(decodeByte(codePage(), static_cast<unsigned char>(ch)));
            ++i;
        }
    }
    // Text cut off before its closing brace still gets its last run.
    flush();
    leaveTable();
    // The closing \par of the last paragraph leaves an empty block behind.
    if (m_lastWasPar && m_doc.blockCount() > 1) {
        QTextCursor c(&m_doc);
        c.movePosition(QTextCursor::End);
        // Joins the empty last block to the one before, so the document does not end in a blank
        // line.
        if (c.block().text().isEmpty()) c.deletePreviousChar();
    }
    return true;
}

} // namespace

bool readRtf(const QByteArray& rtf, QTextDocument& doc, QString* error)
{
    doc.clear();
    Reader r(rtf, doc);
    if (!r.run(error)) {
        // A failure may come halfway through, so the part already built is removed.
        doc.clear();
        return false;
    }
    return true;
}

QString rtfToPlainText(const QByteArray& rtf)
{
    QTextDocument doc;
    // The result can be ignored: a failed read leaves the document empty, which gives an empty
    // string.
    readRtf(rtf, doc);
    return doc.toPlainText();
}

} // namespace platform::rtf
