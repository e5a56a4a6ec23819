/*
 * Keeps the tax form templates in the _abev table in step with the CSV files in the "abev" folder
 * beside the program, and reads, saves and deletes their stored values. A form's values are one
 * text column of "name=value" lines, split into a list on reading and joined with CRLF on writing.
 * The sync only adds lines for missing fields, so values already entered survive a changed
 * template.
 */
#include "tax/abev_fields.h"

#include <QtCore/QDir>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/tax_forms.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"

namespace tax {

namespace {
// This program's key for the sync's transaction lock.
constexpr qlonglong kSyncLockKey = 7104162;
} // namespace

// Tells by the first character whether a field has a name of its own, which is taken to start with
// a lower-case letter: "adoszam" passes, "A01" and an empty name do not. The accented Hungarian
// letters are listed separately because they lie outside a to z.
bool IsNamedField(const QString& name)
{
    if (name.isEmpty()) return false;
    const QChar c = name.at(0);
    if (c >= u'a' && c <= u'z') return true;
    return QStringLiteral("áéóőöúűü").contains(c);
}

// Keeps the existing lines as they are and appends "name=" for each named field not yet held,
// walking the names from last to first. With the line "nev=X" and the names nev, cim, A01, adoszam
// the result is "nev=X", "adoszam=", "cim=".
QStringList MergeFieldNames(const QStringList& valueLines, const QStringList& fieldNames)
{
    QStringList out = valueLines;
    QStringList held;
    // The text before the first '=' is the name, so a value may itself contain '='.
    for (const QString& l : valueLines) held << l.section(u'=', 0, 0);
    for (auto it = fieldNames.crbegin(); it != fieldNames.crend(); ++it) {
        if (!IsNamedField(*it) || held.contains(*it)) continue;
        out << *it + u'=';
        // Remembers the name just added, so a field that occurs twice in the template gets one
        // line.
        held << *it;
    }
    return out;
}

QStringList SyncAbevForms(TDM& dm)
{
    const QDir dir(IniFunct::ExeDir() + QStringLiteral("abev"));
    const QStringList files = dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    QStringList forms;
    platform::db::Connection& conn = mainConnectionOf(dm);
    platform::db::Transaction tx = platform::db::Transaction::joinOrBegin(conn);
    // Held until the transaction ends, so two workstations cannot sync at the same time. Without
    // it both could find a form missing in the NOT EXISTS test below and both insert it.
    conn.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1)"), {kSyncLockKey});
    for (const QString& file : files) {
        // Cuts the four characters of ".csv": "form_a.csv" becomes "form_a".
        const QString form = file.left(file.size() - 4);
        conn.exec(QStringLiteral("INSERT INTO _abev (nev) SELECT $1 WHERE NOT EXISTS (SELECT 1 FROM _abev WHERE nev = $1)"),
                  {form});
        TaxFormsService taxForms = taxFormsOf(dm);
        platform::db::MemTable& table = taxForms.ANYK_kbmMemTable();
        // A file that cannot be read is left out of the returned list, and no stored values are
        // changed for it.
        if (!taxForms.ANYK_ReadData(table, dir.filePath(file))) continue;
        QStringList names;
        for (table.first(); !table.eof(); table.next()) names << table.fieldByName(QStringLiteral("MezoNeve")).asString();
        const platform::db::Result r =
            conn.exec(QStringLiteral("SELECT kod, mezok FROM _abev WHERE nev = $1 ORDER BY kod"), {form});
        // The name may occur in more than one row, so each is merged on its own and updated by its
        // kod.
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList lines;
            for (QString l : (r.isNull(i, 1) ? QString() : r.asString(i, 1)).split(u'\n', Qt::SkipEmptyParts)) {
                if (l.endsWith(u'\r')) l.chop(1);
                if (!l.isEmpty()) lines << l;
            }
            const QStringList merged = MergeFieldNames(lines, names);
            // The comparison is with the cleaned lines, so a row that lacks no field is not
            // written, even if its line ends or blank lines differ.
            if (merged != lines)
                conn.exec(QStringLiteral("UPDATE _abev SET mezok = $1 WHERE kod = $2"),
                          {merged.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), r.asInteger(i, 0)});
        }
        forms << form;
    }
    tx.commit();
    return forms;
}

// Returns the stored lines without line ends or blank lines. An unknown code and a NULL column
// both give an empty list, so the caller cannot tell them apart.
QStringList AbevValues(TDM& dm, int kod)
{
    const platform::db::Result r = mainConnectionOf(dm).exec(QStringLiteral("SELECT mezok FROM _abev WHERE kod = $1"), {kod});
    QStringList lines;
    if (r.rowCount() == 0 || r.isNull(0, 0)) return lines;
    for (QString l : r.asString(0, 0).split(u'\n', Qt::SkipEmptyParts)) {
        if (l.endsWith(u'\r')) l.chop(1);
        if (!l.isEmpty()) lines << l;
    }
    return lines;
}

// Replaces the whole text, so the caller must pass all lines, not just the changed ones. Each line
// ends in CRLF, the last one too: "a=1", "b=2" is stored as "a=1\r\nb=2\r\n".
void SaveAbevValues(TDM& dm, int kod, const QStringList& lines)
{
    mainConnectionOf(dm).exec(QStringLiteral("UPDATE _abev SET mezok = $1 WHERE kod = $2"),
                        {lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), kod});
}

QString AbevDeleteQuestion() { return QStringLiteral("Törölhető a kijelölt tétel?"); }

// An empty string means that deletion is allowed; otherwise the text is the reason to show the
// user.
QString AbevDeleteRefusal()
{
    return IniFunct::MainTable.UserSuperuser == 1
               ? QString()
               : QStringLiteral("Nyomtatvány törléséhez rendszergazdai jogosultság szükséges!");
}

void DeleteAbevForm(TDM& dm, int kod)
{
    // The right is tested here as well, so a caller that skipped AbevDeleteRefusal still cannot
    // delete.
    if (const QString why = AbevDeleteRefusal(); !why.isEmpty()) throw platform::UserError(why);
    const platform::db::Result r =
        mainConnectionOf(dm).exec(QStringLiteral("DELETE FROM _abev WHERE kod = $1 RETURNING nev"), {kod});
    // RETURNING gives the name of the row just removed, which could not be read afterwards. If the
    // code matched nothing, nothing is logged.
    if (r.rowCount() > 0) auditOf(dm).AddLogItem(QStringLiteral("ABEV nyomtatvány törlése"), r.asString(0, 0));
}

// Upper on both sides makes the name filter ignore case. The caller has to bind :nev, with its own
// wildcards if part of a name should match.
QStringList AbevListSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from _abev"), QStringLiteral("  where Upper(nev) like Upper(:nev)"),
            QString(), QStringLiteral("  order by nev")};
}

} // namespace tax
