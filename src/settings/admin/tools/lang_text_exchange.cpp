/*
 * Exports the program's texts as line-by-line lists for translation and loads translated lines
 * back into the database. GenerateLangText returns the Hungarian lines, the current translations
 * and the row codes, all three in the same order. RtfLines reduces a translated file to plain
 * lines, and LoadLangText pairs line i with code i. Position is the only link between a line and
 * its row, so the codes must come from the list the translator worked from.
 */
#include "settings/admin/tools/lang_text_exchange.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/rtf/rtf.h"
#include "settings/settings_rights.h"

namespace settings {

// The comparison is exact, so "angol" or an empty text gives None.
LangTarget LangTargetFromText(const QString& text)
{
    if (text == QStringLiteral("Angol")) return LangTarget::Angol;
    if (text == QStringLiteral("Német")) return LangTarget::Nemet;
    return LangTarget::None;
}

namespace {

// The column of a target language: from this fixed pair only.
QString langColumn(LangTarget target)
{
    // Every target other than Angol, None included, gets the German column, so callers must deal
    // with None first, as both do here.
    return target == LangTarget::Angol ? QStringLiteral("lang_00000409") : QStringLiteral("lang_00000407");
}

QString langCaption() { return QStringLiteral("Nyelvi adattábla"); }

} // namespace

LangTextExport GenerateLangText(platform::db::Connection& conn, LangTarget target)
{
    LangTextExport out;
    if (target == LangTarget::None) return out;
    const QString column = langColumn(target);
    const platform::db::Result r = conn.exec(QStringLiteral("SELECT kod, lang_0000040e, %1 AS forditas FROM lang_text "
                                                            "ORDER BY lang_formname, lang_object, lang_object_type")
                                                 .arg(column));
    for (int i = 0; i < r.rowCount(); ++i) {
        QString hu = r.asString(i, QStringLiteral("lang_0000040e"));
        // Breaks are removed, not replaced by a space: "Név\r\nCím" becomes "NévCím". A text left
        // on two lines would shift all later lines away from their codes.
        hu.remove(QLatin1Char('\n'));
        hu.remove(QLatin1Char('\r'));
        out.hungarian << hu;
        out.codes << int(r.asInteger(i, QStringLiteral("kod")));
        // Stored translations keep their own line breaks out of the list, so
        // that the right box stays line by line with the left one.
        QString tr = r.asString(i, QStringLiteral("forditas"));
        tr.remove(QLatin1Char('\n'));
        tr.remove(QLatin1Char('\r'));
        out.translated << tr;
    }
    return out;
}

QStringList RtfLines(const QByteArray& rtf)
{
    QTextDocument doc;
    if (!platform::rtf::readRtf(rtf, doc))
        throw platform::UserError(QStringLiteral("A kiválasztott fájl nem RTF formátumú."), langCaption());
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // A line break inside a paragraph starts a new line as well.
        const QStringList parts = b.text().split(QChar::LineSeparator);
        // A paragraph holding one such break adds two lines. Empty lines between texts are kept,
        // since each still stands for a row.
        lines << parts;
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString LangCountMismatchMessage(int lines, int codes)
{
    return QStringLiteral("A fájl sorainak száma (%1) eltér a generált lista sorainak számától (%2).\r"
                          "Az adatok nem kerültek betöltésre.")
        .arg(lines)
        .arg(codes);
}

// Both checks come before the transaction opens, so a missing language or a wrong count never
// starts one. Two empty lists pass, write nothing and return 0.
int LoadLangText(platform::db::Connection& conn, LangTarget target, const QList<int>& codes,
                 const QStringList& lines)
{
    if (target == LangTarget::None)
        throw platform::UserError(QStringLiteral("Válassza ki a nyelvet!"), langCaption());
    // With 500 codes and 499 lines, there is no telling which line is missing, so the whole file
    // is refused.
    if (lines.size() != codes.size())
        throw platform::UserError(LangCountMismatchMessage(int(lines.size()), int(codes.size())), langCaption());
    // Only %1 is filled in here, with the column name; $1 and $2 stay as parameters for the text
    // and the row's kod.
    const QString sql = QStringLiteral("UPDATE lang_text SET %1 = $1 WHERE kod = $2").arg(langColumn(target));
    platform::db::Transaction tx(conn);
    // The program's texts are everyone's: a superuser only, as the database
    // holds the flag now.
    requireSuperuser(conn, IniFunct::MainTable.UserId);
    // The commit comes after the loop, so a failure at any line keeps the earlier ones from being
    // committed.
    for (qsizetype i = 0; i < lines.size(); ++i) conn.exec(sql, {lines[i], codes[i]});
    tx.commit();
    return int(lines.size());
}

// Prepares the query for the form, which opens it when shown.
void SetUpLangTextQuery(TZQuery& q)
{
    q.setObjectName(QStringLiteral("Lang_textZQuery"));
    q.sql().setLines({QStringLiteral("select *"), QStringLiteral("  from lang_text"),
                      QStringLiteral("  order by Lang_FormName, Lang_Object, Lang_Object_Type")});
    q.setUpdateTable(QStringLiteral("lang_text"));
}

} // namespace settings
