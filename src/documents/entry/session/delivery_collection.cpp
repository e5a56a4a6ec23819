// The delivery-note collecting dialog's rules.

#include "documents/entry/session/delivery_collection.h"

#include <algorithm>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/project_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/line_fields.h"
#include "documents/entry/session/saved_statement.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace lines;

namespace {

// A LIKE pattern that matches texts beginning with `text`, taken literally.
QString kezdetMinta(const QString& text)
{
    // Worked example: the typed text 50%_a becomes 50\%\_a%, so only the last % still acts as a
    // wildcard.
    QString m;
    for (const QChar c : text) {
        // The backslash is escaped together with the two wildcards, because feltetelek() declares
        // it as the escape character. Left bare, a typed backslash would swallow the character
        // after it. An empty text would give a lone %, but feltetelek() leaves the condition out
        // before it gets that far.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) m += QLatin1Char('\\');
        m += c;
    }
    return m + QLatin1Char('%');
}

} // namespace

// The query is declared before m_dm in the class and so is initialised first. It has to take its
// connection from the parameter dm, since m_dm is not bound yet at that point.
SzallitokGyujtese::SzallitokGyujtese(TDM& dm)
    : raktar_mozgas_fej_ZQuery(&mainConnectionOf(dm))
    , m_dm(dm)
{
    raktar_mozgas_fej_ZQuery.setName(QStringLiteral("raktar_mozgas_fej_ZQuery"));
    raktar_mozgas_fej_ZQuery.setReadOnly(true);
}

// Reads one numeric column of the current user's settings row. The column name is spliced into the
// statement because an identifier cannot be bound, so pass only names fixed in the code, as
// setLista() does. Empty or non-numeric text reads as 0, which the callers treat as "not set".
int SzallitokGyujtese::setupInt(const char* oszlop) const
{
    QString v;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT %1 FROM _setup WHERE userid = $1 LIMIT 1").arg(QString::fromLatin1(oszlop)), v,
                        {IniFunct::MainTable.UserId});
    return v.trimmed().toInt();
}

// The inputs become filters first and setLista() comes last, because it runs the list query with
// whatever the filters hold by then. The previous choice is dropped here too, so reopening the
// dialog starts with nothing chosen.
void SzallitokGyujtese::FormShow()
{
    // Dates the caller has set are kept; only an invalid date gets its default. The upper default
    // is the end of the current year rather than today, so documents dated later in the year are
    // listed as well.
    if (!datum1.isValid()) datum1 = QDate(2000, 1, 1);
    if (!datum2.isValid()) datum2 = QDate(QDate::currentDate().year(), 12, 31);
    megjegyzesSzuro.clear();
    CloseLookup(m_dm, QStringLiteral("raktar_nevek"));
    projektSzoveg.clear();
    if (projektKod != 0) {
        TProjektInfo p;
        dmprojects::GetProjektInfo(mainConnectionOf(m_dm), projektKod, p);
        projektSzoveg = p.helyszin + QStringLiteral("; ") + p.leiras + QStringLiteral("; ") + p.megjegyzes;
    }
    // The partner filter starts with the document's own partner alone. With code 0 the list stays
    // empty, and feltetelek() then sets no partner condition at all.
    partnerek.clear();
    if (partnerKod != 0) {
        TPartnerInfo p;
        lookupsOf(m_dm).GetPartnerInfo(partnerKod, 0, 0, p);
        partnerek << Partner{partnerKod, p.nev};
    }
    valasztottak.clear();
    setLista(Lista::Szallito);
}

// Rebuilds the warehouses and their ticks from scratch. It runs on each change of list, so ticks
// the user set on the previous list are lost and the caller's warehouse is ticked again.
void SzallitokGyujtese::raktarLista()
{
    raktarak.clear();
    bejeloltRaktarak.clear();
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("select kod, lang_0000040e from raktar_nevek where (kod <> 0) and (hasznalatban = 1)"
                       " order by raktar_tipus, lang_0000040e"));
    for (int i = 0; i < r.rowCount(); ++i) raktarak << Raktar{int(r.asInteger(i, 0)), r.asString(i, 1)};
    // The code is ticked without checking that it is among the warehouses just read. A warehouse
    // no longer in use therefore still filters the list, although it has no row to show.
    if (raktarKod != 0) bejeloltRaktarak.insert(raktarKod);
    raktarListaEngedelyezett = setupInt("kizarolagos_raktar") == 0;
    QString adoszam;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
    // For owners with this switch the work sheet list ticks every warehouse read above and locks
    // the ticks, overriding what the user's setting allowed. The warehouse condition is still
    // built, now with one branch for each of them.
    if (m_lista == Lista::Munkalap && owners::ownerSwitches(adoszam.trimmed()).worksheetsCollectedFromAnyWarehouse) {
        for (const Raktar& r : raktarak) bejeloltRaktarak.insert(r.kod);
        raktarListaEngedelyezett = false;
    }
}

// Reads m_lista, so the list must be set before the call. Project hand-overs take the movement
// types linked to 13 and advance invoices those linked to 5, while delivery notes and work sheets
// share 4.
void SzallitokGyujtese::mozgasnemLista()
{
    const int kapcsolat = m_lista == Lista::ProjektSzallito ? 13 : m_lista == Lista::Eloleg ? 5 : 4;
    const QString sql = QStringLiteral(
        "select m.kod, m.lang_0000040e from mozgasnem m, raktar_nevek f, raktar_nevek c"
        "  where m.forras_raktar = f.kod and m.cel_raktar = c.kod and tipus = 2"
        "   and (bizonylat_kapcsolat = $1::integer) and m.sztorno = 0 order by m.lang_0000040e");
    mentettLekerdezes(QStringLiteral("Szallitok_gyujteseForm_MozgasnemZQuery.sql"), sql, {kapcsolat});
    const Result r = mainConnectionOf(m_dm).exec(sql, {kapcsolat});
    mozgasnemek.clear();
    for (int i = 0; i < r.rowCount(); ++i) mozgasnemek << Partner{int(r.asInteger(i, 0)), r.asString(i, 1)};
}

// The order matters: m_lista steers both list builders, mozgasnemek must be filled before its
// first entry can serve as the default, and Frissit() comes last because it reads the warehouses
// and the movement type set here.
void SzallitokGyujtese::setLista(Lista lista)
{
    m_lista = lista;
    raktarLista();
    mozgasnemLista();
    // This only marks the field. The query still runs, and with project code 0 it looks for
    // documents whose project is 0.
    projektHianyzik = lista == Lista::ProjektSzallito && projektKod == 0;
    const char* beallitas = "szallito_mozgasnem";
    const char* modosithato = "szallito_mozgasnemmezo_modosithato";
    const char* masneven = "szamla_szallitobol_masneven";
    if (lista == Lista::ProjektSzallito) {
        beallitas = "projektfelhasznalas_mozgasnem";
        modosithato = "projektfelhasznalas_mozgasnemmezo_modosithato";
    } else if (lista == Lista::Eloleg) {
        beallitas = "szamla_mozgasnem";
        modosithato = "szamla_mozgasnemmezo_modosithato";
        masneven = "szamla_elolegszamlabol_masneven";
    }
    mozgasnem = setupInt(beallitas);
    // A movement type from the settings is taken as it is, and a second setting decides whether
    // the user may change it. Without one, the first type by name is preselected and stays
    // changeable: with types 7 and 3 in name order, 7 is chosen.
    if (mozgasnem != 0) {
        mozgasnemModosithato = setupInt(modosithato) == 1;
    } else {
        // When no movement type fits, the value stays 0 and feltetelek() omits the condition, so
        // documents of every movement type are listed.
        mozgasnem = mozgasnemek.isEmpty() ? 0 : mozgasnemek.first().kod;
        mozgasnemModosithato = true;
    }
    partnerGombEngedelyezett = setupInt(masneven) == 1;
    Frissit();
}

// Adds to the filter only. The list is not queried again here, so the caller has to call Frissit()
// for the new partner to take effect.
bool SzallitokGyujtese::partnerHozzaadas(int kod)
{
    TPartnerInfo p;
    lookupsOf(m_dm).GetPartnerInfo(kod, 0, 0, p);
    QString tipus;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT partner_tipus FROM partner WHERE kod = $1::integer"), tipus, {kod});
    // Types 1 and 3 pass; any other value, or a type that could not be read and so converts to 0,
    // is refused with the message.
    if (tipus.toInt() != 1 && tipus.toInt() != 3) {
        platform::ui::showMessage(QStringLiteral("A kiválasztott partner nem vevő vagy vevő/beszállító besorolású!"),
                                  QStringLiteral("Kiválasztás hiba."));
        return false;
    }
    // A partner already in the filter counts as success, but is not entered twice, which keeps the
    // OR chain in the query free of repeats.
    for (const Partner& m : partnerek)
        if (m.kod == kod) return true;
    partnerek << Partner{kod, p.nev};
    return true;
}

// Returns conditions that each begin with "and", so the caller's statement needs a where clause
// before them. Placeholders are numbered from the length of `ertekek`: values the caller binds
// itself must be in the list already, under the numbers it wrote into its own text.
QString SzallitokGyujtese::feltetelek(QVariantList& ertekek, int fajta, bool mozgasnemSor) const
{
    auto ertek = [&ertekek](const QVariant& v) {
        // The value is appended before the number is taken, which makes the number 1-based. On an
        // empty list the first value becomes $1; after one value of the caller's it becomes $2.
        ertekek << v;
        return QStringLiteral("$%1").arg(ertekek.size());
    };
    QString sql;
    if (mozgasnemSor && mozgasnem != 0)
        sql += QStringLiteral(" and raktar_mozgas_fej.mozgasnem_kod = ") + ertek(mozgasnem) + QStringLiteral("::integer");
    if (!partnerek.isEmpty()) {
        QStringList p;
        for (const Partner& m : partnerek)
            p << QStringLiteral("(raktar_mozgas_fej.partner_kod = ") + ertek(m.kod) + QStringLiteral("::integer)");
        sql += QStringLiteral(" and (") + p.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    // Both sides are raised to upper case, so the remark matches regardless of case. The escape
    // clause must name the same character that kezdetMinta() puts before the wildcards.
    if (!megjegyzesSzuro.isEmpty())
        sql += QStringLiteral(" and upper(raktar_mozgas_fej.megjegyzes) like upper(") + ertek(kezdetMinta(megjegyzesSzuro))
               + QStringLiteral("::text) escape '\\'");
    // The project condition is set even for code 0, so a document without a project is offered
    // only notes without one. The currency must match exactly as well, and both date limits are
    // inclusive.
    sql += QStringLiteral(" and raktar_mozgas_fej.projekt = ") + ertek(projektKod) + QStringLiteral("::integer");
    sql += QStringLiteral(" and raktar_mozgas_fej.deviza_nev = ") + ertek(deviza) + QStringLiteral("::text");
    sql += QStringLiteral(" and raktar_mozgas_fej.datum >= ") + ertek(datum1) + QStringLiteral("::date");
    sql += QStringLiteral(" and raktar_mozgas_fej.datum <= ") + ertek(datum2) + QStringLiteral("::date");
    // Drops both halves of a cancellation: the document that was cancelled and the one that
    // cancels it.
    sql += QStringLiteral(" and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)"
                          " and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)");
    sql += QStringLiteral(" and (raktar_mozgas_fej.bizonylat_fajta = ") + ertek(fajta) + QStringLiteral("::integer)");
    if (!bejeloltRaktarak.isEmpty()) {
        QStringList r;
        QList<int> kodok = bejeloltRaktarak.values();
        // A QSet has no fixed order. Sorting makes the same ticks give the same statement with the
        // same order of values.
        std::sort(kodok.begin(), kodok.end());
        for (int k : kodok)
            r << QStringLiteral("(raktar_mozgas.forras_raktar_kod = ") + ertek(k) + QStringLiteral("::integer)");
        sql += QStringLiteral(" and (") + r.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    // Compares with <> 0 rather than > 0, so lines with a negative quantity count as open too. 10
    // with 4 invoiced leaves 6 and stays; 10 with 10 drops out; -3 with 0 stays. A document
    // without any line cannot pass this condition, even though Frissit() uses a left join.
    sql += QStringLiteral(" and ((raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva) <> 0)");
    return sql;
}

namespace {

// Serves as both the select list and the group by list of two statements, so a column added here
// stays grouped in both. valaszt() reads the key, number, kind, fulfilment date and remark from
// these columns.
const QString kFejOszlopok = QStringLiteral(
    "raktar_mozgas_fej.kod, raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.projekt,"
    " raktar_mozgas_fej.bizonylat_fajta, raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.hivszam,"
    " raktar_mozgas_fej.datum, raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf,"
    " raktar_mozgas_fej.netto_arbevetel_vegosszeg, raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf,"
    " raktar_mozgas_fej.brutto_arbevetel_vegosszeg, raktar_mozgas_fej.megjegyzes, raktar_mozgas_fej.deviza_nev,"
    " partner.nev, partner.orszag, partner.iszam, partner.telepules, partner.cim, partner.adoszam");

} // namespace

void SzallitokGyujtese::Frissit()
{
    QVariantList ertekek;
    // The sums and the count cover only the lines that pass the conditions, so an unticked
    // warehouse adds nothing. A line of 10 at a gross 127 with 4 already invoiced adds 6 * 127 =
    // 762 to the outstanding amount.
    const QString sql =
        QStringLiteral("select ") + kFejOszlopok
        + QStringLiteral(", SUM(raktar_mozgas.brutto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as fennallo_huf,"
                         " SUM(raktar_mozgas.brutto_egysegar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as fennallo,"
                         " Count(raktar_mozgas.raktar_mozgas_bizonylat) as tetelszam"
                         "  from raktar_mozgas_fej"
                         "   LEFT JOIN raktar_mozgas ON raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"
                         "   INNER JOIN partner ON raktar_mozgas_fej.partner_kod = partner.kod"
                         "  WHERE true")
        + feltetelek(ertekek, int(m_lista), true) + QStringLiteral(" group by ") + kFejOszlopok
        + QStringLiteral(" order by raktar_mozgas_fej.kod");
    mentettLekerdezes(QStringLiteral("Szallitok_gyujteseForm_raktar_mozgas_fej_ZQuery.sql"), sql, ertekek);
    auto& q = raktar_mozgas_fej_ZQuery;
    q.close();
    q.sql().setText(sql);
    // The number of values changes with the filters, so bindings left from the previous run are
    // cleared before the new ones are set. Parameters count from 1 and the list from 0.
    q.clearParams();
    for (int i = 0; i < ertekek.size(); ++i) q.setParam(i + 1, ertekek[i]);
    q.open();
}

// Copies the current row of `q` into the choice. `tipus` comes from the caller and may differ from
// the row's own kind, as it does for advance invoices taken along with delivery notes.
void SzallitokGyujtese::valaszt(platform::db::Dataset& q, int tipus)
{
    Valasztott v;
    v.fejKod = num(q, "kod");
    v.bizonylatszam = txt(q, "bizonylatszam");
    v.fajta = num(q, "bizonylat_fajta");
    v.tipus = tipus;
    v.megjegyzes = txt(q, "megjegyzes").trimmed();
    v.teljDatum = fld(q, "telj_datum").asDate();
    // A document can be chosen once. This matters when the advance invoice list itself is taken
    // whole, as the second query then finds the same documents again.
    for (const Valasztott& m : valasztottak)
        if (m.fejKod == v.fejKod) return;
    valasztottak << v;
}

// Replaces the earlier choice instead of adding to it. With the list closed or empty, the choice
// ends up empty.
void SzallitokGyujtese::Kivalaszt(const QList<int>& sorok)
{
    valasztottak.clear();
    auto& q = raktar_mozgas_fej_ZQuery;
    if (!q.isActive() || q.isEmpty()) return;
    if (sorok.isEmpty()) {
        valaszt(q, int(m_lista));
        return;
    }
    const int vissza = q.recNo();
    for (int sor : sorok) {
        // Row numbers from the grid start at 0 and record numbers at 1, so row 0 is record 1. The
        // cursor is put back on its former record after the loop.
        q.setRecNo(sor + 1);
        valaszt(q, int(m_lista));
    }
    q.setRecNo(vissza);
}

// Works in two steps: it takes all rows of the list, then looks for advance invoices under the
// same partner, project, currency, date and warehouse filters. The listed documents are already in
// the choice before the question, so answering No keeps them.
void SzallitokGyujtese::Kivalasztas_minden_tetel()
{
    valasztottak.clear();
    auto& q = raktar_mozgas_fej_ZQuery;
    if (q.isActive())
        for (q.first(); !q.eof(); q.next()) valaszt(q, int(m_lista));
    // The partner's advance invoices, by the user's invoice movement type
    // (the list's first without one), while a movement type is chosen.
    QVariantList ertekek;
    int elolegMozgasnem = setupInt("szamla_mozgasnem");
    if (elolegMozgasnem == 0) {
        const Result r = mainConnectionOf(m_dm).exec(QStringLiteral(
            "select m.kod from mozgasnem m where tipus = 2 and bizonylat_kapcsolat = 5 and m.sztorno = 0"
            " order by m.lang_0000040e limit 1"));
        elolegMozgasnem = r.rowCount() ? int(r.asInteger(0, 0)) : 0;
    }
    QString sql = QStringLiteral("select ") + kFejOszlopok
                  + QStringLiteral("  from raktar_mozgas_fej, raktar_mozgas, partner"
                                   "  where raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"
                                   "    and raktar_mozgas_fej.partner_kod = partner.kod");
    if (mozgasnem != 0 && elolegMozgasnem != 0) {
        // This value has to go in before feltetelek() runs: it is written as $1 in the text, and
        // the shared conditions then go on from $2.
        ertekek << elolegMozgasnem;
        sql += QStringLiteral(" and raktar_mozgas_fej.mozgasnem_kod = $1::integer");
    }
    // The shared movement type condition is switched off, because `mozgasnem` belongs to the
    // pressed list and would not fit the advance invoices.
    sql += feltetelek(ertekek, int(Lista::Eloleg), false) + QStringLiteral(" group by ") + kFejOszlopok
           + QStringLiteral(" order by raktar_mozgas_fej.kod");
    mentettLekerdezes(QStringLiteral("Szallitok_gyujteseForm_raktar_mozgas_fej_eszamla_ZQuery.sql"), sql, ertekek);
    auto e = dmsql::GetSQLResultTable(mainConnectionOf(m_dm), sql, ertekek);
    if (e->isEmpty()) return;
    if (platform::ui::askQuestion(QStringLiteral("Ennek a partnernak van(nak) előleg számlái is. Az előleg számla(k) is "
                                                 "beszámításra kerüljenek?"),
                                  QStringLiteral("Előlegszámlák"),
                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        return;
    // Advance invoices added here carry the pressed list's type.
    for (e->first(); !e->eof(); e->next()) valaszt(*e, int(m_lista));
}

// This and the three lists below follow the order of `valasztottak`, so the same index means the
// same document in all of them.
QStringList SzallitokGyujtese::bizonylatszamok() const
{
    QStringList l;
    for (const Valasztott& v : valasztottak) l << v.bizonylatszam;
    return l;
}

QStringList SzallitokGyujtese::fajtak() const
{
    QStringList l;
    for (const Valasztott& v : valasztottak) l << QString::number(v.fajta);
    return l;
}

QStringList SzallitokGyujtese::megjegyzesek() const
{
    QStringList l;
    for (const Valasztott& v : valasztottak) l << v.bizonylatszam + QLatin1Char('=') + v.megjegyzes;
    return l;
}

QStringList SzallitokGyujtese::teljesitesek() const
{
    QStringList l;
    // An invalid fulfilment date gives an empty text, leaving the number and the equals sign.
    for (const Valasztott& v : valasztottak)
        l << v.bizonylatszam + QLatin1Char('=') + v.teljDatum.toString(QStringLiteral("yyyy.MM.dd."));
    return l;
}

} // namespace documents::entry
