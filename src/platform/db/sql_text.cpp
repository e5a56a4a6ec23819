#include "platform/db/sql_text.h"

#include <QtCore/QRegularExpression>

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

QString quoteIdentifier(const QString& name)
{
    static const QRegularExpression part(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QStringList parts = name.split(u'.');
    QStringList quoted;
    for (const QString& p : parts) {
        if (!part.match(p).hasMatch() || parts.size() > 2)
            throw DbError(QString(), QStringLiteral("invalid SQL identifier: %1").arg(name));
        quoted << u'"' + p + u'"';
    }
    return quoted.join(u'.');
}

namespace {
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
} // namespace

QString bindNamedParameters(const QString& sql, QStringList& names)
{
    names.clear();
    // First pass: the highest $n already in the text (outside quotes is
    // enough for numbering; a false hit only skips a number).
    int maxNumbered = 0;
    static const QRegularExpression dollar(QStringLiteral("\\$(\\d+)"));
    for (auto it = dollar.globalMatch(sql); it.hasNext();) maxNumbered = std::max(maxNumbered, it.next().captured(1).toInt());

    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // 'text' with '' inside; E'..' also allows backslash escapes.
            const bool backslash = c == u'\'' && i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e')
                && (i < 2 || !isIdentChar(sql[i - 2]));
            int j = i + 1;
            while (j < n) {
                if (backslash && sql[j] == u'\\') { j += 2; continue; }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u'$' && i + 1 < n && !sql[i + 1].isDigit() && (i == 0 || !isIdentChar(sql[i - 1]))) {
            // Dollar quote $tag$ ... $tag$
            int j = i + 1;
            while (j < n && isIdentChar(sql[j])) ++j;
            if (j < n && sql[j] == u'$') {
                const QString tag = sql.mid(i, j + 1 - i);
                int end = sql.indexOf(tag, j + 1);
                end = end < 0 ? n : end + int(tag.size());
                out += sql.mid(i, end - i);
                i = end;
            } else {
                out += c;
                ++i;
            }
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
                   && (i == 0 || !isIdentChar(sql[i - 1]))) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            int idx = int(names.indexOf(name));
            if (idx < 0) {
                names << name;
                idx = int(names.size()) - 1;
            }
            out += u'$' + QString::number(maxNumbered + idx + 1);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace platform::db
