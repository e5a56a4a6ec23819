/*
 * Lists warehouse movement documents by date, partner, warehouse, movement type and number, and
 * lets the user cancel, copy, correct or label the current one. The header statement is a list of
 * SQL lines with fixed slots: a template leaves slots blank and the filter functions fill them
 * together with their parameters. Opening a header reads its lines, and moving among the lines
 * reads their serial and shelf rows, so one hold flag keeps reopening from reading them twice.
 * Filter state sits in one RaktarSzuro that the selection class edits; its setters just raise a
 * flag, and the list has to be reopened for a choice to take effect.
 */
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>

#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/label_staging.h"
#include "data/sql_helpers.h"
#include "data/dm_info_records.h"
#include "data/dm_storno_tx.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/storno_service.h"
#include "data/temp_folder.h"
#include "data/message_box.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/entry_windows.h"
#include "documents/registers/rules/bizonylat_masolas.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

using platform::ui::DialogButton;

namespace {

namespace Fajta = ::kinds::Fajta;

const QString kMegjelenitesHiba = QStringLiteral("Bizonylat megjelenítési hiba");
const QString kSztornoTiltva = QStringLiteral("Sztornózás nem engedélyezett!");
const QString kSztornoJovahagyas = QStringLiteral("Sztornózás jóváhagyása");

// The cast is needed because the field lookup is not const; the dataset is only read. The value is
// narrowed to int, the type used for keys in this code.
int rmInt(const Dataset& d, const char* f)
{
    return int(const_cast<Dataset&>(d).fieldByName(QLatin1String(f)).asInteger());
}

// A goods receipt in a foreign currency (target only, currency not forint).
bool devizasBevet(const QString& deviza, int forras, int cel)
{
    // An empty currency counts as forint. With "EUR", source 0 and target 5 the answer is true;
    // with source 3 and target 5 it is a transfer between warehouses and the answer is false.
    const QString d = deviza.trimmed();
    return !d.isEmpty() && d != QLatin1String("HUF") && cel != 0 && forras == 0;
}

QString devizaOsszeg(const Decimal& osszeg, const QString& deviza)
{
    return osszeg.toHungarian(2) + u' ' + deviza.trimmed();
}

// The date the server gave at the last presence heartbeat.
QDate rmSzerverDatum(TDM& dm)
{
    // Before the first valid heartbeat stamp the date is asked from the audit service instead.
    return IniFunct::MainTable.LastSign.isValid() ? IniFunct::MainTable.LastSign.date() : auditOf(dm).GetDate();
}

// Anything but an explicit Yes counts as a refusal.
bool rmIgen(const QString& kerdes, const QString& cim)
{
    return platform::ui::askQuestion(kerdes, cim) == DialogButton::Yes;
}

// The columns the list may be sorted by, in lower case because the lookup lowers the name first.
// The accepted name becomes part of the ORDER BY text, so a name belongs here only if the header
// statement returns it; calculated fields such as bizonylat_fajta_nev cannot be sorted by the
// server.
const QSet<QString>& rmRendezhetoMezok()
{
    static const QSet<QString> s = {
        QStringLiteral("mozgasnem"), QStringLiteral("datum"), QStringLiteral("bizonylatszam"),
        QStringLiteral("raktar_mozgas_bizonylat"), QStringLiteral("atlagar"), QStringLiteral("nev"),
        QStringLiteral("telepules"), QStringLiteral("cim"), QStringLiteral("atvevo"),
        QStringLiteral("sztornozott_bizonylat"), QStringLiteral("sztornozo_bizonylat"), QStringLiteral("projekt"),
        QStringLiteral("c_userid"), QStringLiteral("c_date"), QStringLiteral("c_time"),
        QStringLiteral("netto_arbevetel_vegosszeg_huf"), QStringLiteral("brutto_arbevetel_vegosszeg_huf"),
        QStringLiteral("kelte"), QStringLiteral("telj_datum"), QStringLiteral("bizonylat_fajta"),
        QStringLiteral("deviza_nev"), QStringLiteral("netto_vegosszeg"),
    };
    return s;
}

} // namespace

// Returns the header statement with one list item per slot, so the position of an item matters,
// not just its text. Adding or removing an item shifts every slot after it and the raktar_sor
// indexes would then overwrite the wrong lines. The three empty items after the postal address
// keep the stock value at 18.
QStringList RaktarmozgasFejSablon()
{
    QStringList l;
    // In the stock value, a line without a source warehouse counts its net forint amount, and one
    // with a source counts that warehouse's average price times the quantity. UNION drops equal
    // rows, so both branches select the line key: two lines worth 1000 each stay two rows and add
    // up to 2000, not 1000.
    l << QStringLiteral("SELECT raktar_mozgas_fej.*,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_nev as nev, bizonylatszoveg_fej.partner_orszag as orszag,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_iszam as iszam, bizonylatszoveg_fej.partner_telepules as telepules,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_cim as cim, bizonylatszoveg_fej.partner_adoszam as adoszam,")
      << QStringLiteral("  bizonylatszoveg_fej.mozgasnem_nev as mozgasnem,")
      << QStringLiteral("  bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_szla,")
      << QStringLiteral("  bizonylatszoveg_fej.munkatars_nev as atvevo,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_eng_szam as eng_szam,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_ostermeloi_szam as ostermeloi_szam,")
      << QStringLiteral("  bizonylatszoveg_fej.fizetesmod_zaradek,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_postacim_nev as postacim_nev,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_postacim_orszag as postacim_orszag,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_postacim_iszam as postacim_iszam,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_postacim_telepules as postacim_telepules,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_postacim_cim as postacim_cim,")
      << QString() << QString() << QString()
      // 18-29: the stock value of the document
      << QStringLiteral("  (SELECT sum(ertekek.ertek) FROM (")
      << QStringLiteral("     SELECT rm.kod, rm.fej_kod, rm.netto_osszeg_huf as ertek")
      << QStringLiteral("       FROM raktar_mozgas rm")
      << QStringLiteral("      WHERE rm.fej_kod = raktar_mozgas_fej.kod AND rm.csak_fobizonylat_tetel = 0")
      << QStringLiteral("        AND rm.forras_raktar_kod = 0")
      << QStringLiteral("     UNION")
      << QStringLiteral("     SELECT rm.kod, rm.fej_kod, rm.forras_raktar_atlagar*rm.mennyiseg as ertek")
      << QStringLiteral("       FROM raktar_mozgas rm")
      << QStringLiteral("      WHERE rm.fej_kod = raktar_mozgas_fej.kod AND rm.csak_fobizonylat_tetel = 0")
      << QStringLiteral("        AND rm.forras_raktar_kod <> 0")
      << QStringLiteral("   ) ertekek")
      << QStringLiteral("  ) as atlagar")
      // 30-35
      << QStringLiteral("  FROM raktar_mozgas_fej, bizonylatszoveg_fej, partner")
      << QStringLiteral("  WHERE raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod")
      << QStringLiteral("    and raktar_mozgas_fej.partner_kod = partner.kod")
      << QStringLiteral("    and raktar_mozgas_fej.datum >= :datum1")
      << QStringLiteral("    and raktar_mozgas_fej.datum <= :datum2")
      << QStringLiteral("       and raktar_mozgas_fej.raktar_mozgas_bizonylat <> ''");
    while (l.size() < raktar_sor::Rendezes) l << QString();
    // The order that stands when RaktarFejRendezes is given no sortable column. The padding above
    // puts it exactly at the Rendezes slot.
    l << QStringLiteral("  order by raktar_mozgas_fej.raktar_mozgas_bizonylat ASC") << QStringLiteral(" ");
    return l;
}

bool RaktarmozgasRendezheto(const QString& field)
{
    // Case and surrounding spaces do not matter, matching how RaktarFejRendezes normalises the
    // name before using it.
    return rmRendezhetoMezok().contains(field.trimmed().toLower());
}

// Builds the pattern from the letter code, the year and the number padded to seven digits, leaving
// room for anything between year and number and after it. "RB", 2024 and "12" give
// "RB2024%0000012%". An empty letter code matches any prefix, and of a number longer than seven
// characters the last seven are kept.
QString RaktarSzamMinta(const QString& betujel, int ev, const QString& szam)
{
    // Typed text matches itself: a % or _ in it is no wildcard.
    return (betujel.isEmpty() ? QStringLiteral("%") : platform::db::likePattern(betujel)) + QString::number(ev) + u'%'
           + platform::db::likePattern((QStringLiteral("0000000") + szam.trimmed()).right(7)) + u'%';
}

// Fills a slot and its parameter together, so a parameter is set only if the statement names it. A
// key of 0 means no filter and leaves the slot blank, except for the warehouses of an exclusive
// user, which are bound as they are.
void RaktarFejSzurok(const RaktarSzuro& s, RaktarFejSorok& f)
{
    QStringList& l = f.sorok;
    QVariantMap& p = f.ertekek;
    const auto egesz = [](int v) { return QVariant(qlonglong(v)); };
    // 45
    if (s.SzuroMozgasnem != 0) {
        l[raktar_sor::Mozgasnem] = QStringLiteral("  and (raktar_mozgas_fej.mozgasnem_kod = :mozgasnem)");
        p.insert(QStringLiteral("mozgasnem"), egesz(s.SzuroMozgasnem));
    }
    // 46-47: an exclusive warehouse keeps the list to documents through it;
    // a filter left empty stands for that warehouse, never for "none".
    if (s.kizarolagos) {
        // The bracket opened in this slot is closed in the next one, so the two must be filled
        // together; with one of them blank the statement would not parse.
        l[raktar_sor::Forras] = QStringLiteral("  and ((raktar_mozgas_fej.forras_raktar_kod = :forras)");
        l[raktar_sor::Cel] = QStringLiteral("  or (raktar_mozgas_fej.cel_raktar_kod = :cel))");
        p.insert(QStringLiteral("forras"), egesz(s.SzuroForrasRaktar));
        p.insert(QStringLiteral("cel"), egesz(s.SzuroCelRaktar));
    } else {
        if (s.SzuroForrasRaktar != 0) {
            l[raktar_sor::Forras] = QStringLiteral("  and (raktar_mozgas_fej.forras_raktar_kod = :forras)");
            p.insert(QStringLiteral("forras"), egesz(s.SzuroForrasRaktar));
        }
        if (s.SzuroCelRaktar != 0) {
            l[raktar_sor::Cel] = QStringLiteral("  and (raktar_mozgas_fej.cel_raktar_kod = :cel)");
            p.insert(QStringLiteral("cel"), egesz(s.SzuroCelRaktar));
        }
    }
    // 49
    if (s.SzuroPartner != 0) {
        l[raktar_sor::Partner] = QStringLiteral("  and (raktar_mozgas_fej.partner_kod = :partner)");
        p.insert(QStringLiteral("partner"), egesz(s.SzuroPartner));
    }
}

// Adds the stock number condition and tells the caller whether it did. The operator goes into the
// SQL as text, so it must come from code; the typed number travels as a parameter. It also
// overwrites the date range in the filter itself: for 2024 it becomes 1 January to 31 December
// 2024, and stays so for later openings. Call it before the dates are bound.
bool RaktarFejRaktarSzam(RaktarSzuro& s, RaktarFejSorok& f, const QString& muvelet, const QString& ertek)
{
    // 48: the stock number; its year's whole range.
    if (s.raktarSzam.trimmed().isEmpty()) return false;
    f.sorok[raktar_sor::RaktarSzam] =
        QStringLiteral("  and (raktar_mozgas_fej.raktar_mozgas_bizonylat ") + muvelet + QStringLiteral(" :rkszam)");
    f.ertekek.insert(QStringLiteral("rkszam"), ertek);
    s.datum1 = QDate(s.ev, 1, 1);
    s.datum2 = QDate(s.ev, 12, 31);
    return true;
}

// Fills the order slot; a column that is not sortable leaves the template's order in place. The
// caller decides what is sortable, and must do so against a fixed list, because a column name
// cannot be sent as a parameter.
void RaktarFejRendezes(const RaktarSzuro& s, RaktarFejSorok& f, bool rendezheto)
{
    // 60: only a listed column, by name; the key keeps equal rows in one order.
    if (!rendezheto) return;
    // The names refer to columns of the result, which is why aliases such as nev and atlagar work
    // and why a bare kod means the header's key although the joined tables have keys too.
    // Direction 1 is descending, any other value ascending.
    f.sorok[raktar_sor::Rendezes] = QStringLiteral("  order by ") + platform::db::quoteIdentifier(s.RendezesMezo.trimmed().toLower())
                                    + (s.RendezesIrany == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
                                    + QStringLiteral(", kod");
}

// Old parameters are cleared first, because the previous statement may have had a filter that this
// one lacks.
void RaktarFejBeallit(const RaktarFejSorok& f, Query& q)
{
    q.sql().setLines(f.sorok);
    q.clearParams();
    for (auto it = f.ertekek.cbegin(); it != f.ertekek.cend(); ++it) q.setParam(it.key(), it.value());
}

// Key of the current header, or 0 when the list is closed or empty. Callers take 0 as "no document
// selected".
int RaktarFejKod(const Dataset& fej)
{
    auto& q = const_cast<Dataset&>(fej);
    return q.isActive() && !q.isEmpty() ? rmInt(q, "kod") : 0;
}

// Without a current row the result is an invalid QVariant, which reads as 0 through toInt and as
// an empty text through toString, so callers can test it without checking the list first.
QVariant RaktarFejMezo(const Dataset& fej, const char* mezo)
{
    auto& q = const_cast<Dataset&>(fej);
    return q.isActive() && !q.isEmpty() ? q.fieldByName(QLatin1String(mezo)).value() : QVariant();
}

// A click on the current sort column turns the direction, while a new column keeps the direction
// in force. Sorted by datum with direction 1, a click on datum gives 2, and a click on nev after
// that sorts by nev still with 2.
bool RaktarRendezesValtas(RaktarSzuro& s, const QString& mezo, bool rendezheto)
{
    if (!rendezheto) return false;
    const QString f = mezo.trimmed().toLower();
    if (f == s.RendezesMezo.trimmed().toLower()) s.RendezesIrany = s.RendezesIrany == 1 ? 2 : 1;
    s.RendezesMezo = f;
    return true;
}

// Gives exactly three captions in a fixed order; a missing setup row or a null column gives an
// empty text, so the result can be indexed without a size check.
QStringList RaktarTetelNevsorCimek(platform::db::Connection& db)
{
    const auto r = db.exec(QStringLiteral(
        "SELECT coalesce(tetel_nevsor2, '') AS tetel_nevsor2, coalesce(tetel_nevsor3, '') AS tetel_nevsor3,"
        " coalesce(tetel_nevsor4, '') AS tetel_nevsor4 FROM _setup_main LIMIT 1"));
    QStringList cimek;
    for (const char* c : {"tetel_nevsor2", "tetel_nevsor3", "tetel_nevsor4"})
        cimek << (r.rowCount() > 0 ? r.asString(0, QLatin1String(c)) : QString());
    return cimek;
}

// Field names paired with their captions. bizonylat_fajta_nev is not returned by the header
// statement; RaktarmozgasBizonylatok adds it as a calculated field, so a dataset without that
// field cannot show this column.
const std::vector<RaktarFejOszlop>& RaktarFejOszlopok()
{
    static const std::vector<RaktarFejOszlop> v = {
        {"mozgasnem", "Mozgásnem"},
        {"datum", "Dátum"},
        {"bizonylatszam", "Bizonylatszám"},
        {"raktar_mozgas_bizonylat", "Raktári mozgás bizonylat"},
        {"atlagar", "Összeg"},
        {"nev", "Név"},
        {"telepules", "Település"},
        {"cim", "Cím"},
        {"atvevo", "Munkatárs"},
        {"bizonylat_fajta_nev", "Bizonylat"},
        {"sztornozott_bizonylat", "Sztonózott bizonylat"},
        {"sztornozo_bizonylat", "Sztonózó bizonylat"},
        {"projekt", "Projekt"},
    };
    return v;
}

// Key 0 means no warehouse is chosen and gives an empty name without a lookup.
QString RaktarNev(TDM& dm, int kod)
{
    if (kod == 0) return {};
    TRaktarInfo r;
    lookupsOf(dm).GetRaktarInfo(kod, r);
    return r.nev;
}

// Turns the keys in the filter into names for display. The filter is not changed, and a movement
// type or warehouse of 0 gives an empty name.
RaktarSzuroNevek RaktarSzuroNevei(TDM& dm, const RaktarSzuro& s)
{
    RaktarSzuroNevek n;
    TPartnerInfo p;
    lookupsOf(dm).GetPartnerInfo(s.SzuroPartner, 0, 0, p);
    n.partner = p.nev;
    if (s.SzuroMozgasnem != 0) {
        TMozgasnemInfo mn;
        lookupsOf(dm).GetMozgasnemInfo(s.SzuroMozgasnem, mn);
        n.mozgasnem = mn.nev;
    }
    n.forras = RaktarNev(dm, s.SzuroForrasRaktar);
    n.cel = RaktarNev(dm, s.SzuroCelRaktar);
    return n;
}

// Assembles the complete header statement from the filter and loads it into the query without
// opening it. The stock number step must come before the date lines, since it may replace both the
// range and the kind of date: with a number typed for 2024, the bound dates are that year's first
// and last day and the column is datum, whatever the user had chosen.
void EpitRaktarmozgasFej(RaktarSzuro& s, Query& q)
{
    RaktarFejSorok f{RaktarmozgasFejSablon(), {}};
    QStringList& l = f.sorok;
    QVariantMap& p = f.ertekek;
    // 45-47, 49
    RaktarFejSzurok(s, f);
    // 48: matched as a pattern; the range on the posting date.
    if (RaktarFejRaktarSzam(s, f, QStringLiteral("LIKE"), RaktarSzamMinta(s.betujel, s.ev, s.raktarSzam)))
        s.datumFajta = RaktarDatumFajta::Datum;
    // 50: the document number as typed, its wildcards working.
    if (!s.bizonylatszam.isEmpty()) {
        // The text is bound exactly as typed, unlike the stock number, so "%123%" finds the digits
        // anywhere while "123" matches just that number.
        l[raktar_sor::Bizonylatszam] = QStringLiteral("  and (raktar_mozgas_fej.bizonylatszam like :bizszam)");
        p.insert(QStringLiteral("bizszam"), s.bizonylatszam);
    }
    // 33-34
    const QString mezo = s.datumFajta == RaktarDatumFajta::Kelte       ? QStringLiteral("kelte")
                         : s.datumFajta == RaktarDatumFajta::TeljDatum ? QStringLiteral("telj_datum")
                                                                         : QStringLiteral("datum");
    // Replaces the template's two date lines with the chosen date column. The column name is one
    // of three literals, so no typed text gets into the SQL here; both ends of the range are
    // included.
    l[raktar_sor::Datum1] = QStringLiteral("    and raktar_mozgas_fej.%1 >= :datum1").arg(mezo);
    l[raktar_sor::Datum2] = QStringLiteral("    and raktar_mozgas_fej.%1 <= :datum2").arg(mezo);
    p.insert(QStringLiteral("datum1"), s.datum1);
    p.insert(QStringLiteral("datum2"), s.datum2);
    // 51: picking receipts never show.
    l[raktar_sor::Nem101] = QStringLiteral("   and (raktar_mozgas_fej.bizonylat_fajta <> :komissio_bevet::integer)");
    p.insert(QStringLiteral("komissio_bevet"), QVariant(qlonglong(Fajta::KomissioBevet)));
    // 60
    RaktarFejRendezes(s, f, RaktarmozgasRendezheto(s.RendezesMezo));
    RaktarFejBeallit(f, q);
}

// ---- the datasets --------------------------------------------------------------------

QString RaktarFajtaNev(int fajta)
{
    // Transfers and issues are shown under the same name as receipts, so all three warehouse kinds
    // read alike in the list.
    if (fajta == Fajta::RaktarkoziMozgas || fajta == Fajta::RaktariKiadas) fajta = Fajta::RaktariBevet;
    try {
        return IniFunct::GetBizonylatFajtaNev(fajta);
    } catch (const std::exception&) {
        // This runs while rows are being calculated, so a kind whose name cannot be found leaves
        // an empty cell instead of breaking the display of the list.
        return {};
    }
}

// Base of the header and line lists. The line statement given here must have a :kod parameter,
// which TetelekMegnyit sets to the current header's key. Nothing is opened yet; the filter starts
// with today's date and the current year.
RaktarFejLista::RaktarFejLista(TDM& dm, const QStringList& fejSablon, const QStringList& tetelSql, QObject* parent)
    : raktar_mozgas_fej_ZReadOnlyQuery(&mainConnectionOf(dm), parent)
    , raktar_mozgas_ZReadOnlyQuery(&mainConnectionOf(dm), parent)
    , m_dm(dm)
    , m_valasztas(dm, Szuro, FrissitesJel)
{
    const QDate ma = QDate::currentDate();
    Szuro.datum1 = ma;
    Szuro.datum2 = ma;
    Szuro.ev = ma.year();

    auto& fej = raktar_mozgas_fej_ZReadOnlyQuery;
    fej.setName(QStringLiteral("raktar_mozgas_fej_ZReadOnlyQuery"));
    fej.sql().setLines(fejSablon);
    // A scroll reads the lines of the new row, except while an opening is in progress or while
    // TetelFrissites is off. Whoever moves the list under those conditions has to call sorValtozas
    // when done.
    fej.events().afterScroll = [this](Dataset&) {
        if (m_sorValtozasVarakozik || !TetelFrissites) return;
        sorValtozas();
    };
    raktar_mozgas_ZReadOnlyQuery.setName(QStringLiteral("raktar_mozgas_ZReadOnlyQuery"));
    raktar_mozgas_ZReadOnlyQuery.sql().setLines(tetelSql);
}

// The lines are opened before the callback, so a listener already finds those of the new row. The
// callback may be unset.
void RaktarFejLista::sorValtozas()
{
    TetelekMegnyit();
    if (SorValtozott) SorValtozott();
}

namespace {

// Runs `lepes` with the list's row changes held, then holds them as before.
template <typename Lepes>
void sorValtozasTartva(bool& varakozik, Lepes&& lepes)
{
    // The earlier value is restored rather than false, because the calls nest: Frissit holds the
    // row changes around fejNyitas, which holds them too, and the inner call must not release the
    // outer hold.
    const bool varakozott = varakozik;
    varakozik = true;
    // The guard restores the flag even if the step throws, for instance when the query fails;
    // otherwise the list would stop following its rows.
    const auto vege = qScopeGuard([&varakozik, varakozott] { varakozik = varakozott; });
    lepes();
}

} // namespace

// Rebuilds and opens the header with its row changes held, so the caller must read the lines
// afterwards. The refresh flag is cleared after the open, which means a failed open leaves it
// raised.
void RaktarFejLista::fejNyitas()
{
    auto& q = raktar_mozgas_fej_ZReadOnlyQuery;
    q.close();
    fejEpit(q);
    sorValtozasTartva(m_sorValtozasVarakozik, [&q] { q.open(); });
    FrissitesJel = false;
}

// Since the open was held, this single call reads the lines of the first row.
void RaktarFejLista::Megnyit()
{
    fejNyitas();
    if (TetelFrissites) sorValtozas();
}

void RaktarFejLista::Frissit()
{
    // The key is taken before the reopening loses the row. Standing on 42, the list returns to 42
    // if it still matches the filter; if not, it stays where the open put it, and those lines are
    // read unless TetelFrissites is off. A key of 0 means there was no row to return to.
    const int regi = kod();
    bool vissza = false;
    // The open and the return to the row hold their row changes: the lines
    // are read once, of the row the list stands on at the end.
    sorValtozasTartva(m_sorValtozasVarakozik, [&] {
        fejNyitas();
        vissza = regi != 0 && raktar_mozgas_fej_ZReadOnlyQuery.locate(QStringLiteral("kod"), regi);
    });
    // Back on its row, the list reads the row's lines even while a report
    // walks the headers.
    if (vissza || TetelFrissites) sorValtozas();
}

// Runs with key 0 too when there is no header, so the lines of an earlier document do not stay on
// screen.
void RaktarFejLista::TetelekMegnyit()
{
    auto& t = raktar_mozgas_ZReadOnlyQuery;
    t.close();
    t.setParam(QStringLiteral("kod"), kod());
    t.open();
}

int RaktarFejLista::kod() const { return RaktarFejKod(raktar_mozgas_fej_ZReadOnlyQuery); }

QVariant RaktarFejLista::fej(const char* field) const { return RaktarFejMezo(raktar_mozgas_fej_ZReadOnlyQuery, field); }

QStringList RaktarFejLista::tetelNevsorCimek() const { return RaktarTetelNevsorCimek(mainConnectionOf(m_dm)); }

// Returns false and leaves the list untouched for a column that cannot be sorted; otherwise the
// list is reread and keeps its row if it can.
bool RaktarFejLista::Rendezes(const QString& field)
{
    if (!RaktarRendezesValtas(Szuro, field, rendezheto(field))) return false;
    Frissit();
    return true;
}

// Clearing the movement type also resets the warehouses, to the user's own one if it is exclusive
// and to none otherwise. The partner is cleared separately, and the date range and the order stay
// as they were.
void RaktarFejLista::SzuroTorles()
{
    m_valasztas.MozgasnemValasztas(0);
    Szuro.raktarSzam.clear();
    Szuro.betujel.clear();
    Szuro.SzuroPartner = 0;
    Frissit();
}

// The line statement uses inner joins, so a line appears only if its item, unit and tax rate all
// exist. Its csak_fobizonylat_tetel condition is the same as in the header's stock value and in
// the copy, which keeps the lines shown, the value shown and the lines copied in step; change it
// in all three places.
RaktarmozgasBizonylatok::RaktarmozgasBizonylatok(TDM& dm, QObject* parent)
    : QObject(parent)
    , RaktarFejLista(dm, RaktarmozgasFejSablon(),
                     {
                         QStringLiteral("select a.*, b.lang_0000040e, b.sor2, b.sor3, b.sor4, c.lang_0000040e as mee, "
                                        "d.afakulcs as afa_kulcs_szazalek, get_egyedi_megjegyzes(a.kod, 0)||'' as egyed_info"),
                         QStringLiteral("  from raktar_mozgas a, tetel b, mennyisegi_egyseg c, afa_kulcs d"),
                         QStringLiteral("  where a.tetel_kod = b.kod"),
                         QStringLiteral("    and a.mee_kod = c.kod"),
                         QStringLiteral("    and a.afakulcs = d.kod"),
                         QStringLiteral("    and a.fej_kod = :kod"),
                         QStringLiteral("    and (a.csak_fobizonylat_tetel = 0)"),
                         QStringLiteral("  order by a.kod"),
                     },
                     this)
    , raktar_mozgas_egyediZReadOnlyQuery(&mainConnectionOf(dm), this)
    , raktar_mozgas_polcZReadOnlyQuery(&mainConnectionOf(dm), this)
{
    // These fields are filled on the client by fejCalcFields and are not part of the SQL, so they
    // cannot be used in filters or in the order.
    auto& fej = raktar_mozgas_fej_ZReadOnlyQuery;
    fej.addCalculatedField(QStringLiteral("netto_osszeg"), FieldType::String, QStringLiteral("Deviza beszerzési összeg"));
    fej.addCalculatedField(QStringLiteral("bizonylat_fajta_nev"), FieldType::String, QStringLiteral("Bizonylat"));
    fej.events().onCalcFields = [this](Dataset& ds) { fejCalcFields(ds); };

    auto& sor = raktar_mozgas_ZReadOnlyQuery;
    sor.addCalculatedField(QStringLiteral("netto_deviza"), FieldType::String, QStringLiteral("Deviza beszerzésiár"));
    sor.addCalculatedField(QStringLiteral("forras_raktar"), FieldType::String, QStringLiteral("Forrás raktár"));
    sor.addCalculatedField(QStringLiteral("cel_raktar"), FieldType::String, QStringLiteral("Cél raktár"));
    sor.addCalculatedField(QStringLiteral("egyed_info_txt"), FieldType::String, QStringLiteral("Egyed információ"));
    sor.events().onCalcFields = [this](Dataset& ds) { sorCalcFields(ds); };
    // The base class hooks the scroll of the header and this hooks that of the lines, so the chain
    // runs from header to lines to serial and shelf rows.
    sor.events().afterScroll = [this](Dataset&) { EgyediPolcMegnyit(); };

    raktar_mozgas_egyediZReadOnlyQuery.setName(QStringLiteral("raktar_mozgas_egyediZReadOnlyQuery"));
    raktar_mozgas_egyediZReadOnlyQuery.sql().setLines(
        {QStringLiteral("select *"), QStringLiteral("  from raktar_mozgas_egyedi"), QStringLiteral("  where rm_kod = :kod")});
    raktar_mozgas_polcZReadOnlyQuery.setName(QStringLiteral("raktar_mozgas_polcZReadOnlyQuery"));
    raktar_mozgas_polcZReadOnlyQuery.sql().setLines(
        {QStringLiteral("select *"), QStringLiteral("  from raktar_mozgas_polc"), QStringLiteral("  where rm_kod = :kod")});
}

// The foreign amount is filled just for receipts in a foreign currency; other documents get an
// empty text rather than a forint amount under a foreign heading.
void RaktarmozgasBizonylatok::fejCalcFields(Dataset& ds)
{
    const QString deviza = ds.fieldByName(QStringLiteral("deviza_nev")).asString();
    ds.fieldByName(QStringLiteral("netto_osszeg"))
        .setAsString(devizasBevet(deviza, rmInt(ds, "forras_raktar_kod"), rmInt(ds, "cel_raktar_kod"))
                         ? devizaOsszeg(ds.fieldByName(QStringLiteral("netto_vegosszeg")).asDecimal(), deviza)
                         : QString());
    ds.fieldByName(QStringLiteral("bizonylat_fajta_nev")).setAsString(RaktarFajtaNev(rmInt(ds, "bizonylat_fajta")));
}

void RaktarmozgasBizonylatok::sorCalcFields(Dataset& ds)
{
    // The currency and the direction are taken from the current header, not from the line, so the
    // header list must stand on the document that owns the lines while they are calculated.
    // Without a header the foreign price stays empty.
    auto& fej = raktar_mozgas_fej_ZReadOnlyQuery;
    QString deviza;
    bool devizas = false;
    if (fej.isActive() && !fej.isEmpty()) {
        deviza = fej.fieldByName(QStringLiteral("deviza_nev")).asString();
        devizas = devizasBevet(deviza, rmInt(fej, "forras_raktar_kod"), rmInt(fej, "cel_raktar_kod"));
    }
    ds.fieldByName(QStringLiteral("netto_deviza"))
        .setAsString(devizas ? devizaOsszeg(ds.fieldByName(QStringLiteral("netto_osszeg")).asDecimal(), deviza)
                             : QString());
    TRaktarInfo r;
    lookupsOf(m_dm).GetRaktarInfo(rmInt(ds, "forras_raktar_kod"), r);
    ds.fieldByName(QStringLiteral("forras_raktar")).setAsString(r.nev);
    TRaktarInfo c;
    lookupsOf(m_dm).GetRaktarInfo(rmInt(ds, "cel_raktar_kod"), c);
    ds.fieldByName(QStringLiteral("cel_raktar")).setAsString(c.nev);
    ds.fieldByName(QStringLiteral("egyed_info_txt")).setAsString(ds.fieldByName(QStringLiteral("egyed_info")).asString());
}

void RaktarmozgasBizonylatok::beallitasOlvasas() { m_valasztas.kizarolagosOlvasas(); }

// The setting is read first, because it decides whether both warehouse filters are preset to the
// user's own warehouse. The list is opened last, once filter and order are complete.
void RaktarmozgasBizonylatok::FormShow()
{
    Szuro.datumFajta = RaktarDatumFajta::Datum;
    beallitasOlvasas();
    if (Szuro.kizarolagos) {
        Szuro.SzuroForrasRaktar = kizarolagosRaktar();
        Szuro.SzuroCelRaktar = kizarolagosRaktar();
    }
    CloseLookup(m_dm, QStringLiteral("mozgasnem"));
    CloseLookup(m_dm, QStringLiteral("raktar_nevek"));
    // Direction 2 is ascending, so the list starts with the lowest stock number.
    Szuro.RendezesMezo = QStringLiteral("raktar_mozgas_bizonylat");
    Szuro.RendezesIrany = 2;
    Megnyit();
}

void RaktarmozgasBizonylatok::fejEpit(Query& q)
{
    EpitRaktarmozgasFej(Szuro, q);
    // The statement as run, for support; a failed write changes nothing.
    QFile f(IniFunct::GetTempDir() + QStringLiteral("raktarmozgas_bizonylatok_Form_raktar_mozgas_fej_ZReadOnly.sql"));
    // The text has the parameter names in it, not their values, because those are bound
    // separately. The file is overwritten at each opening of the list.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(q.sql().lines().join(u'\n').toUtf8());
}

void RaktarmozgasBizonylatok::TetelekMegnyit()
{
    RaktarFejLista::TetelekMegnyit();
    // The open's scroll to the first line has read its serial and shelf
    // rows; without lines they are read (empty) here.
    if (raktar_mozgas_ZReadOnlyQuery.isEmpty()) EgyediPolcMegnyit();
}

// Both queries follow the same line key. Without a current line they run with 0, so the rows of an
// earlier line do not remain.
void RaktarmozgasBizonylatok::EgyediPolcMegnyit()
{
    auto& t = raktar_mozgas_ZReadOnlyQuery;
    const int rm = t.isActive() && !t.isEmpty() ? rmInt(t, "kod") : 0;
    for (TZReadOnlyQuery* q : {&raktar_mozgas_egyediZReadOnlyQuery, &raktar_mozgas_polcZReadOnlyQuery}) {
        q->close();
        q->setParam(QStringLiteral("kod"), rm);
        q->open();
    }
}

// Tells which operations suit the current row; without a row the defaults of the struct stand.
// These are hints for the screen taken from the list's data: BizonylatSztorno does its own checks
// of kind and right.
RaktarSorAllapot RaktarmozgasBizonylatok::sorAllapot() const
{
    RaktarSorAllapot a;
    if (kod() == 0) return a;
    const int fajta = fej("bizonylat_fajta").toInt();
    const int sztornozott = fej("sztornozott_bizonylat_kod").toInt();
    const int sztornozo = fej("sztornozo_bizonylat_kod").toInt();
    a.bizonylatNezet = !fej("raktar_mozgas_bizonylat").toString().isEmpty();
    // The four warehouse kinds have no separate main document to view; any other kind came from
    // one.
    a.fobizonylatNezet = fajta != Fajta::RaktariBevet && fajta != Fajta::RaktarkoziMozgas
                         && fajta != Fajta::RaktariKiadas && fajta != Fajta::KomissioBevet;
    a.egysegarEllenorzo = fajta == Fajta::RaktariBevet && fej("cel_raktar_kod").toInt() != 0;
    // One key is set on the document that cancels, the other on the one that was cancelled, so a
    // document on either side of a cancellation cannot be cancelled.
    a.sztorno = sztornozott == 0 && sztornozo == 0;
    // An already cancelled document may still be corrected, since BizonylatMasolas then skips the
    // cancellation and goes straight to the copy. The cancelling document itself may not, nor may
    // one that already has a target document.
    a.javitas = fej("cel_bizonylat_kod").toInt() == 0 && sztornozott == 0;
    return a;
}

// ---- filters ---------------------------------------------------------------------------

void RaktarSzuroValasztas::kizarolagosOlvasas()
{
    // Reads the user's own setup row, the one with the lowest key if there are several. Without a
    // row, or with a flag other than 1, the user is not exclusive and the stored warehouse becomes
    // 0. The warehouse filters are not touched here; FormShow and MozgasnemValasztas apply the
    // value.
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT COALESCE(kizarolagos_raktar, 0), COALESCE(kizarolagos_raktar_kod, 0) FROM _setup "
                       "WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    const bool van = r.rowCount() > 0 && r.asInteger(0, 0) == 1;
    m_kizarolagosRaktar = van ? int(r.asInteger(0, 1)) : 0;
    m_szuro.kizarolagos = van;
}

// Sets the movement type and fits the warehouse filters to it. Type 1 has just a target, type 2
// just a source, and type 3 both. For a user who is not exclusive, a type 1 movement with default
// source 3 and target 5 sets the filters to 0 and 5. Key 0 clears the type.
void RaktarSzuroValasztas::MozgasnemValasztas(int kod)
{
    m_jel = true;
    const int x = m_kizarolagosRaktar;
    if (kod == 0) {
        // The remembered type is cleared along with the key, and both warehouses can be chosen
        // again unless the user is exclusive.
        m_szuro.SzuroMozgasnem = 0;
        m_mozgasnemTipus = 0;
        m_szuro.SzuroForrasRaktar = m_szuro.kizarolagos ? x : 0;
        m_szuro.SzuroCelRaktar = m_szuro.kizarolagos ? x : 0;
        return;
    }
    TMozgasnemInfo mn;
    lookupsOf(m_dm).GetMozgasnemInfo(kod, mn);
    m_szuro.SzuroMozgasnem = kod;
    m_mozgasnemTipus = mn.tipus;
    if (!m_szuro.kizarolagos) {
        m_szuro.SzuroForrasRaktar = mn.tipus == 1 ? 0 : mn.forras_raktar;
        m_szuro.SzuroCelRaktar = mn.tipus == 2 ? 0 : mn.cel_raktar;
        return;
    }
    // An exclusive user does not get the type's default warehouses; whichever type is chosen, at
    // least one of the two filters ends as the user's own warehouse.
    if (mn.tipus != 2 && m_szuro.SzuroCelRaktar != x) {
        m_szuro.SzuroCelRaktar = x;
        m_szuro.SzuroForrasRaktar = 0;
    }
    if ((mn.tipus == 2 || mn.tipus == 3) && m_szuro.SzuroForrasRaktar != x) {
        m_szuro.SzuroForrasRaktar = x;
        m_szuro.SzuroCelRaktar = 0;
    }
}

// With no movement type the source is free to choose; with one, it must be a type that has a
// source, which is 2 or 3. An exclusive user cannot change it.
bool RaktarSzuroValasztas::forrasRaktarValaszthato() const
{
    return !m_szuro.kizarolagos && (m_szuro.SzuroMozgasnem == 0 || m_mozgasnemTipus == 2 || m_mozgasnemTipus == 3);
}

// The counterpart for the target, which types 1 and 3 have.
bool RaktarSzuroValasztas::celRaktarValaszthato() const
{
    return !m_szuro.kizarolagos && (m_szuro.SzuroMozgasnem == 0 || m_mozgasnemTipus == 1 || m_mozgasnemTipus == 3);
}

// For an exclusive user the call does nothing and does not raise the refresh flag. Otherwise the
// choice is stored and flagged, but the list is not reread here.
void RaktarSzuroValasztas::ForrasRaktarValasztas(int kod)
{
    if (m_szuro.kizarolagos) return;
    m_szuro.SzuroForrasRaktar = kod;
    m_jel = true;
}

void RaktarSzuroValasztas::CelRaktarValasztas(int kod)
{
    if (m_szuro.kizarolagos) return;
    m_szuro.SzuroCelRaktar = kod;
    m_jel = true;
}

void RaktarSzuroValasztas::PartnerValasztas(int kod)
{
    m_szuro.SzuroPartner = kod;
    m_jel = true;
}

// The picker starts on the current movement type; leaving it without a choice changes nothing.
void RaktarSzuroValasztas::SpeedButton_mozgasnemClick()
{
    pick::PickRequest r;
    r.KeresettKod = m_szuro.SzuroMozgasnem;
    const pick::PickResult e = pick::MozgasnemPicker::pick(r);
    if (e.picked()) MozgasnemValasztas(e.KivalasztottKod.toInt());
}

// Shared by the source and the target button: the member pointer names the setter to call, and it
// is called only if a warehouse was picked.
void RaktarSzuroValasztas::raktarValaszto(int kezdo, void (RaktarSzuroValasztas::*valaszt)(int))
{
    pick::PickRequest r;
    r.KeresettKod = kezdo;
    const pick::PickResult e = pick::RaktarPicker::pick(r);
    if (e.picked()) (this->*valaszt)(e.KivalasztottKod.toInt());
}

void RaktarSzuroValasztas::SpeedButton_forrasraktarClick()
{
    // The click checks the condition itself, so it has no effect even if the button was left
    // enabled.
    if (forrasRaktarValaszthato()) raktarValaszto(m_szuro.SzuroForrasRaktar, &RaktarSzuroValasztas::ForrasRaktarValasztas);
}

void RaktarSzuroValasztas::SpeedButton_celraktarClick()
{
    if (celRaktarValaszthato()) raktarValaszto(m_szuro.SzuroCelRaktar, &RaktarSzuroValasztas::CelRaktarValasztas);
}

void RaktarSzuroValasztas::SpeedButton_PartnerClick(const QString& nev)
{
    pick::PartnerPickRequest r;
    r.KezdoKod = m_szuro.SzuroPartner;
    // The picker opens narrowed to the first letter of the typed name: "Alma" gives "A%", and an
    // empty name gives "%", which lets every name through.
    r.KezdoNevSzuro = nev.left(1) + u'%';
    r.partnerTipusIndex = -1;
    r.hasznalatbanIndex = 0;
    const pick::PartnerPickResult e = pick::PartnerPick::pick(r);
    if (e.picked()) PartnerValasztas(e.KivalasztottKod.toInt());
}

// ---- operations ------------------------------------------------------------------------

int RaktarmozgasBizonylatok::BizonylatSztorno()
{
    // Returns the key of the cancelling document, or 0 if nothing was cancelled, whether because a
    // check failed, the user said no or the service gave no new document. The checks run from the
    // cheapest, on the list's row, to the one that asks the database, and the user is asked last.
    const int k = kod();
    if (k == 0 || fej("raktar_mozgas_bizonylat").toString().isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), kMegjelenitesHiba);
        return 0;
    }
    const int fajta = fej("bizonylat_fajta").toInt();
    // A movement made along with a main document must be cancelled through that document,
    // otherwise the two would no longer agree.
    if (fajta != Fajta::RaktariBevet && fajta != Fajta::RaktarkoziMozgas && fajta != Fajta::RaktariKiadas
        && fajta != 101) {
        platform::ui::showMessage(
            QStringLiteral("A gépi bizonylatokhoz kapcsolódó raktármozgás bizonylatok nem sztornózhatók a "
                           "főbizonylattól függetlenül.\rEzeket a bizonylatokat a főbizonylat sztornózásával lehet "
                           "sztornózni."),
            kSztornoTiltva);
        return 0;
    }
    if (fej("sztornozott_bizonylat_kod").toInt() != 0 || fej("sztornozo_bizonylat_kod").toInt() != 0) {
        platform::ui::showMessage(QStringLiteral("Sztornózott vagy sztornózó bizonylat nem sztornózható ismét!"),
                                  kSztornoTiltva);
        return 0;
    }
    // The creator and the user's right are read from the database, not from
    // the list's row, which may be stale; the storno checks them again on
    // the row it locks.
    if (!dmop::SztornozhatjaAFelhasznalo(mainConnectionOf(m_dm), k)) {
        platform::ui::showMessage(dmop::SztornoJogSzoveg(), kSztornoTiltva);
        return 0;
    }
    if (!rmIgen(QStringLiteral("Elvégezhető a ") + fej("raktar_mozgas_bizonylat").toString()
                    + QStringLiteral(" számú raktárbizonylat sztornózása."),
                kSztornoJovahagyas))
        return 0;
    const int uj = stornoOf(m_dm).BizonylatSztorno(k, true, true, true);
    if (uj == 0) return 0;
    if (rmIgen(QStringLiteral("Az elkészült bizonylat nyomtatásra kerüljön?"),
               QStringLiteral("Sztornózás bizonylat nyomtatásának jóváhagyása"))) {
        // The list is reread so that the new document can be found in it. If the filter hides it
        // the list stays where it is, and the printing still works because it goes by key. When
        // printing is declined the list is not reread here, so the caller has to do it.
        Frissit();
        if (raktar_mozgas_fej_ZReadOnlyQuery.locate(QStringLiteral("kod"), uj)) sorValtozas();
        IniFunct::PrintBizonylat({.kod = uj, .kind = IniFunct::PrintKind::Paper, .role = IniFunct::PrintRole::StockMovement});
    }
    return uj;
}

// Fills a new document in the builder from a stored one: first the header, then the lines with
// their serial and shelf rows, and finally the totals. The result is not stored here;
// BizonylatMasolas passes the builder on for that.
void RaktarmozgasBizonylatok::RaktarMasolatToltes(TDM& dm, int kod, docbuild::DocumentBuilder& b)
{
    TZReadOnlyQuery forras(&mainConnectionOf(dm));
    forras.sql().setText(QStringLiteral("SELECT * FROM raktar_mozgas_fej WHERE kod = :kod"));
    forras.setParam(QStringLiteral("kod"), kod);
    forras.open();
    // If the source document is gone, the copy ends without a message of its own.
    if (forras.isEmpty()) throw platform::db::SilentAbort();
    const int forrasRaktar = rmInt(forras, "forras_raktar_kod");
    const int celRaktar = rmInt(forras, "cel_raktar_kod");
    // The kind of the copy follows from its warehouses, not from the kind of the original: source
    // 3 and target 5 give a transfer, 3 and 0 an issue, 0 and 5 a receipt. A movement that came
    // from another sort of document is therefore copied as a plain warehouse document.
    const int fajta = forrasRaktar != 0 ? (celRaktar != 0 ? Fajta::RaktarkoziMozgas : Fajta::RaktariKiadas)
                                        : Fajta::RaktariBevet;
    b.openInteractive(fajta);
    MemTable& h = b.FejMemoryTable();
    {
        // The date handlers are off for the whole block, so copying the fields and setting today's
        // dates does not trigger them and the copied values stand.
        auto kezelokNelkul = b.detachDateHandlers();
        // The header must be in edit or insert state before fields are written. A table already in
        // such a state is left as it is.
        if (h.state() == DatasetState::Browse) {
            if (h.isEmpty()) h.append();
            else h.edit();
        }
        IniFunct::CopyRecordFields(forras, h);
        const QDate ma = rmSzerverDatum(dm);
        h.fieldByName(QStringLiteral("Datum")).setAsDate(ma);
        h.fieldByName(QStringLiteral("kelte")).setAsDate(ma);
        // The dates above become today's, but the payment deadline is kept from the source.
        h.fieldByName(QStringLiteral("fiz_hatarido")).setValue(forras.fieldByName(QStringLiteral("fiz_hatarido")).value());
        // The copy must not inherit the original's links to its own source and target documents;
        // the link to the original is written after this block.
        for (const char* n : {"forras_bizonylat", "cel_bizonylat"}) h.fieldByName(QLatin1String(n)).setAsString(QString());
        for (const char* n : {"forras_bizonylat_kod", "forras_bizonylat_fajta", "cel_bizonylat_kod", "cel_bizonylat_fajta"})
            h.fieldByName(QLatin1String(n)).setAsInteger(0);
        h.post();
    }
    h.edit();
    // From here on the copy points back to the document it was made from, by stock number and by
    // key.
    h.fieldByName(QStringLiteral("forras_bizonylat")).setAsString(forras.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString());
    h.fieldByName(QStringLiteral("forras_bizonylat_kod")).setAsInteger(kod);
    h.fieldByName(QStringLiteral("forras_bizonylat_fajta")).setAsInteger(1);
    h.post();

    TZReadOnlyQuery sorok(&mainConnectionOf(dm));
    sorok.sql().setText(
        QStringLiteral("SELECT * FROM raktar_mozgas WHERE fej_kod = :kod AND csak_fobizonylat_tetel = 0 ORDER BY kod"));
    sorok.setParam(QStringLiteral("kod"), kod);
    sorok.open();
    MasolatSorokHozzaadasa(b, [&] {
        MemTable& t = b.MemoryTable();
        for (sorok.first(); !sorok.eof(); sorok.next()) {
            t.append();
            IniFunct::CopyRecordFields(sorok, t);
            // What was recorded on the original line about invoicing and its delivery note does
            // not apply to the copy, so these fields start from zero and empty.
            t.fieldByName(QStringLiteral("mennyiseg_szamlazva")).setAsDecimal(Decimal(0));
            t.fieldByName(QStringLiteral("szallito_szama")).setAsString(QString());
            t.fieldByName(QStringLiteral("szallitos_tetel_kod")).setAsInteger(0);
            b.GetTetelData(rmInt(sorok, "tetel_kod"));
            t.post();
            // Two line keys are in play: the stored line's key finds its serial and shelf rows,
            // and the key of the new line, read after the post, is passed along with it for the
            // copies.
            const qlonglong rmKod = t.fieldByName(QStringLiteral("kod")).asInteger();
            MasolatEgyediSorok(dm, b, rmInt(sorok, "kod"), rmKod,
                               [](Dataset& e) { return e.fieldByName(QStringLiteral("mennyiseg")).asDecimal(); });
            MasolatPolcSorok(dm, b, rmInt(sorok, "kod"), rmKod);
        }
    });
    // Done once after the lines are in, because the totals depend on them.
    b.RefreshOsszeg();
}

// Copies the current document into a new one. With javitas set the original has to be cancelled
// first, so the copy takes its place.
void RaktarmozgasBizonylatok::BizonylatMasolas(bool javitas)
{
    // The key is taken before a storno moves the list onto the new document.
    const int regi = kod();
    if (regi == 0) return;
    if (javitas) {
        // The state is asked from the database, not from the list, whose row may be out of date.
        // It is asked twice: first to skip the question for a document that is already cancelled,
        // then to learn whether the cancellation really happened. For document 42 cancelled by 57
        // the query gives 57, which is not 0, and the copy of 42 goes ahead.
        const auto sztornozva = [this, regi] {
            QString s;
            dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1"), s,
                                {regi});
            return s.toInt() != 0;
        };
        if (!sztornozva()) {
            if (!rmIgen(QStringLiteral("A raktármozgás bizonylat csak úgy módosítható,\rha előtte sztornózásra "
                                       "kerül.\r\rLesztornózza a bizonylatot?"),
                        kSztornoJovahagyas))
                return;
            BizonylatSztorno();
            // Reread before the check, so the list shows the current state even if the correction
            // stops here.
            Frissit();
            if (!sztornozva()) return;
        }
    }
    auto b = docbuild::create();
    if (!b) {
        master::showNotYetAvailable();
        return;
    }
    // Uses the key saved at the start, since the list may by now stand on the cancelling document.
    RaktarMasolatToltes(m_dm, regi, *b);
    MasolatBefejezes(*b);
    Frissit();
}

void RaktarmozgasBizonylatok::CimkeRogzites()
{
    // The optional hook can supply the database name in place of the one in the session data. The
    // name decides how labels are recorded: through a window for each line, or straight into the
    // label staging.
    const QString db = adatbazisNev ? adatbazisNev() : IniFunct::MainTable.Database;
    const bool dialogus = db == QLatin1String("Gorvelin_Data");
    auto& t = raktar_mozgas_ZReadOnlyQuery;
    if (!t.isActive()) return;
    // Walks the same dataset the screen shows, so each step also rereads the serial and shelf rows
    // of the line it reaches.
    for (t.first(); !t.eof(); t.next()) {
        const int tetel = rmInt(t, "tetel_kod");
        const Decimal mennyiseg = t.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
        if (dialogus) {
            // If no label window is registered, the line is passed over.
            if (const auto& f = documents::entry::entryWindows().cimkeRogzites) f(tetel, mennyiseg);
        } else {
            // The number of labels is the quantity rounded to a whole number, with halves going to
            // the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.4 gives 0.
            const int peldany = int(mennyiseg.rounded(0, platform::RoundingMode::HalfEven).toInt64());
            labelsOf(m_dm).AddCimkeTetel(tetel, peldany, QString(), QString(), QString());
        }
    }
    // The list of lines ends on its first row, not on the one that was current before the call.
    t.first();
}

} // namespace documents::registers
