#include "platform/db/sql_text.h"

#include <QtCore/QByteArrayView>

#include <algorithm>
#include <iterator>

#include "platform/db/db_error.h"

namespace platform::db {

QString likePattern(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

namespace {
bool plainIdentifier(QStringView p)
{
    if (p.isEmpty()) return false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char16_t c = p[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
    }
    return true;
}
} // namespace

QString quoteIdentifier(const QString& name)
{
    const qsizetype dot = name.indexOf(u'.');
    const QStringView first = dot < 0 ? QStringView(name) : QStringView(name).left(dot);
    const QStringView second = dot < 0 ? QStringView() : QStringView(name).mid(dot + 1);
    if (!plainIdentifier(first) || (dot >= 0 && !plainIdentifier(second)))
        throw DbError(QString(), QStringLiteral("invalid SQL identifier: %1").arg(name));
    QString out;
    out.reserve(name.size() + 4);
    out += u'"';
    out += first;
    out += u'"';
    if (dot >= 0) {
        out += u".\"";
        out += second;
        out += u'"';
    }
    return out;
}

namespace {

// Bytes of an identifier after its first: ASCII letters, digits, '_' and
// every byte of a multi-byte UTF-8 character (as the server's lexer).
bool identByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}
bool identStart(char c) { return identByte(c) && !(c >= '0' && c <= '9'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

namespace {

// True when position p continues an identifier or number, so that "a$1" or
// "x:y" are not parameters.
bool afterIdent(const char* s, int p) { return p > 0 && (identByte(s[p - 1]) || s[p - 1] == '$'); }

// When a string, quoted identifier, comment or dollar quote starts at i: the
// position just after it; otherwise i.
int skipQuoted(const QByteArray& sql, int i)
{
    const char* s = sql.constData();
    const int n = int(sql.size());
    const char c = s[i];
    if (c == '\'' || c == '"') {
        // 'text' with '' inside; E'..' also allows backslash escapes.
        const bool backslash = c == '\'' && i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && !afterIdent(s, i - 1);
        int j = i + 1;
        while (j < n) {
            if (backslash && s[j] == '\\') { j += 2; continue; }
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
                break;
            }
            ++j;
        }
        return std::min(j + 1, n);
    }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
        while (i < n && s[i] != '\n') ++i;
        return i;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
        // Block comments nest.
        int depth = 1;
        i += 2;
        while (i < n && depth > 0) {
            if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') { ++depth; i += 2; }
            else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') { --depth; i += 2; }
            else ++i;
        }
        return i;
    }
    if (c == '$' && !afterIdent(s, i) && !(i + 1 < n && digit(s[i + 1]))) {
        // Dollar quote $tag$ ... $tag$
        int j = i + 1;
        if (j < n && identStart(s[j]))
            while (j < n && identByte(s[j])) ++j;
        if (j < n && s[j] == '$') {
            const QByteArray tag = sql.mid(i, j + 1 - i);
            const int end = int(sql.indexOf(tag, j + 1));
            return end < 0 ? n : end + int(tag.size());
        }
    }
    return i;
}

bool operatorByte(char c)
{
    switch (c) {
    case '+': case '-': case '*': case '/': case '<': case '>': case '=': case '~': case '!':
    case '@': case '#': case '%': case '^': case '&': case '|': case '`': case '?':
        return true;
    default:
        return false;
    }
}

// One token stream serves both readers of SQL text: the parameter marks
// (binding and inlining) and the value-dependence check of the plan.
// Strings, quoted identifiers, comments and dollar quotes make no token;
// bytes that matter to neither reader (numbers, '.', stray ':') are
// skipped.
enum class Tok { Param, Named, Word, Op, Open, Close, Comma, Cast };
struct Token {
    Tok kind;
    int offset = 0; // byte offset in the text
    int length = 0; // bytes
    int number = 0; // of a "$n"
};

std::vector<Token> lex(const QByteArray& sql)
{
    std::vector<Token> out;
    const char* s = sql.constData();
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const int after = skipQuoted(sql, i);
        if (after != i) {
            i = after;
            continue;
        }
        const char c = s[i];
        int j = i + 1;
        if (c == '$' && !afterIdent(s, i) && j < n && digit(s[j])) {
            int number = 0;
            while (j < n && digit(s[j])) {
                number = std::min(number * 10 + (s[j] - '0'), 1000000);
                ++j;
            }
            out.push_back({Tok::Param, i, j - i, number});
        } else if (c == ':' && j < n && s[j] == ':') {
            ++j;
            out.push_back({Tok::Cast, i, 2});
        } else if (c == ':' && j < n && identStart(s[j]) && !afterIdent(s, i)) {
            while (j < n && identByte(s[j])) ++j;
            out.push_back({Tok::Named, i, j - i});
        } else if (identStart(c) && !afterIdent(s, i)) {
            while (j < n && identByte(s[j])) ++j;
            out.push_back({Tok::Word, i, j - i});
        } else if (operatorByte(c)) {
            // An operator ends where a comment begins, as in the server's lexer.
            while (j < n && operatorByte(s[j]) && skipQuoted(sql, j) == j) ++j;
            out.push_back({Tok::Op, i, j - i});
        } else if (c == '(' || c == '[') {
            out.push_back({Tok::Open, i, 1});
        } else if (c == ')' || c == ']') {
            out.push_back({Tok::Close, i, 1});
        } else if (c == ',' || c == ';') {
            out.push_back({Tok::Comma, i, 1});
        }
        i = j;
    }
    return out;
}

} // namespace

std::vector<ParameterMark> parameterMarks(const QByteArray& sql)
{
    std::vector<ParameterMark> marks;
    for (const Token& t : lex(sql)) {
        if (t.kind == Tok::Param) marks.push_back({t.offset, t.length, t.number, {}});
        else if (t.kind == Tok::Named) marks.push_back({t.offset, t.length, 0, sql.mid(t.offset + 1, t.length - 1)});
    }
    return marks;
}

namespace {

// The tokens of one statement, read by the value-dependence check.
struct Statement {
    const QByteArray& sql;
    std::vector<Token> t;

    QByteArrayView text(const Token& x) const { return QByteArrayView(sql.constData() + x.offset, x.length); }
    // A word, whatever its case.
    bool word(const Token& x, const char* upper) const
    {
        return x.kind == Tok::Word && text(x).compare(QByteArrayView(upper), Qt::CaseInsensitive) == 0;
    }
};

bool rangeOrPattern(const Statement& st, const Token& t)
{
    if (t.kind == Tok::Word)
        return st.word(t, "LIKE") || st.word(t, "ILIKE") || st.word(t, "SIMILAR") || st.word(t, "BETWEEN");
    if (t.kind != Tok::Op) return false;
    // Ranges and pattern matches; equality and "<>" are not.
    const QByteArrayView op = st.text(t);
    return op == "<" || op == ">" || op == "<=" || op == ">=" || op.contains('~');
}

// Words that end an operand of a comparison.
bool boundary(const Statement& st, const Token& t)
{
    static const char* const words[] = {"AND", "OR", "NOT", "WHERE", "ON", "WHEN", "THEN", "ELSE", "END",
                                        "SELECT", "SET", "ORDER", "GROUP", "HAVING", "LIMIT", "OFFSET",
                                        "RETURNING", "FROM", "USING", "UNION", "EXCEPT", "INTERSECT"};
    if (t.kind == Tok::Comma) return true;
    if (t.kind != Tok::Word) return false;
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return st.word(t, w); });
}

// Whether the operand next to the comparison at k (to the left: step -1,
// to the right: +1) holds a parameter; the operand ends at a boundary
// word or an unmatched bracket. BETWEEN's own AND belongs to its operand.
// A ":name" not yet bound is no parameter here.
bool operandHasParameter(const Statement& st, int k, int step)
{
    const std::vector<Token>& t = st.t;
    int depth = 0;
    bool betweenAnd = step > 0 && st.word(t[size_t(k)], "BETWEEN");
    for (int i = k + step; i >= 0 && i < int(t.size()); i += step) {
        const Token& x = t[size_t(i)];
        const Tok opening = step > 0 ? Tok::Open : Tok::Close;
        if (x.kind == opening) {
            ++depth;
        } else if (x.kind == Tok::Open || x.kind == Tok::Close) {
            if (depth == 0) return false;
            --depth;
        } else if (depth == 0 && boundary(st, x)) {
            if (!(betweenAnd && st.word(x, "AND"))) return false;
            betweenAnd = false;
        } else if (x.kind == Tok::Param) {
            return true;
        }
    }
    return false;
}

} // namespace

bool planDependsOnValues(const QByteArray& sql)
{
    const Statement st{sql, lex(sql)};
    for (int k = 0; k < int(st.t.size()); ++k)
        if (rangeOrPattern(st, st.t[size_t(k)]) && (operandHasParameter(st, k, -1) || operandHasParameter(st, k, 1)))
            return true;
    return false;
}

QString bindNamedParameters(const QString& sql, QStringList& names, int* highestNumbered)
{
    names.clear();
    const QByteArray text = sql.toUtf8();
    const std::vector<ParameterMark> marks = parameterMarks(text);
    int maxNumbered = 0;
    bool anyNamed = false;
    for (const ParameterMark& m : marks) {
        maxNumbered = std::max(maxNumbered, m.number);
        anyNamed = anyNamed || m.number == 0;
    }
    if (highestNumbered) *highestNumbered = maxNumbered;
    if (!anyNamed) return sql;
    QByteArray out;
    out.reserve(text.size() + 16);
    int at = 0;
    for (const ParameterMark& m : marks) {
        if (m.number) continue;
        const QString name = QString::fromUtf8(m.name).toLower();
        int idx = int(names.indexOf(name));
        if (idx < 0) {
            names << name;
            idx = int(names.size()) - 1;
        }
        out.append(text.constData() + at, m.offset - at);
        out.append('$').append(QByteArray::number(maxNumbered + idx + 1));
        at = m.offset + m.length;
    }
    out.append(text.constData() + at, text.size() - at);
    return QString::fromUtf8(out);
}

QByteArray inlineNullParameters(const QByteArray& sql, const std::vector<bool>& keep)
{
    std::vector<int> renumbered(keep.size() + 1, 0);
    int next = 0;
    for (size_t k = 0; k < keep.size(); ++k)
        if (keep[k]) renumbered[k + 1] = ++next;
    QByteArray out;
    out.reserve(sql.size() + 16);
    int at = 0;
    for (const ParameterMark& m : parameterMarks(sql)) {
        if (m.number <= 0 || m.number > int(keep.size())) continue;
        out.append(sql.constData() + at, m.offset - at);
        if (keep[size_t(m.number - 1)]) out.append('$').append(QByteArray::number(renumbered[size_t(m.number)]));
        else out.append("NULL");
        at = m.offset + m.length;
    }
    out.append(sql.constData() + at, sql.size() - at);
    return out;
}

} // namespace platform::db
