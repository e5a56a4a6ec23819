/*
 * Text helpers for splitting, cleaning, joining and hashing strings and for building SQL filters.
 * GetQuotedToken is the shared splitter: the marked-word functions and BuildLikeFilter ask it for
 * word 1, 2, 3 and so on until it returns an empty one. BuildLikeFilter puts placeholders into the
 * condition and hands the search texts back separately, with wildcards escaped by EscapeLike.
 * Apart from SaveTextToFile, which writes a file, and SplitToLines, which extends the caller's
 * list, the functions return their result and leave their arguments alone.
 */
#include "data/ini_funct_text.h"

#include <stdexcept>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include "data/ini_funct_codepage.h"

namespace IniFunct {

// Fields count from 1, and a run of separators counts as one. Apostrophes are dropped, and
// separators between them belong to the field: in "a 'b c'  d" field 2 is "b c" and field 3 is
// "d". An unclosed apostrophe carries the field on to the end of the text. The result is empty
// both past the last field and for a field written as '', so callers cannot tell these apart.
QString GetQuotedToken(const QString& text, int n, QChar separator)
{
    if (n < 1) return {};
    if (separator.isNull()) separator = QLatin1Char(' ');
    const QChar quote = QLatin1Char('\'');
    int field = 0;          // number of the field being read, 0 before the first
    bool inField = false;
    bool inQuote = false;
    QString result;
    for (QChar c : text) {
        if (c == separator && !inQuote) {
            if (inField) {
                if (field == n) return result;
                inField = false;
            }
            continue;
        }
        if (!inField) {
            inField = true;
            ++field;
        }
        if (c == quote) {
            inQuote = !inQuote;
            continue;
        }
        if (field == n) result.append(c);
    }
    // The last field usually has no separator after it, so it is returned here and not in the
    // loop. If the text ran out before field n, the result is empty.
    return field == n ? result : QString();
}

QString StripAccents(const QString& text)
{
    // The two strings are paired by position, so a letter added to one needs its replacement at
    // the same place in the other. Characters not listed pass through unchanged.
    static const QString from = QStringLiteral("áéőúüöóíÁÉŐÚÜÖÓÍ");
    static const QString to = QStringLiteral("aeouuooiAEOUUOOI");
    QString out = text;
    for (QChar& c : out) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0) c = to.at(i);
    }
    return out;
}

// The characters are removed, not replaced by spaces, so "A-1/b" becomes "A1b". Spaces are kept.
QString StripPunctuation(const QString& text)
{
    static const QString punctuation = QStringLiteral(".,:;-_\"+!%/=()§#<>&@{}[]?*\\|÷'");
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!punctuation.contains(c)) out.append(c);
    return out;
}

// Gives the position, counted from 1, of the nth occurrence from the end, or 0 when there are
// fewer. For "a/b/c", "/" and n = 2 the search finds index 3, goes on from index 2, finds index 1
// and returns 2.
int PosFromEnd(const QString& text, const QString& part, int n)
{
    if (part.isEmpty() || n < 1) return 0;
    qsizetype from = text.size() - 1;
    qsizetype pos = -1;
    for (int k = 0; k < n; ++k) {
        // A negative start would count from the end again.
        if (from < 0) return 0;
        pos = text.lastIndexOf(part, from);
        if (pos < 0) return 0;
        from = pos - 1;
    }
    return static_cast<int>(pos + 1);
}

// Adds to the list without clearing it. One closing separator produces no empty line, but inner
// ones do: "a;b;" gives two lines, and "a;;b" gives three.
void SplitToLines(QChar separator, const QString& text, QStringList& list)
{
    if (text.isEmpty()) return;
    QStringList parts = text.split(separator);
    if (parts.last().isEmpty()) parts.removeLast();
    list.append(parts);
}

QString JoinStrings(const QStringList& list, const QString& separator)
{
    QString out;
    for (const QString& line : list) {
        // Tests the text built so far, not the line number, so empty lines at the start leave no
        // separator: "", "a", "", "b" joined with ";" give "a;;b".
        if (!out.isEmpty()) out += separator;
        out += line;
    }
    return out;
}

QStringList RemoveEmptyLines(const QStringList& list)
{
    QStringList out;
    for (const QString& line : list)
        if (!line.trimmed().isEmpty()) out.append(line);
    return out;
}

QStringList ReplaceInStrings(const QStringList& list, const QString& oldText, const QString& newText)
{
    QStringList out = list;
    // Replacing an empty text would make Qt insert newText around every character.
    if (oldText.isEmpty()) return out;
    for (QString& line : out) line.replace(oldText, newText, Qt::CaseSensitive);
    return out;
}

namespace {

// Splits on spaces with GetQuotedToken, keeps the words that do or do not start with "!", and
// removes that mark. "!a b !c" gives "a c" when marked and "b" otherwise. Apostrophes are gone
// before the test, so '!x y' is one marked word.
QString wordsByMark(const QString& text, bool marked)
{
    QStringList words;
    for (int i = 1;; ++i) {
        const QString word = GetQuotedToken(text, i, QLatin1Char(' '));
        if (word.isEmpty()) break;
        const bool hasMark = word.startsWith(QLatin1Char('!'));
        if (hasMark == marked) words.append(marked ? word.mid(1) : word);
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

QString GetUnmarkedWords(const QString& text) { return wordsByMark(text, false); }
QString GetMarkedWords(const QString& text) { return wordsByMark(text, true); }

bool SaveTextToFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    // QFile buffers its writes, so a full disk may show up only at the flush; both steps must
    // succeed. The count is compared in UTF-8 bytes, not characters.
    return f.write(bytes) == bytes.size() && f.flush();
}

QString Sha512Hex(const QString& text)
{
    // The digest covers the bytes from ToCp1250, not UTF-8. Another encoding would change the
    // digest of accented texts, which would then no longer match stored ones.
    const QByteArray digest = QCryptographicHash::hash(ToCp1250(text), QCryptographicHash::Sha512);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

QString GetTermekdijZaradek(const QString& code)
{
    struct Clause {
        const char* code;
        const char* text;
    };
    static const Clause clauses[] = {
        {"01", "A Ktdt. 14. § (4) bekezdés szerint az eladó (első belföldi forgalomba hozó) vállalja át a vevő "
               "termékdíj-kötelezettségét!"},
        {"02_aa", "A Ktdt. 14. § (5) aa) alpontja szerint a vevő szerződés alapján átvállalja az eladó "
                  "termékdíj-kötelezettségét"},
        {"02_ab", "A Ktdt. 14. § (5) ab) alpontja szerint értékesítés belföldi vevője, ha az átvállalt "
                  "kötelezettséggel megvásárolt termékdíjköteles termék legalább hatvan százalékát külföldre "
                  "értékesíti"},
        {"02_b", "A Ktdt. 14. § (5) b) alpontja szerint a bérgyártó vállalja"},
        {"02_c", "A Ktdt. 14. § (5) c) alpontja szerint a 1234/2007/EK rendelet szerinti mezőgazdasági termelői "
                 "szerveződésen keresztül forgalomba hozott termékdíjköteles termék esetén a termelői szerveződés "
                 "vállalja"},
        {"02_d", "A Ktdt. 14. § (5) d) alpontja szerint csomagolószer esetében - ide nem értve a csomagolást "
                 "alkotó csomagolószert- az azt változatlan formában és állapotban vagy más kiszerelésben "
                 "továbbértékesítő vagy saját célra felhasználó első belföldi vevő vállalja"},
        {"02_ea", "A Ktdt. 14. § (5) ea) alpontja szerint első belföldi vevője"},
        {"02_eb", "A Ktdt. 14. § (5) eb) alpontja szerint a d) pont szerinti értékesítés belföldi vevője, ha "
                  "csomagolást hoz vagy bércsomagoltatás keretében csomagolást hozat létre a csomagolószerből, "
                  "továbbá ha az újrahasználható"},
        {"02_fa", "A Ktdt. 14. § (5) fa) alpontja szerint első belföldi vevő"},
        {"02_fb", "A Ktdt. 14. § (5) fb) alpontja szerint a d) pont szerinti értékesítés belföldi vevője"},
        {"02_ga", "A Ktdt. 14. § (5) ga) alpontja szerint első belföldi vevő"},
        {"02_gb", "A Ktdt. 14. § (5) gb) alpontja szerint a d) pont szerinti értékesítés belföldi vevője "
                  "átvállalhatja"},
    };
    // The code must match exactly, including case; an unknown one gives an empty text.
    for (const Clause& c : clauses)
        if (code == QLatin1String(c.code)) return QString::fromUtf8(c.text);
    return {};
}

// Meant to be called repeatedly, feeding the result back as the label. With the word "Filter: ",
// adding "x" gives "Filter: x", and then adding "y" gives "Filter: x  *  y". The separator is left
// out while the label is still just the word.
QString AddFilterLabelText(const QString& label, const QString& text, const QString& filterWord)
{
    QString out = label.isEmpty() ? filterWord : label;
    if (!text.isEmpty()) {
        if (out != filterWord) out += QStringLiteral("  *  ");
        out += text;
    }
    return out;
}

QString EscapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        // The backslash is the default escape character of LIKE in PostgreSQL, so it has to be
        // escaped as well: "50%_a" becomes "50\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

LikeFilter BuildLikeFilter(const QString& field, const QString& text, bool upperCase, bool wholeText,
                           int firstParam)
{
    // The field is spliced into the statement, so it may only be a column
    // name the caller took from its own fixed list.
    static const QRegularExpression identifier(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!identifier.match(field).hasMatch())
        throw std::invalid_argument("BuildLikeFilter: not a column name: " + field.toStdString());

    LikeFilter result;
    int param = firstParam;
    // Adds the value and uses up one placeholder number together, so the values stay in
    // placeholder order. The next free number afterwards is firstParam plus the count of values.
    auto condition = [&](const QString& pattern) {
        result.values.append(pattern);
        const QString placeholder = QStringLiteral("$%1").arg(param++);
        return upperCase ? QStringLiteral("(upper(%1) like upper(%2))").arg(field, placeholder)
                         : QStringLiteral("(%1 like %2)").arg(field, placeholder);
    };

    // The whole text is one pattern that must match from the start of the field, whereas the word
    // search below matches anywhere in it.
    if (wholeText) {
        result.condition = QLatin1Char(' ') + condition(EscapeLike(text) + QLatin1Char('%')) + QLatin1Char(' ');
        return result;
    }
    QStringList parts;
    for (int i = 1;; ++i) {
        const QString word = GetQuotedToken(text, i, QLatin1Char(' '));
        if (word.isEmpty()) break;
        parts.append(condition(QLatin1Char('%') + EscapeLike(word) + QLatin1Char('%')));
    }
    // For the field name, the text "red 'big box'" and firstParam 3 this gives "( (name like $3)
    // AND (name like $4) ) " with the values "%red%" and "%big box%". A text without words leaves
    // the condition empty, so the caller must not put an AND before it blindly.
    if (!parts.isEmpty()) result.condition = QStringLiteral("( ") + parts.join(QStringLiteral(" AND ")) + QStringLiteral(") ");
    return result;
}

const FormatSettings& SqlFormatSettings()
{
    static const FormatSettings settings{QStringLiteral("yyyy-MM-dd"), QLatin1Char('-'), QLatin1Char('.')};
    return settings;
}

const FormatSettings& CompactDateFormatSettings()
{
    // The Hungarian defaults with only the short date format changed.
    static const FormatSettings settings{QStringLiteral("yyyyMMdd"), QLatin1Char('.'), QLatin1Char(',')};
    return settings;
}

// Calls both functions just to have their static objects built now instead of at first use; the
// results are not needed.
void InitFormatSettings()
{
    SqlFormatSettings();
    CompactDateFormatSettings();
}

} // namespace IniFunct
