/*
 * Lists the hotel booking documents with filters and sorting, shows the lines of the current one
 * and deletes bookings. Lista holds a query of fixed line positions: sablon lays it out once, and
 * listaEpites rewrites the condition and sort lines from szuro, rendezes and csokkeno before each
 * opening. Changing a filter or the sort therefore has no effect until Frissites runs, which also
 * reopens Tetelek for the current row. An invoice that is neither cancelled nor cancelling, as
 * kElo defines it, gives the list its invoice number, drives one filter and blocks deletion.
 */
#include "hotel/booking/foglalasok.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/dm_storno_tx.h"
#include "data/document_kinds.h"
#include "data/ini_funct_text.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/read_only_query.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace hotel {

namespace {

namespace Fajta = ::kinds::Fajta;

// An invoice counts while neither it nor the document is a cancellation:
// a cancelling document carries its invoice's source link too.
const QString kElo = QStringLiteral(" and rmf_i.sztornozo_bizonylat_kod = 0 and rmf_i.sztornozott_bizonylat_kod = 0");

// Put before a column name in rendezes, it sorts by currency first. listaEpites cuts it off before
// checking the column and puts it back in the SQL.
const QString kDevizaElotag = QStringLiteral("deviza_nev, ");

// The select and its joins take the first 23 lines; the rest are blank places for listaEpites,
// which addresses them by number (30 to 45). A line added to the fixed part is harmless only while
// it stays clear of those numbers. The booking header is LEFT JOINed, so a document without one is
// still listed, with status 0 and the text 'Foglalási lap'. The partner and text tables are INNER
// JOINed and must have their row.
QStringList sablon()
{
    QStringList l = {
        QStringLiteral("select raktar_mozgas_fej.*, _57_foglalas_fej.statusz_kod, _57_foglalas_fej.erkezes_datum,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_nev as nev, bizonylatszoveg_fej.partner_orszag as orszag,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_iszam as iszam, bizonylatszoveg_fej.partner_telepules as telepules,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_cim as cim, bizonylatszoveg_fej.partner_adoszam as adoszam,"),
        QStringLiteral("  bizonylatszoveg_fej.mozgasnem_nev as mozgasnem, bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_szla,"),
        QStringLiteral("  bizonylatszoveg_fej.munkatars_nev as atvevo,"),
        QStringLiteral("  (SELECT rmf_i.bizonylatszam FROM raktar_mozgas_fej rmf_i WHERE rmf_i.forras_bizonylat_fajta = :fajta")
            + kElo + QStringLiteral(" AND rmf_i.forras_bizonylat_kod = raktar_mozgas_fej.kod ORDER BY rmf_i.kod LIMIT 1) as szamlaszam,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_eng_szam as eng_szam,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_ostermeloi_szam as ostermeloi_szam, bizonylatszoveg_fej.fizetesmod_zaradek,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_nev as postacim_nev,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_orszag as postacim_orszag,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_iszam as postacim_iszam,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_telepules as postacim_telepules,"),
        QStringLiteral("  bizonylatszoveg_fej.partner_postacim_cim as postacim_cim,"),
        QStringLiteral("  CASE WHEN raktar_mozgas_fej.netto_kedvezmeny > 0 THEN raktar_mozgas_fej.netto_kedvezmeny ELSE 0 END as kedvezmeny,"),
        QStringLiteral("  CASE WHEN raktar_mozgas_fej.netto_kedvezmeny_huf > 0 THEN raktar_mozgas_fej.netto_kedvezmeny_huf ELSE 0 END as kedvezmeny_huf,"),
        QStringLiteral("  CAST(raktar_mozgas_fej.megjegyzes AS text) as megjegyzes_text, ''::text as bizonylat_fajta_nev,"
                       " ''::text as ajanlat_elfogadva, ''::text as sztorno_info,"),
        QStringLiteral("  CASE COALESCE(_57_foglalas_fej.statusz_kod, 0) WHEN 1 THEN 'Szállás ajánlat' WHEN 2 THEN 'Visszaigazolás'"
                       " WHEN 3 THEN 'Elszámoló lap' ELSE 'Foglalási lap' END as statusz_szoveg,"),
        QStringLiteral("  partner.szoveges_kod as partner_szoveges_kod"),
        QStringLiteral("  from raktar_mozgas_fej"),
        QStringLiteral("    INNER JOIN bizonylatszoveg_fej ON raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod"),
        QStringLiteral("    INNER JOIN partner ON raktar_mozgas_fej.partner_kod = partner.kod"),
        QStringLiteral("    LEFT JOIN _57_foglalas_fej ON raktar_mozgas_fej.kod = _57_foglalas_fej.fej_kod"),
    };
    while (l.size() < 83) l << QString();
    return l;
}

} // namespace

// Gives the same texts as the CASE for statusz_szoveg in sablon; a new status has to be added in
// both places. 0 and unknown values fall to the default.
QString statuszSzoveg(int statusz)
{
    switch (statusz) {
    case 1: return QStringLiteral("Szállás ajánlat");
    case 2: return QStringLiteral("Visszaigazolás");
    case 3: return QStringLiteral("Elszámoló lap");
    default: return QStringLiteral("Foglalási lap");
    }
}

// Completes a typed number to the stored form, year, slash and seven digits: 2024 and " 123 "
// become 0000000123, cut to its last seven characters, so 2024/0000123.
QString foglalasSzamKeresett(int ev, const QString& szam)
{
    return QString::number(ev) + QLatin1Char('/') + (QStringLiteral("0000000") + szam.trimmed()).right(7);
}

// Empty means there is no valid invoice, and Torles relies on exactly that. With several invoices
// the one with the lowest key is given, the same choice as the szamlaszam column of the list
// makes.
QString foglalasSzamlaja(TDM& dm, int fejKod)
{
    const auto r = mainConnectionOf(dm).execPrepared(
        QStringLiteral("SELECT rmf_i.bizonylatszam FROM raktar_mozgas_fej rmf_i WHERE rmf_i.forras_bizonylat_fajta = $1::integer")
            + kElo + QStringLiteral(" AND rmf_i.forras_bizonylat_kod = $2::integer ORDER BY rmf_i.kod LIMIT 1"),
        {Fajta::HotelFoglalas, fejKod});
    if (r.rowCount() == 0) return {};
    const QString szam = r.isNull(0, 0) ? QString() : r.asString(0, 0);
    // A saved invoice without a number still counts.
    return szam.isEmpty() ? QStringLiteral("?") : szam;
}

// Only sets the query texts and today's period; nothing is listed until Frissites runs. The day
// comes from the audit service, not from this computer's clock. In the line query the item, unit
// and VAT rate are inner joined, so a line appears only when all three have their row.
Foglalasok::Foglalasok(TDM& dm)
    : Lista(&mainConnectionOf(dm))
    , Tetelek(&mainConnectionOf(dm))
    , m_dm(dm)
{
    platform::db::readOnlyQuery(Lista, QStringLiteral("FoglalasokZQuery"), sablon());
    platform::db::readOnlyQuery(Tetelek, QStringLiteral("TetelekZQuery"), {
        QStringLiteral("select a.*, b.lang_0000040e, b.sor2, b.sor3, b.sor4, c.lang_0000040e as mee, d.afakulcs as afa_kulcs_szazalek"),
        QStringLiteral("  from raktar_mozgas a, tetel b, mennyisegi_egyseg c, afa_kulcs d"),
        QStringLiteral("  where a.tetel_kod = b.kod"),
        QStringLiteral("    and b.mennyisegi_egyseg = c.kod"),
        QStringLiteral("    and a.afakulcs = d.kod"),
        QStringLiteral("    and a.fej_kod = :kod"),
        QStringLiteral("  order by a.kod"),
    });
    const QDate ma = auditOf(dm).GetDate();
    szuro.datum1 = szuro.datum2 = ma;
    szuro.ev = ma.year();
}

platform::db::Connection& Foglalasok::connection() const { return mainConnectionOf(m_dm); }

Foglalasok::~Foglalasok() = default;

// Both the columns the user may sort by and the gate for what enters the ORDER BY, where a name
// can't be sent as a parameter. The names are lower case, and rendezesOszlop lowers its input to
// match. Built once, at the first call.
const QStringList& Foglalasok::rendezhetoMezok()
{
    static const QStringList mezok = [] {
        QStringList m;
        for (const char* f : {"mozgasnem", "datum", "bizonylatszam", "raktar_mozgas_bizonylat", "netto_arbevetel_vegosszeg_huf",
                              "brutto_arbevetel_vegosszeg_huf", "nev", "telepules", "cim", "atvevo", "fizetesmod_szla",
                              "netto_arbevetel_vegosszeg", "brutto_arbevetel_vegosszeg", "kelte", "fiz_hatarido", "telj_datum",
                              "projekt", "kedvezmeny", "kedvezmeny_huf", "partner_kod", "partner_szoveges_kod",
                              "megjegyzes_text", "statusz_kod", "szamlaszam", "erkezes_datum", "kod"})
            m << QLatin1String(f);
        return m;
    }();
    return mezok;
}

// Choosing the current column again turns the direction round; a different column keeps the
// direction in force. A name not on the list returns false and changes nothing. The list isn't
// reopened here.
bool Foglalasok::rendezesOszlop(const QString& mezo)
{
    const QString m = mezo.toLower();
    if (!rendezhetoMezok().contains(m)) return false;
    if (rendezes == m) csokkeno = !csokkeno;
    rendezes = m;
    return true;
}

// The lookup tables are closed first. The period, the year and the erintettIdoszak choice survive
// from the last showing, while the other filters are cleared. The sort goes back to descending
// document number before the list is opened.
void Foglalasok::FormShow()
{
    for (const char* t : {"szallitasmod", "fizetesmod", "uzletkoto", "mozgasnem", "raktar_nevek"})
        CloseLookup(m_dm, QLatin1String(t));
    szuresTorles();
    szuro.csakTeljesultek = false;
    rendezes = QStringLiteral("bizonylatszam");
    csokkeno = true;
    Frissites();
}

// Clears the typed filters only: the dates, the year, erintettIdoszak and csakTeljesultek stay,
// and the list is not reopened.
void Foglalasok::szuresTorles()
{
    szuro.partnerKod = 0;
    szuro.partnerNev.clear();
    szuro.hivszam.clear();
    szuro.megjegyzes.clear();
    szuro.szam.clear();
}

// Every variable line is written on each call, either with its condition or blank, so nothing
// remains from the previous filter. Lista must be closed meanwhile; Frissites sees to that. The
// line numbers follow SQL order: 30 opens the WHERE, 31 to 43 add to it with "and", 45 sorts.
void Foglalasok::listaEpites()
{
    auto& s = Lista.sql();
    const FoglalasSzuro& f = szuro;
    // Copies, because a number search below replaces the period.
    QDate d1 = f.datum1, d2 = f.datum2;
    s.setLine(31, QStringLiteral("      and raktar_mozgas_fej.bizonylat_fajta = :fajta"));
    Lista.setParam(QStringLiteral("fajta"), Fajta::HotelFoglalas);
    // Line `sor` narrows the list by `param` while its filter is set and
    // stays empty otherwise.
    const auto feltetel = [&](int sor, bool van, const QString& szoveg, const char* param, const auto& ertek) {
        s.setLine(sor, van ? szoveg : QString());
        // A blanked line takes its placeholder with it, so the parameter is set only along with
        // its text.
        if (van) Lista.setParam(QLatin1String(param), ertek);
    };
    // Matches the beginning of a text: what was typed, followed by %. The reference number is
    // compared as typed, while the note is compared in upper case on both sides.
    const auto kezdete = [](const QString& t) { return platform::db::likePattern(t) + QLatin1Char('%'); };
    feltetel(32, f.partnerKod != 0, QStringLiteral("  and (raktar_mozgas_fej.partner_kod = :partner)"), "partner",
             f.partnerKod);
    feltetel(35, !f.hivszam.isEmpty(), QStringLiteral("  and (raktar_mozgas_fej.hivszam LIKE :hivszam)"), "hivszam",
             kezdete(f.hivszam));
    const bool szammal = !f.szam.trimmed().isEmpty();
    feltetel(40, szammal, QStringLiteral("  and (raktar_mozgas_fej.bizonylatszam = :szam)"), "szam",
             foglalasSzamKeresett(f.ev, f.szam));
    if (szammal) {
        d1 = QDate(f.ev, 1, 1);
        d2 = QDate(f.ev, 12, 31);
        szuro.datum1 = d1;
        szuro.datum2 = d2;
    }
    feltetel(42, !f.megjegyzes.isEmpty(),
             QStringLiteral("  and (upper(raktar_mozgas_fej.megjegyzes) Like upper(:megjegyzes))"), "megjegyzes",
             kezdete(f.megjegyzes));
    s.setLine(43, f.csakTeljesultek
                      ? QStringLiteral("  and (raktar_mozgas_fej.kod in (SELECT rmf_i.forras_bizonylat_kod FROM raktar_mozgas_fej rmf_i"
                                       " WHERE rmf_i.forras_bizonylat_fajta = :fajta")
                            + kElo + QStringLiteral("))")
                      : QString());
    // The period has two meanings: with erintettIdoszak, at least one booked room-night falls in
    // it; otherwise the document's own date does. Both ends are included, and both forms use the
    // same two parameters. The first form leaves out documents that have no booking header.
    s.setLine(30, f.erintettIdoszak
                      ? QStringLiteral("  where (_57_foglalas_fej.kod in (SELECT fej_kod FROM _57_foglalas_szobak WHERE datum >= :datum1"
                                       " AND datum <= :datum2 GROUP BY fej_kod))")
                      : QStringLiteral("  where raktar_mozgas_fej.kelte >= :datum1 and raktar_mozgas_fej.kelte <= :datum2"));
    Lista.setParam(QStringLiteral("datum1"), d1);
    Lista.setParam(QStringLiteral("datum2"), d2);
    // The sort column is one of ours, never typed text.
    QString mezo = rendezes;
    // For "deviza_nev, kelte" the prefix is taken off, kelte is checked, and the line becomes
    // "order by deviza_nev, kelte DESC". The direction belongs to the last column only; the
    // currency stays ascending. An unknown column falls back to the document number.
    const bool deviza = mezo.startsWith(kDevizaElotag);
    if (deviza) mezo = mezo.mid(kDevizaElotag.size());
    if (!rendezhetoMezok().contains(mezo)) mezo = QStringLiteral("bizonylatszam");
    s.setLine(45, QStringLiteral("  order by ") + (deviza ? kDevizaElotag : QString()) + mezo
                      + (csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
}

// The document key of the current row, or 0 when the list is closed or empty; the callers take 0
// as "no row".
int Foglalasok::aktualisKod() const
{
    if (!Lista.isActive() || Lista.isEmpty()) return 0;
    return int(Lista.fieldByName(QStringLiteral("kod")).asInteger());
}

// The key is read before the list is closed, as the cursor is lost with it. After reopening, the
// same document is looked up again; it may have dropped out of the filter. The lines are refreshed
// last because they follow whatever row is then current.
void Foglalasok::Frissites()
{
    const int kod = aktualisKod();
    Lista.close();
    listaEpites();
    Lista.open();
    if (kod != 0) Lista.locate(QStringLiteral("kod"), kod);
    tetelekFrissitese();
}

// Has to be called whenever the current row of Lista changes. With no row the key is 0 and the
// query is still reopened, so the previous document's lines don't stay on view.
void Foglalasok::tetelekFrissitese()
{
    Tetelek.close();
    Tetelek.setParam(QStringLiteral("kod"), aktualisKod());
    Tetelek.open();
}

// Turns a document key into the booking key, the one FoglalasiLap::FoglalasKod expects; 0 when the
// document has no booking header.
int Foglalasok::foglalasKod(int fejKod)
{
    const auto r = mainConnectionOf(m_dm).execPrepared(
        QStringLiteral("SELECT kod FROM _57_foglalas_fej WHERE fej_kod = $1::integer"), {fejKod});
    return r.rowCount() == 0 ? 0 : int(r.asInteger(0, 0));
}

QString foglalasTorlesJogSzoveg()
{
    return QStringLiteral("Egy foglalást csak a létrehozója, vagy egy adminisztrátori jogokkal ellátott felhasználó "
                          "törölhet!");
}

// Every check runs after the row lock and before the first write, so a refusal leaves the data
// unchanged. A key of 0, or one that isn't a hotel booking document, ends quietly without an
// error.
void Foglalasok::Torles(int fejKod)
{
    if (fejKod == 0) return;
    QString naplo;
    {
        platform::db::Transaction tx(mainConnectionOf(m_dm));
        // The document row is locked first: an invoice saved meanwhile from
        // another workstation waits for us or is seen below.
        const auto fej = mainConnectionOf(m_dm).execPrepared(
            QStringLiteral("SELECT bizonylatszam, coalesce(c_userid, '') FROM raktar_mozgas_fej WHERE kod = $1::integer "
                           "AND bizonylat_fajta = $2::integer FOR UPDATE"),
            {fejKod, Fajta::HotelFoglalas});
        if (fej.rowCount() == 0) return;
        // The number is kept for the log entry written after the transaction.
        const QString szam = fej.isNull(0, 0) ? QString() : fej.asString(0, 0);
        // Its creator or a superuser only, as the locked row and the
        // database's flag say now.
        if (!dmop::LetrehozoVagyAdmin(mainConnectionOf(m_dm), fej.asString(0, 1)))
            throw platform::UserError(foglalasTorlesJogSzoveg());
        // An invoice without a number comes back as "?", not empty, so it blocks the deletion as
        // well.
        if (!foglalasSzamlaja(m_dm, fejKod).isEmpty())
            throw platform::UserError(QStringLiteral("A foglalásból számla készült, nem törölhető!"));
        // The number stays taken: the document is only marked deleted.
        mainConnectionOf(m_dm).execPrepared(QStringLiteral("DELETE FROM _57_foglalas_fej WHERE fej_kod = $1::integer"), {fejKod});
        mainConnectionOf(m_dm).execPrepared(
            QStringLiteral("UPDATE raktar_mozgas_fej SET torolve = 1, torolve_datum = LOCALTIMESTAMP WHERE kod = $1::integer"),
            {fejKod});
        // The removed booking header and the mark on the document take effect together here.
        tx.commit();
        naplo = QStringLiteral("Foglalási lap: %1; %2; törölve").arg(fejKod).arg(szam);
    }
    // Outside the transaction's block and reached only after the commit, so a refused or failed
    // deletion leaves no entry saying "törölve".
    auditOf(m_dm).AddLogItem(QStringLiteral("Foglalási lap törlése"), naplo);
}

// Walks the rows already loaded and stops at the first foreign currency; an empty name counts as
// forint. The walk moves the list's own cursor, which is then put back to the row the user was on.
// A closed list gives false.
bool Foglalasok::vanDeviza()
{
    if (!Lista.isActive()) return false;
    const int vissza = Lista.recNo();
    bool van = false;
    for (Lista.first(); !Lista.eof() && !van; Lista.next()) {
        const QString d = Lista.fieldByName(QStringLiteral("deviza_nev")).asString();
        van = !d.isEmpty() && d != QLatin1String("HUF");
    }
    if (vissza > 0) Lista.setRecNo(vissza);
    return van;
}

QString Foglalasok::szuroSzoveg() const
{
    const auto nap = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); };
    QString s;
    s = IniFunct::AddFilterLabelText(s, (szuro.erintettIdoszak ? QStringLiteral("Érintett időszak: ")
                                                               : QStringLiteral("Foglalási lap kelte: "))
                                            + nap(szuro.datum1) + QStringLiteral(" - ") + nap(szuro.datum2));
    if (szuro.partnerKod != 0) s = IniFunct::AddFilterLabelText(s, QStringLiteral("Partner: ") + szuro.partnerNev);
    if (!szuro.megjegyzes.isEmpty()) s = IniFunct::AddFilterLabelText(s, QStringLiteral("Megjegyzés: ") + szuro.megjegyzes);
    return s;
}

} // namespace hotel
