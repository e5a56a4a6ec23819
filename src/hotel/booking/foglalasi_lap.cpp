/*
 * Keeps one hotel booking in two halves, the stay in tartozkodas and a priced document in m_doc,
 * and moves both between memory and database together. FormShow comes first: it reads the master
 * lists, empties both halves and, for a key in FoglalasKod, has betoltes fill them. After editing,
 * Ellenorzes_es_Rogzites checks the sheet and calls AdatokRogzitese, whose document save calls
 * back into hotelSorokIrasa within its own transaction. Two keys run through all of this:
 * FoglalasKod is the booking row and m_fejKod the document row, and 0 in either means not saved
 * yet.
 */
#include "hotel/booking/foglalasi_lap.h"

#include <stdexcept>

#include <QtCore/QStringList>

#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_copy_record.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/value.h"
#include "platform/ui/dialog_service.h"

namespace hotel {

namespace {

const QString kRogzitesiHiba = QStringLiteral("Rögzítési hiba");
const QString kTetelFelviteliHiba = QStringLiteral("Tétel felviteli hiba");
const QString kUresMennyiseg = QStringLiteral("A mennyiség mező nem maradhat üresen!");
// Appended to both category refusals, in alapBesorolasHiba and vendegBesorolasHiba, which end
// their own sentence with a \r before it.
const QString kBesorolasTorzs = QStringLiteral("Vendég besorolást a Hotel törzsek „Vendégek (személyek) besorolás törzse” "
                                               "ablakában vehet fel; egyet jelöljön alapértelmezettnek.");

// Builds a PostgreSQL array literal, so that a list of any length travels as one parameter: 3 and
// 7 give {3,7}. An empty list gives {}, which unnest turns into no rows.
QString egeszTomb(const std::vector<int>& v)
{
    QStringList s;
    for (int x : v) s << QString::number(x);
    return u'{' + s.join(u',') + u'}';
}

// The same for dates, for example {2024-05-01,2024-05-02}. ISO order reads the same whatever date
// style the database session uses.
QString datumTomb(const std::vector<QDate>& v)
{
    QStringList s;
    for (const QDate& d : v) s << d.toString(Qt::ISODate);
    return u'{' + s.join(u',') + u'}';
}

// An invalid QDate stands for "no date" in memory and is stored as NULL; betoltes turns the NULL
// back into an invalid QDate.
QVariant datumVagyNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

} // namespace

QString masikMunkaallomasSzoveg()
{
    return QStringLiteral("A foglalási lapot közben egy másik munkaállomás módosította, nyissa meg újra!");
}

// The lists below are parallel: the entries at one index of a group form one row once unnest has
// opened them. The 29 parameters are bound by position, so a new column means changing the SQL
// numbers and the value list together; regiKod is the last, $29. CTE n is read by both uj and v,
// which must see the same drawn keys, hence MATERIALIZED. In the detail tables fej_kod holds the
// booking's key, whereas in _57_foglalas_fej it holds the document's.
int hotelSorokIrasa(platform::db::Connection& conn, int fejKod, int regiKod, const FoglalasTartozkodas& t,
                    HotelIrasStatisztika* stat)
{
    // Counted locally and copied to stat at the end, so a refused write leaves the caller's
    // statistics as they were.
    HotelIrasStatisztika s;
    const Letszam& l = t.LetszamMemoryTable;

    // Meals: the cells that are not 0.
    std::vector<QDate> napok;
    // One meal cell adds one entry to each of the three lists: 4 guests on 2 May in a column whose
    // kod is 3 give 2 May, 3 and 4. A column without a meal kind has no positive kod, and its
    // cells are skipped.
    std::vector<int> fajtak, letszamok;
    for (const EtkezesNap& n : t.etkezesMemoryTable)
        for (int i = 0; i < kEtkezesOszlopok; ++i)
            if (n.e[size_t(i)] != 0 && t.etkezesOszlopok[size_t(i)].kod > 0) {
                napok.push_back(n.datum);
                fajtak.push_back(t.etkezesOszlopok[size_t(i)].kod);
                letszamok.push_back(n.e[size_t(i)]);
            }

    // Room-nights and their guests: each night's new key drawn first, so
    // that its guests find it by the night's place in the list.
    std::vector<int> szobak;
    std::vector<QDate> datumok;
    // One entry per guest row, across all nights; gSor says which night the row belongs to.
    std::vector<int> gSor, gFajta, gFo, gVej;
    for (size_t i = 0; i < t.foglalasi_napok.size(); ++i) {
        const FoglalasiNap& n = t.foglalasi_napok[i];
        szobak.push_back(n.szobak_kod);
        datumok.push_back(n.datum);
        for (const Vendeg& g : t.napVendegei(n.kod)) {
            // WITH ORDINALITY numbers the nights from 1 while i starts at 0. Two guest rows on the
            // second night (i = 1) both get 2 and join to the night with sor 2.
            gSor.push_back(int(i) + 1);
            gFajta.push_back(g.szemely_fajta_kod);
            gFo.push_back(g.fo);
            gVej.push_back(g.vej);
        }
    }

    // One statement: the old booking removed (its room-nights, guests and
    // meals go with it), then the header row, the meals, the room-nights and
    // their guests. The header is written only once the old one is gone (the
    // condition reads the removal first), so a booking another workstation
    // replaced meanwhile writes nothing; every row refers to rows of the
    // same statement, whose foreign keys are checked once all are in. Empty
    // lists write no rows of their kind.
    const auto r = conn.execPrepared(
        QStringLiteral(
            "WITH d AS (DELETE FROM _57_foglalas_fej WHERE $29::integer <> 0 AND kod = $29::integer"
            "   AND fej_kod = $1::integer RETURNING kod),"
            " f AS (INSERT INTO _57_foglalas_fej (fej_kod, partner_kod, erkezes_datum, ejszakak, statusz_kod,"
            "   csoportos, ossz_letszam, ebbol_diak, ebbol_4_alatt, ebbol_4_10_kozott, ebbol_egyeb,"
            "   ebbol_felnott_ferfi, ebbol_felnott_no, ebbol_gyermek_fiu, ebbol_gyermek_lany,"
            "   ossz_letszambol_adomentes, eloleg_fizetesmod, fizetesmod, megjegyzes)"
            "   SELECT $1::integer, $2::integer, $3::date, $4::integer, $5::smallint, $6::smallint,"
            "   $7::integer, $8::integer, $9::integer, $10::integer, $11::integer, $12::integer,"
            "   $13::integer, $14::integer, $15::integer, $16::integer, $17::integer, $18::integer, $19::text"
            "   WHERE $29::integer = 0 OR EXISTS (SELECT 1 FROM d)"
            "   RETURNING kod),"
            " e AS (INSERT INTO _57_foglalas_etkezes (fej_kod, datum, etkezes_kod, letszam)"
            "   SELECT f.kod, u.d, u.e, u.l FROM f, unnest($20::date[], $21::integer[], $22::integer[]) AS u(d, e, l)),"
            " n AS MATERIALIZED (SELECT nextval('_57_foglalas_szobak_kod_seq')::integer AS kod, szoba, datum, sor"
            "   FROM unnest($23::integer[], $24::date[]) WITH ORDINALITY AS u(szoba, datum, sor)),"
            " uj AS (INSERT INTO _57_foglalas_szobak (kod, fej_kod, szobak_kod, datum)"
            "   SELECT n.kod, f.kod, n.szoba, n.datum FROM n, f ORDER BY n.sor),"
            " v AS (INSERT INTO _57_foglalas_szobak_szemelyek (foglalas_szobak_kod, szemely_fajta_kod, fo, vej)"
            "   SELECT n.kod, g.fajta, g.fo, g.vej"
            "     FROM unnest($25::integer[], $26::integer[], $27::integer[], $28::integer[]) AS g(sor, fajta, fo, vej)"
            "     JOIN n ON n.sor = g.sor WHERE EXISTS (SELECT 1 FROM f))"
            " SELECT kod FROM f"),
        {fejKod, l.partner_kod, datumVagyNull(l.erkezes_datum), l.ejszakak, l.statusz_kod, l.csoportos,
         l.ossz_letszam(), l.ebbol_diak, l.ebbol_4_alatt, l.ebbol_4_10_kozott, l.ebbol_egyeb, l.ebbol_felnott_ferfi,
         l.ebbol_felnott_no, l.ebbol_gyermek_fiu, l.ebbol_gyermek_lany, l.ossz_letszambol_adomentes,
         l.eloleg_fizetesmod, l.fizetesmod, l.megjegyzes, datumTomb(napok), egeszTomb(fajtak), egeszTomb(letszamok),
         egeszTomb(szobak), datumTomb(datumok), egeszTomb(gSor), egeszTomb(gFajta), egeszTomb(gFo), egeszTomb(gVej),
         regiKod});
    ++s.utasitasok;
    // The statement returns the new header's key. With regiKod 0 the header is always inserted;
    // otherwise no row comes back when the old booking is gone or belongs to another document than
    // fejKod. The exception is thrown inside the caller's transaction, after the document's lines
    // were written.
    if (r.rowCount() == 0) throw platform::UserError(masikMunkaallomasSzoveg(), kRogzitesiHiba);
    const int kod = int(r.asInteger(0, 0));
    if (stat) *stat = s;
    return kod;
}

// The key is the second sort term, so rooms with the same name keep a steady order between calls.
std::vector<std::pair<int, QString>> szobaLista(TDM& dm)
{
    std::vector<std::pair<int, QString>> out;
    const auto r = mainConnectionOf(dm).execPrepared(QStringLiteral("SELECT kod, nev FROM _57_szobak ORDER BY nev, kod"), {});
    for (int i = 0; i < r.rowCount(); ++i) out.emplace_back(int(r.asInteger(i, 0)), r.asString(i, 1));
    return out;
}

QString szemelyFajtaNev(TDM& dm, int kod)
{
    QString nev;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT nev FROM _57_szemely_fajta WHERE kod = $1"), nev, {kod});
    return nev;
}

FoglalasiLap::FoglalasiLap(TDM& dm)
    : m_dm(dm)
{
}

// Defined here because the header only forward-declares DocumentBuilder, and unique_ptr needs the
// complete type to delete it.
FoglalasiLap::~FoglalasiLap() = default;

// Makes and opens the document at the first call and returns the same one afterwards. The
// reference, and the tables reached through it, last until ClearTempTable resets m_doc, so don't
// hold them across that call.
docbuild::DocumentBuilder& FoglalasiLap::dokumentum()
{
    if (!m_doc) {
        m_doc = docbuild::create();
        if (!m_doc) throw std::logic_error("booking sheet: no document builder wired");
        m_doc->openAutomatic(kinds::Fajta::HotelFoglalas);
    }
    return *m_doc;
}

// Both table accessors go through dokumentum(), so merely asking for a table creates the document
// when there is none.
platform::db::MemTable& FoglalasiLap::FejMemoryTable() { return dokumentum().FejMemoryTable(); }
platform::db::MemTable& FoglalasiLap::MemoryTable() { return dokumentum().MemoryTable(); }

void FoglalasiLap::etkezesFajtakOlvasasa()
{
    etkezesFajtak.clear();
    const auto r = mainConnectionOf(m_dm).execPrepared(QStringLiteral("SELECT kod, nev FROM _57_etkezes_fajta ORDER BY nev, kod"), {});
    for (int i = 0; i < r.rowCount(); ++i) etkezesFajtak.emplace_back(int(r.asInteger(i, 0)), r.asString(i, 1));
}

// FoglalasKod, etkezesFajtak and NapiBontasLathato are left alone: FormShow still has to load the
// key, and a finished save still has to report it.
void FoglalasiLap::ClearTempTable()
{
    tartozkodas.ClearTempTable();
    m_fejKod = 0;
    AktualisIdoszak = 0;
    // A fresh document of the kind, made when it is first used: emptying the
    // sheet after a save reads nothing.
    m_doc.reset();
}

// The order matters. The meal kinds are read before the grid is built from them, and the default
// category and grid are set after the clearing so that they belong to the new, empty stay. With no
// default category the text stays empty and toInt gives 0, which alapBesorolasHiba reports.
void FoglalasiLap::FormShow()
{
    QString alap;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT kod FROM _57_szemely_fajta WHERE alapertelmezett = 1 ORDER BY 1 LIMIT 1"), alap);
    etkezesFajtakOlvasasa();
    const int k = FoglalasKod;
    ClearTempTable();
    tartozkodas.AlapSzemelyFajta = alap.toInt();
    tartozkodas.etkezesMemoryTable_reset(etkezesFajtak);
    if (k > 0) betoltes(k);
}

// Fills an already emptied sheet, since it adds nights, guests and lines without removing earlier
// ones. The header comes first because its arrival and nights shape the meal grid and its fej_kod
// finds the document.
void FoglalasiLap::betoltes(int k)
{
    platform::db::Connection& c = mainConnectionOf(m_dm);
    const auto f = c.execPrepared(QStringLiteral("SELECT * FROM _57_foglalas_fej WHERE kod = $1::integer"), {k});
    // The booking was removed before it could be opened. With the key set to 0 the sheet goes on
    // as a new booking instead of trying to replace a missing one.
    if (f.rowCount() == 0) {
        FoglalasKod = 0;
        return;
    }
    // Reads a header column by name, with NULL taken as 0, the value the sheet uses for "not
    // given".
    const auto n = [&f](const char* oszlop) {
        const QString o = QLatin1String(oszlop);
        return f.isNull(0, o) ? 0 : int(f.asInteger(0, o));
    };
    Letszam& l = tartozkodas.LetszamMemoryTable;
    l.erkezes_datum = f.isNull(0, QStringLiteral("erkezes_datum")) ? QDate() : f.asDate(0, QStringLiteral("erkezes_datum"));
    l.ejszakak = n("ejszakak");
    l.statusz_kod = n("statusz_kod");
    l.csoportos = n("csoportos");
    l.ebbol_diak = n("ebbol_diak");
    l.ebbol_4_alatt = n("ebbol_4_alatt");
    l.ebbol_4_10_kozott = n("ebbol_4_10_kozott");
    l.ebbol_egyeb = n("ebbol_egyeb");
    l.ebbol_felnott_ferfi = n("ebbol_felnott_ferfi");
    l.ebbol_felnott_no = n("ebbol_felnott_no");
    l.ebbol_gyermek_fiu = n("ebbol_gyermek_fiu");
    l.ebbol_gyermek_lany = n("ebbol_gyermek_lany");
    l.ossz_letszambol_adomentes = n("ossz_letszambol_adomentes");
    l.partner_kod = n("partner_kod");
    l.eloleg_fizetesmod = n("eloleg_fizetesmod");
    l.fizetesmod = n("fizetesmod");
    l.megjegyzes = f.isNull(0, QStringLiteral("megjegyzes")) ? QString() : f.asString(0, QStringLiteral("megjegyzes"));
    // Two keys from here on: m_fejKod selects the document's rows and tells the next save which
    // document to rewrite, while k selects the hotel rows and becomes that save's regiKod.
    m_fejKod = n("fej_kod");
    FoglalasKod = k;

    // FormShow built the grid for an empty stay; it is built again now that arrival and nights are
    // known, so that the saved meals find their dates.
    tartozkodas.etkezesMemoryTable_reset(etkezesFajtak);
    const auto e = c.execPrepared(
        QStringLiteral("SELECT datum, etkezes_kod, letszam FROM _57_foglalas_etkezes WHERE fej_kod = $1::integer"), {k});
    for (int i = 0; i < e.rowCount(); ++i) {
        const int fajta = int(e.asInteger(i, 1));
        if (fajta < 0) continue;
        // A saved row is placed by its date and by the column holding its meal kind. Rows that
        // share both are added up: 2 and 3 guests show as 5.
        for (EtkezesNap& nap : tartozkodas.etkezesMemoryTable)
            if (nap.datum == e.asDate(i, 0))
                for (int o = 0; o < kEtkezesOszlopok; ++o)
                    if (tartozkodas.etkezesOszlopok[size_t(o)].kod == fajta) nap.e[size_t(o)] += int(e.asInteger(i, 2));
    }
    // The totals are worked out once, after the last cell is in.
    tartozkodas.etkezesMemoryTable_sum();

    // Nights get their keys in list order when saved, so sorting by kod brings them back in that
    // order.
    const auto sz = c.execPrepared(
        QStringLiteral("SELECT kod, szobak_kod, datum FROM _57_foglalas_szobak WHERE fej_kod = $1::integer ORDER BY kod"), {k});
    for (int i = 0; i < sz.rowCount(); ++i)
        tartozkodas.napBetoltes(int(sz.asInteger(i, 0)), int(sz.asInteger(i, 1)), sz.asDate(i, 2));
    const auto v = c.execPrepared(
        QStringLiteral("SELECT g.foglalas_szobak_kod, g.szemely_fajta_kod, g.fo, g.vej FROM _57_foglalas_szobak_szemelyek g"
                       " JOIN _57_foglalas_szobak s ON s.kod = g.foglalas_szobak_kod WHERE s.fej_kod = $1::integer"
                       " ORDER BY g.kod"),
        {k});
    // Guests come after the nights, because each is attached to its night by foglalas_szobak_kod,
    // the key napBetoltes was given above.
    for (int i = 0; i < v.rowCount(); ++i)
        tartozkodas.napVendeg(int(v.asInteger(i, QStringLiteral("foglalas_szobak_kod"))),
                              int(v.asInteger(i, QStringLiteral("szemely_fajta_kod"))),
                              int(v.asInteger(i, QStringLiteral("fo"))),
                              v.isNull(i, QStringLiteral("vej")) ? 0 : int(v.asInteger(i, QStringLiteral("vej"))));
    // Only the nights are stored. The periods are derived from them, which needs all nights and
    // guests in place.
    tartozkodas.datum_to_idoszak();

    // The document: header and lines as saved; the lines keep their prices.
    docbuild::DocumentBuilder& d = dokumentum();
    platform::db::MemTable& h = d.FejMemoryTable();
    {
        TZQuery q(&c);
        q.sql().setLines({QStringLiteral("select *"), QStringLiteral("  from raktar_mozgas_fej"),
                          QStringLiteral("  WHERE bizonylat_fajta = :fajta AND kod = :kod")});
        // The key must also belong to a document of the hotel booking kind; any other document
        // leaves the header as the new session made it.
        q.setParam(QStringLiteral("fajta"), kinds::Fajta::HotelFoglalas);
        q.setParam(QStringLiteral("kod"), m_fejKod);
        q.open();
        if (!q.isEmpty()) {
            // Kept in a named variable so that it lasts past post(), while the stored dates are
            // copied in.
            auto datumok = d.detachDateHandlers(true);
            // A header that is already being edited must not be put into edit a second time.
            if (h.state() == platform::db::DatasetState::Browse) h.edit();
            IniFunct::CopyRecordFields(q, h);
            h.post();
        }
    }
    {
        // Has to outlive the whole loop, so that it covers the post of every line.
        auto csend = d.detachLinePostHandler();
        platform::db::MemTable& t = d.MemoryTable();
        TZQuery q(&c);
        q.sql().setLines({QStringLiteral("select *"), QStringLiteral("  from raktar_mozgas"),
                          QStringLiteral("  WHERE fej_kod = :kod ORDER BY kod")});
        q.setParam(QStringLiteral("kod"), m_fejKod);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            t.append();
            IniFunct::CopyRecordFields(q, t);
            // Keeps the stored line's key in a field of its own, next to the copied ones.
            t.fieldByName(QStringLiteral("kod_in_table")).setValue(q.fieldByName(QStringLiteral("kod")).value());
            // tetel_mee_kod is optional in the line table; without the field, the unit is simply
            // not copied there.
            if (platform::db::Field* m = t.findField(QStringLiteral("tetel_mee_kod")))
                m->setValue(q.fieldByName(QStringLiteral("mee_kod")).value());
            t.post();
        }
    }
}

void FoglalasiLap::setPartner(int partnerKod)
{
    TPartnerInfo p;
    lookupsOf(m_dm).GetPartnerInfo(partnerKod, 0, 0, p);
    dokumentum().Partner_rogzitese_a_bizonylatra(p);
}

// This and setEjszakak hand over etkezesFajtak for the meal grid. The list is empty until FormShow
// has read it, so they belong after it.
void FoglalasiLap::setErkezes(const QDate& datum) { tartozkodas.setErkezes(datum, etkezesFajtak); }
void FoglalasiLap::setEjszakak(int ejszakak) { tartozkodas.setEjszakak(ejszakak, etkezesFajtak); }

// Throws instead of returning a result, so ujTetel and ujSor stop before they touch a line.
void FoglalasiLap::partnerKell()
{
    if (FejMemoryTable().fieldByName(QStringLiteral("partner_kod")).asInteger() == 0)
        throw platform::UserError(QStringLiteral("Először meg kell adni egy partnert!"), kTetelFelviteliHiba);
}

QString FoglalasiLap::alapBesorolasHiba() const
{
    if (tartozkodas.AlapSzemelyFajta > 0) return {};
    return QStringLiteral("Nincs alapértelmezett vendég besorolás, így a vendégek nem vehetők fel!\r") + kBesorolasTorzs;
}

// Periods and nights are both gathered, since the save may derive either from the other. One query
// then returns two counts: column 0 for unknown categories, column 1 for unknown rooms. With
// guests in categories 1 and 0 and only 1 on file, column 0 is 1 and the sheet is refused. Empty
// lists count 0, and repeated keys do no harm because the counts are only compared with 0. Rooms
// are reported first.
QString FoglalasiLap::vendegBesorolasHiba()
{
    std::vector<int> fajtak, szobak;
    for (const Vendeg& g : tartozkodas.foglalasi_idoszakok_szemelyek) fajtak.push_back(g.szemely_fajta_kod);
    for (const Vendeg& g : tartozkodas.foglalasi_napok_szemelyek) fajtak.push_back(g.szemely_fajta_kod);
    for (const FoglalasiIdoszak& p : tartozkodas.foglalasi_idoszakok) szobak.push_back(p.szobak_kod);
    for (const FoglalasiNap& n : tartozkodas.foglalasi_napok) szobak.push_back(n.szobak_kod);
    // Rows that name a category or room that is not (or no longer) there
    // would be refused by the database's keys in the middle of the save.
    const auto r = mainConnectionOf(m_dm).execPrepared(
        QStringLiteral("SELECT (SELECT count(*) FROM unnest($1::integer[]) AS u(k)"
                       "         WHERE NOT EXISTS (SELECT 1 FROM _57_szemely_fajta f WHERE f.kod = u.k)),"
                       "       (SELECT count(*) FROM unnest($2::integer[]) AS u(k)"
                       "         WHERE NOT EXISTS (SELECT 1 FROM _57_szobak s WHERE s.kod = u.k))"),
        {egeszTomb(fajtak), egeszTomb(szobak)});
    if (r.asInteger(0, 1) > 0) return QStringLiteral("Az szálláshely oszlop nem maradhat üresen!");
    if (r.asInteger(0, 0) > 0)
        return QStringLiteral("A foglalási lapon besorolás nélküli vendég van: minden vendéghez meg kell adni "
                              "a vendég besorolását!\r")
               + kBesorolasTorzs;
    return {};
}

void FoglalasiLap::ujTetel(int tetelKod, const platform::Decimal& mennyiseg, const std::optional<platform::Decimal>& osszeg)
{
    partnerKell();
    if (mennyiseg.isZero()) throw platform::UserError(kUresMennyiseg, kTetelFelviteliHiba);
    dokumentum().addLine(tetelKod, mennyiseg, osszeg);
}

// Does nothing unless a line is being edited or inserted, so it can be called at any time. A zero
// quantity throws before the post, leaving the line open for correction. The totals are refreshed
// after the post, when the line counts.
void FoglalasiLap::tetelRogzites()
{
    platform::db::MemTable& t = MemoryTable();
    if (t.state() != platform::db::DatasetState::Edit && t.state() != platform::db::DatasetState::Insert) return;
    if (t.fieldByName(QStringLiteral("mennyiseg")).asDecimal().isZero())
        throw platform::UserError(kUresMennyiseg, kTetelFelviteliHiba);
    dokumentum().TetelRogzites();
    dokumentum().RefreshOsszeg();
}

// The open line is posted first; if that is refused, the exception keeps the new line from being
// started.
void FoglalasiLap::ujSor()
{
    partnerKell();
    tetelRogzites();
    MemoryTable().append();
}

// Runs from the cheapest way out to the save itself. A refusal shows its message and returns a
// document with kod 0, with the sheet still filled so that the user can correct it and try again.
TBizonylat FoglalasiLap::Ellenorzes_es_Rogzites()
{
    platform::db::MemTable& h = FejMemoryTable();
    platform::db::MemTable& t = MemoryTable();
    // A line still being edited is dropped, not posted. A caller who wants to keep it calls
    // tetelRogzites first.
    if (t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert) t.cancel();
    // AdatokRogzitese writes the nights anew from the periods. Changes made on the nights page
    // must therefore reach the periods here, or that step would overwrite them.
    if (NapiBontasLathato) tartozkodas.datum_to_idoszak();
    const auto mezo = [&h](const char* f) -> platform::db::Field& { return h.fieldByName(QLatin1String(f)); };
    const auto hiba = [](const QString& szoveg) {
        platform::ui::showMessage(szoveg, kRogzitesiHiba);
        return TBizonylat{};
    };
    if (mezo("partner_kod").asInteger() == 0) return hiba(QStringLiteral("Nincs megadva partner a foglalási lapon!"));
    if (const QString h = vendegBesorolasHiba(); !h.isEmpty()) return hiba(h);
    // The index is clamped into the list: with two periods, 5 becomes 1 and -1 becomes 0. An empty
    // list is handled apart because it has no last index to clamp to.
    const FoglalasiIdoszak* akt = tartozkodas.foglalasi_idoszakok.empty()
        ? nullptr
        : &tartozkodas.foglalasi_idoszakok[size_t(std::clamp<int>(AktualisIdoszak, 0, int(tartozkodas.foglalasi_idoszakok.size()) - 1))];
    // Missing rooms or guests are a question, not a refusal, and only the current period is looked
    // at. Any answer but Yes returns kod 0 without a further message.
    if (!akt || tartozkodas.idoszakVendegei(akt->kod).empty()) {
        if (platform::ui::askQuestion(QStringLiteral("Foglalási lapon nincs szálláshely/vendégéj részletezés! "
                                                     "Folytatódjon a foglalási lap lezárása?"),
                                      QStringLiteral("Rögzítés figyelmeztetés"))
            != platform::ui::DialogButton::Yes)
            return {};
    }
    if (mezo("partner_gyujto").asInteger() == 1)
        return hiba(QStringLiteral("Gyűjtő típusú partner nem alkalmazható foglaláson!"));
    if (t.isEmpty()) return hiba(QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"));
    if (mezo("kelte").isNull()) return hiba(QStringLiteral("A bizonylat kelte mezőt kötelező kitölteni!"));
    if (mezo("fiz_hatarido").isNull()) return hiba(QStringLiteral("A Fizetési határidő mezőt kötelező kitölteni!"));
    if (mezo("fizetesmod_kod").asInteger() == 0) return hiba(QStringLiteral("A Fizetésimód mezőt kötelező kitölteni!"));
    if (mezo("penzeszkoz_kod").asInteger() == 0) return hiba(QStringLiteral("A Pénzeszköz mezőt kötelező kitölteni!"));
    // The totals are worked out again right before the save, so the header agrees with the lines
    // as they now stand.
    dokumentum().RefreshOsszeg();
    const TBizonylat b = AdatokRogzitese();
    if (b.kod != 0) {
        // The sheet is emptied but FoglalasKod still names the saved booking, so the next FormShow
        // opens it again.
        const int uj = FoglalasKod;
        ClearTempTable();
        FoglalasKod = uj;
    }
    return b;
}

// Makes no checks of its own. The nights are derived from the periods and the partner is copied
// from the document first, because hotelSorokIrasa reads only tartozkodas.
TBizonylat FoglalasiLap::AdatokRogzitese()
{
    tartozkodas.idoszak_to_datum();
    tartozkodas.LetszamMemoryTable.partner_kod = FejMemoryTable().fieldByName(QStringLiteral("partner_kod")).asInteger();
    m_ujKod = 0;
    m_stat = {};
    // Taken by value before the save: it names the booking to be replaced, and FoglalasKod changes
    // once the save is through.
    const int regiKod = FoglalasKod;
    docbuild::DocumentBuilder& d = dokumentum();
    // Written inside the document's transaction, after its lines.
    d.setHelybenIras(m_fejKod, [this, regiKod](platform::db::Connection& conn, int fejKod) {
        if (mentesiLepes) mentesiLepes(QStringLiteral("Hotel adatok"));
        // The new key waits in m_ujKod, since the transaction can still fail after this point.
        m_ujKod = hotelSorokIrasa(conn, fejKod, regiKod, tartozkodas, &m_stat);
    });
    if (mentesiLepes || mentesCommit) d.setMentesNyomkovetes(mentesiLepes, mentesCommit);
    // Once the save has committed its key stands: nothing after it reads
    // the database.
    const TBizonylat b = d.Rogzites();
    // Only a saved document moves the keys on. After a failure FoglalasKod and m_fejKod still name
    // the old booking, so a retry replaces the right rows.
    if (b.kod != 0) {
        FoglalasKod = m_ujKod;
        m_fejKod = b.kod;
        utolsoIras = m_stat;
    }
    return b;
}

} // namespace hotel
