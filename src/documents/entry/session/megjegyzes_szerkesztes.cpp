/*
 * Lets the user edit a remark of the document's header or line as a list of text lines, with
 * ready-made snippets on offer. The double-click handlers pass a control name to
 * megjegyzesSzerkesztes, which finds the field in a constant table, reads the snippets for the
 * header's document kind and the field's place, and runs the editor callback. Accepted text goes
 * back into the row, which is left in edit state: nothing here posts it.
 */
#include "documents/entry/session/megjegyzes_szerkesztes.h"

#include <QtCore/QRegularExpression>

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"

namespace documents::entry {

namespace {

// The flag of a snippet offered on an invoice or a delivery note, by place.
struct SzovegreszHely {
    int fajta;
    const QString* kornyezet;
    const char* jelzo;
};
const SzovegreszHely kSzovegreszHelyek[] = {
    {Fajta::Szamla, &kFejMegjegyzes, "szamla_fejreszben"},
    {Fajta::Szamla, &kTetelMegjegyzes, "szamla_tetelben"},
    {Fajta::Szamla, &kFejZaradek, "szamla_labreszben"},
    {Fajta::Szallito, &kFejMegjegyzes, "szallito_fejreszben"},
    {Fajta::Szallito, &kTetelMegjegyzes, "szallito_tetelben"},
    {Fajta::Szallito, &kFejZaradek, "szallito_labreszben"},
};

const MegjegyzesMezo kMegjegyzesMezok[] = {
    {"DBMemoMegjegyzes", true, "megjegyzes", "Tétel megjegyzés", &kTetelMegjegyzes},
    {"DBMemo_megjegyzes", false, "megjegyzes", "Bizonylat megjegyzés", &kFejMegjegyzes},
    {"DBMemo_megjegyzes_csak_komissio", false, "megjegyzes_csak_komissio", "Bizonylat megjegyzés", &kFejMegjegyzes},
    {"DBMemo_zaradek", false, "egyedi_zaradek", "Bizonylat záradék (melléklet)", &kFejZaradek},
};

} // namespace

QString szovegreszSzuroSor(int bizonylatFajta, const QString& kornyezet)
{
    // The place is compared by its text, not by its address. An invoice with "tetel_megjegyzes"
    // gives "where (szamla_tetelben = 1)"; the flag name comes from the table above, so no caller
    // text enters the SQL.
    for (const SzovegreszHely& h : kSzovegreszHelyek)
        if (h.fajta == bizonylatFajta && *h.kornyezet == kornyezet)
            return QStringLiteral("    where (") + QLatin1String(h.jelzo) + QStringLiteral(" = 1)");
    // Reached by other document kinds, and by an invoice or delivery note with a place the table
    // does not list.
    return QStringLiteral("    where (egyeb_helyen = 1)");
}

QStringList szovegreszSql(int bizonylatFajta, const QString& kornyezet)
{
    return {QStringLiteral("SELECT szovegresz"), QStringLiteral("  FROm megjegyzes_szovegreszek"),
            szovegreszSzuroSor(bizonylatFajta, kornyezet), QStringLiteral("      or (mindenhol = 1)"),
            QStringLiteral("  ORDER BY hasznalat_db, szovegresz")};
}

QStringList szovegreszek(TDM& dm, int bizonylatFajta, const QString& kornyezet)
{
    return dmsql::GetSQLResultList(mainConnectionOf(dm), szovegreszSql(bizonylatFajta, kornyezet).join(u'\n'));
}

// The pointer leads into a constant table, so it stays valid and the caller must not delete it.
const MegjegyzesMezo* megjegyzesMezo(const QString& control)
{
    for (const MegjegyzesMezo& m : kMegjegyzesMezok)
        if (control == QLatin1String(m.control)) return &m;
    return nullptr;
}

bool megjegyzesSzerkesztes(DocumentSession& s, const QString& control, const MegjegyzesSzerkeszto& szerkeszto)
{
    const MegjegyzesMezo* m = megjegyzesMezo(control);
    if (!m || !szerkeszto) return false;
    platform::db::MemTable& t = m->tetel ? s.model().MemoryTable : s.model().FejMemoryTable;
    const bool szerkesztes = t.isActive() && (t.state() == DatasetState::Edit || t.state() == DatasetState::Insert);
    // An empty table is accepted only while a row is being inserted or edited; otherwise there is
    // no row to take the text.
    if (!t.isActive() || (t.isEmpty() && !szerkesztes)) return false;
    platform::db::Field& f = t.fieldByName(QString::fromLatin1(m->field));
    // "\r\n" must stand first in the pattern: with "\r" tried first, "a\r\nb" would split into
    // three lines with an empty one between.
    QStringList sorok = f.asString().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Splitting an empty text gives one empty string; the editor gets no lines instead.
    if (sorok == QStringList{QString()}) sorok.clear();
    const int fajta = headerInt(s.model().FejMemoryTable, "bizonylat_fajta");
    const QStringList reszek = szovegreszek(s.dm(), fajta, *m->kornyezet);
    if (!szerkeszto(sorok, QString::fromUtf8(m->heading), reszek)) return false;
    // Edit state is entered only after the editor returns true, so Cancel leaves the row as it
    // was.
    if (t.state() != DatasetState::Edit && t.state() != DatasetState::Insert) t.edit();
    f.setAsString(sorok.join(u'\n'));
    return true;
}

bool DBMemoMegjegyzesDblClick(DocumentSession& s, const MegjegyzesSzerkeszto& szerkeszto)
{
    return megjegyzesSzerkesztes(s, QStringLiteral("DBMemoMegjegyzes"), szerkeszto);
}

bool DBMemo_MegjegyzesDblClick(DocumentSession& s, const QString& control, const MegjegyzesSzerkeszto& szerkeszto)
{
    // Without this test a name such as "DBMemoMegjegyzes" would be found in the table and open the
    // line's remark from a header handler.
    if (control != QLatin1String("DBMemo_megjegyzes") && control != QLatin1String("DBMemo_megjegyzes_csak_komissio"))
        return false;
    return megjegyzesSzerkesztes(s, control, szerkeszto);
}

bool DBMemo_egyedi_zaradekDblClick(DocumentSession& s, const MegjegyzesSzerkeszto& szerkeszto)
{
    return megjegyzesSzerkesztes(s, QStringLiteral("DBMemo_zaradek"), szerkeszto);
}

} // namespace documents::entry
