/*
 * Lists the stock movements of one item and lets its item, price and stock rows be edited in
 * place. The filter in szuro becomes SQL text and parameters in forgalomSql, FrissitMozgas runs
 * them in m_mozgas, and that query's events work out unit prices through forgalomSzamitas. Frissit
 * loads m_jogok first, because those events and the edit checks read it. The three panel queries
 * refuse a post unless Rogzites has raised m_rogzites; it posts them in one transaction, has
 * prices recalculated and logs after the commit.
 */
#include "items/rules/tetel_forgalom.h"

#include <QtCore/QFile>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/price_service.h"
#include "data/sql_helpers.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_print.h"
#include "data/message_box.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "data/temp_folder.h"
#include "data/z_query.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_column.h"
#include "data/document_kinds.h"

using platform::Decimal;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::SilentAbort;

namespace items {

namespace {

// The kind clauses of the toggles, in toggle order.
const char* const kFajtaFeltetelek[] = {
    "((raktar_mozgas.forras_raktar_kod = 0) AND (raktar_mozgas.cel_raktar_kod <> 0) AND "
    "((raktar_mozgas.csak_fobizonylat_tetel = 0) OR (raktar_mozgas.csak_fobizonylat_tetel = 1)) )",
    "((raktar_mozgas.forras_raktar_kod <> 0) AND (raktar_mozgas.cel_raktar_kod = 0) AND "
    "((raktar_mozgas.csak_fobizonylat_tetel = 0) OR (raktar_mozgas.csak_fobizonylat_tetel = 1)) )",
    "((raktar_mozgas.cel_raktar_kod <> 0) AND (raktar_mozgas.forras_raktar_kod <> 0) AND "
    "((raktar_mozgas.csak_fobizonylat_tetel = 0) OR (raktar_mozgas.csak_fobizonylat_tetel = 1)) )",
    "((raktar_mozgas.bizonylat_fajta = :vevoi_rendeles) AND (raktar_mozgas.csak_fobizonylat_tetel = 2))",
    "((raktar_mozgas.bizonylat_fajta = :szallitoi_rendeles) AND (raktar_mozgas.csak_fobizonylat_tetel = 3))",
};

// One selection of the inner union: the line columns with its own cost,
// stock and net amount expressions.
QString valasztas(const QString& koltseg, const QString& fifo, const QString& ujkeszlet, const QString& nettoOsszeg,
                  const QString& feltetel)
{
    // The branches are joined by UNION, so they need the same columns in the same order; that is
    // why the list stands here once. The columns atlagar and fifo_ar carry the value of the whole
    // line, not a unit price: forgalomSzamitas divides atlagar by the quantity later. All five
    // texts go in through one arg() call, which does not scan inserted text for further
    // placeholders.
    return QStringLiteral(
               "    SELECT rm.kod AS rkmozg_kod, rm.raktar_mozgas_bizonylat, rm.megjegyzes, rm.mennyiseg,"
               " %1 AS atlagar, %2 AS fifo_ar, %3 AS ujkeszlet, rm.netto_osszeg_huf, %4 AS netto_osszeg,"
               " rm.netto_arbevetel_huf, rm.brutto_arbevetel_huf, rm.netto_arbevetel, rm.brutto_arbevetel,"
               " rm.forras_raktar_kod, rm.cel_raktar_kod, rm.fej_kod, rm.csak_fobizonylat_tetel,"
               " rm.mennyiseg_szamlazva, rm.szallito_szama, rm.szallitos_tetel_kod"
               " FROM raktar_mozgas rm WHERE rm.tetel_kod = :tetel_kod AND NOT :notetel AND %5")
        .arg(koltseg, fifo, ujkeszlet, nettoOsszeg, feltetel);
}

QString rightsText(TDM& dm)
{
    QString text = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    langOf(dm).GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), text, text);
    return text;
}

// Reads one column of the user's _setup row, the one with the lowest kod if there are several. A
// null, a text that is no number and a missing row all give 0, so callers that compare with 1
// treat them as not granted. A column name cannot be a bound parameter, hence the quoted
// identifier in the text.
int setupInt(TDM& dm, const char* column)
{
    const platform::db::Result r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT coalesce(%1::text, '') FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1")
            .arg(platform::db::quoteIdentifier(QString::fromLatin1(column))),
        {IniFunct::MainTable.UserId});
    return r.rowCount() ? r.asString(0, 0).trimmed().toInt() : 0;
}

} // namespace

// Turns the five toggles into one condition to append after a WHERE. With a remark filter set the
// toggles are ignored, so the remark is searched among all kinds.
QString forgalomFajtaFeltetel(const ForgalomSzuro& sz)
{
    // The order here must match kFajtaFeltetelek, because the loop below pairs the two by index; a
    // new toggle also changes both 5s.
    const bool be[] = {sz.bevet, sz.kiadas, sz.raktarkozi, sz.visszaigazolas, sz.kimenoRendeles};
    if (!sz.megjegyzes.isEmpty()) return {};
    QStringList on;
    for (int i = 0; i < 5; ++i)
        if (be[i]) on << QString::fromLatin1(kFajtaFeltetelek[i]);
    // All five on means no condition at all, which also lets through rows that none of the five
    // clauses describes. None on must give an empty list, so it becomes a false condition instead
    // of no condition. With only the first two on, the result is " AND ( first OR second ) "; the
    // outer brackets keep the OR from swallowing the conditions that follow.
    if (on.size() == 5) return {};
    if (on.isEmpty()) return QStringLiteral(" AND (false)");
    return QStringLiteral(" AND ( ") + on.join(QStringLiteral(" OR ")) + QStringLiteral(" ) ");
}

// Counts back in days, not calendar months: 1 July of a leap year less 365 days is 2 July of the
// year before. Osszes has no open start; it uses a fixed early day, so the BETWEEN in forgalomSql
// needs no special case.
QDate forgalomIdoszakKezdete(ForgalomIdoszak idoszak, const QDate& ma)
{
    switch (idoszak) {
    case ForgalomIdoszak::FelEv: return ma.addDays(-180);
    case ForgalomIdoszak::Ev: return ma.addDays(-365);
    case ForgalomIdoszak::Osszes: break;
    }
    return QDate(1990, 1, 1);
}

// Works in three layers: the inner union picks the item's lines by warehouse, the middle one joins
// the header for the date and partner filter, the outer one adds names and applies the toggles.
// The middle result is aliased raktar_mozgas, because the toggle clauses address their columns
// under that name.
ForgalomSql forgalomSql(const ForgalomSzuro& sz, const QDate& ma)
{
    // Both patterns keep a %1 for the price column and give a line value: 5 pieces at 200 make
    // 1000 with pozitiv and -1000 with negalt. A missing price counts as 0.
    const QString negalt = QStringLiteral("coalesce(rm.%1, 0) * rm.mennyiseg * -1");
    const QString pozitiv = QStringLiteral("coalesce(rm.%1, 0) * rm.mennyiseg");
    // A branch valued at the source warehouse's prices (`minta`: the sign).
    const auto forrasAg = [](const QString& minta, const QString& feltetel) {
        // The net amount is a constant 0 in these branches, which makes forgalomSzamitas fall back
        // to the average unit price for szEgysegar.
        return valasztas(minta.arg(QStringLiteral("forras_raktar_atlagar")), minta.arg(QStringLiteral("forras_raktar_fifo_ar")),
                         QStringLiteral("rm.forras_raktar_ujkeszlet"), QStringLiteral("0"), feltetel);
    };
    ForgalomSql st;
    // With warehouse 3 chosen, the first branch brings receipts from outside into 3, the second
    // transfers into 3, the third whatever leaves 3, and the fourth the lines with a non-zero
    // csak_fobizonylat_tetel. With no warehouse chosen, the first two already cover every line
    // where that flag is 0, so :harmadikkizar switches the third off; otherwise issues would
    // appear twice, once with each sign. WHERE true is there so that each later condition can
    // begin with AND, whichever filters are in use.
    st.lines << QStringLiteral("SELECT raktar_mozgas.rkmozg_kod, raktar_mozgas.raktar_mozgas_bizonylat,")
             << QStringLiteral("  raktar_mozgas.mennyiseg, raktar_mozgas.atlagar, raktar_mozgas.fifo_ar, raktar_mozgas.ujkeszlet,")
             << QStringLiteral("  raktar_mozgas.netto_osszeg_huf, raktar_mozgas.netto_osszeg, raktar_mozgas.netto_arbevetel_huf,")
             << QStringLiteral("  raktar_mozgas.brutto_arbevetel_huf, raktar_mozgas.netto_arbevetel, raktar_mozgas.brutto_arbevetel,")
             << QStringLiteral("  raktar_mozgas.forras_raktar_kod, raktar_mozgas.cel_raktar_kod, raktar_mozgas.fej_kod,")
             << QStringLiteral("  raktar_mozgas.csak_fobizonylat_tetel, raktar_mozgas.mennyiseg_szamlazva,")
             << QStringLiteral("  raktar_mozgas.szallito_szama, raktar_mozgas.szallitos_tetel_kod,")
             << QStringLiteral("  raktar_mozgas.partner_kod, raktar_mozgas.mozgasnem_kod, raktar_mozgas.datum, raktar_mozgas.kelte,")
             << QStringLiteral("  raktar_mozgas.telj_datum, raktar_mozgas.ido, raktar_mozgas.deviza_nev,")
             << QStringLiteral("  raktar_mozgas.sztornozott_bizonylat_kod, raktar_mozgas.sztornozo_bizonylat_kod,")
             << QStringLiteral("  raktar_mozgas.torolve, raktar_mozgas.bizonylatszam, raktar_mozgas.bizonylat_fajta,")
             << QStringLiteral("  raktar_mozgas.forras_bizonylat_fajta, raktar_mozgas.projekt,")
             << QStringLiteral("  tetel.mennyisegi_egyseg, tetel.afa_kulcs, mee.lang_0000040e AS mee,")
             << QStringLiteral("  cr.lang_0000040e AS cel_raktar, fr.lang_0000040e AS forras_raktar, ak.afakulcs,")
             << QStringLiteral("  p.nev AS partner_nev, get_egyedi_megjegyzes(raktar_mozgas.rkmozg_kod, 0) AS egyedi_megjegyzes,")
             << QStringLiteral("  left(raktar_mozgas.megjegyzes, 250) AS megjegyzes,")
             << QStringLiteral("  (SELECT h.hivszam FROM raktar_mozgas sz JOIN raktar_mozgas_fej h ON h.kod = sz.fej_kod")
             << QStringLiteral("    WHERE sz.kod = raktar_mozgas.szallitos_tetel_kod ORDER BY sz.kod LIMIT 1) AS szallito_hivszam")
             << QStringLiteral("FROM (")
             << QStringLiteral("  SELECT u.*, f.partner_kod, f.mozgasnem_kod, f.datum, f.kelte, f.telj_datum, f.ido, f.deviza_nev,")
             << QStringLiteral("    f.sztornozott_bizonylat_kod, f.sztornozo_bizonylat_kod, f.torolve, f.bizonylatszam,")
             << QStringLiteral("    f.bizonylat_fajta, f.forras_bizonylat_fajta, f.projekt")
             << QStringLiteral("  FROM (")
             << valasztas(QStringLiteral("rm.netto_osszeg_huf"), QStringLiteral("rm.netto_osszeg_huf"),
                          QStringLiteral("rm.cel_raktar_ujkeszlet"), QStringLiteral("rm.netto_osszeg"),
                          QStringLiteral("rm.csak_fobizonylat_tetel = 0 AND rm.forras_raktar_kod = 0"
                                         " AND (rm.cel_raktar_kod = :raktar OR :noraktar)"))
             << QStringLiteral("    UNION")
             << forrasAg(pozitiv, QStringLiteral("rm.csak_fobizonylat_tetel = 0 AND rm.forras_raktar_kod <> 0"
                                                 " AND (rm.cel_raktar_kod = :raktar OR :noraktar)"))
             << QStringLiteral("    UNION")
             << forrasAg(negalt, QStringLiteral("rm.csak_fobizonylat_tetel = 0 AND rm.forras_raktar_kod = :raktar"
                                                " AND :harmadikkizar"))
             << QStringLiteral("    UNION")
             << forrasAg(negalt, QStringLiteral("rm.csak_fobizonylat_tetel <> 0"
                                                " AND (rm.forras_raktar_kod = :raktar OR :noraktar)"))
             << QStringLiteral("  ) u")
             << QStringLiteral("  JOIN raktar_mozgas_fej f ON f.kod = u.fej_kod")
             << QStringLiteral("  WHERE f.datum BETWEEN :datum1 AND :datum2")
             << (sz.partnerKod != 0 ? QStringLiteral("    AND (f.partner_kod = :partner_kod)") : QString())
             << QStringLiteral(") raktar_mozgas")
             << QStringLiteral("LEFT JOIN tetel ON tetel.kod = :tetel_kod")
             << QStringLiteral("LEFT JOIN mennyisegi_egyseg mee ON mee.kod = tetel.mennyisegi_egyseg")
             << QStringLiteral("LEFT JOIN raktar_nevek cr ON cr.kod = raktar_mozgas.cel_raktar_kod")
             << QStringLiteral("LEFT JOIN raktar_nevek fr ON fr.kod = raktar_mozgas.forras_raktar_kod")
             << QStringLiteral("LEFT JOIN afa_kulcs ak ON ak.kod = tetel.afa_kulcs")
             << QStringLiteral("LEFT JOIN partner p ON p.kod = raktar_mozgas.partner_kod")
             << QStringLiteral("WHERE true") + forgalomFajtaFeltetel(sz)
             // Quotes are offers, never movements.
             << QStringLiteral("  AND (coalesce(raktar_mozgas.bizonylat_fajta, 0) <> :arajanlat)")
             << (sz.megjegyzes.isEmpty() ? QString()
                                         : QStringLiteral("  AND (raktar_mozgas.megjegyzes LIKE :megjegyzes)"))
             << QStringLiteral("ORDER BY raktar_mozgas.datum, raktar_mozgas.ido, raktar_mozgas.rkmozg_kod");
    // A raktarKod of 0 means all warehouses: noraktar then opens the warehouse conditions and
    // harmadikkizar closes the third branch. The two flags must stay opposites.
    st.params.insert(QStringLiteral("raktar"), sz.raktarKod);
    st.params.insert(QStringLiteral("noraktar"), sz.raktarKod == 0);
    st.params.insert(QStringLiteral("harmadikkizar"), sz.raktarKod != 0);
    st.params.insert(QStringLiteral("tetel_kod"), sz.tetelKod);
    // Fixed to false, so the NOT :notetel in each branch holds and the item code alone decides.
    st.params.insert(QStringLiteral("notetel"), false);
    // The two order kinds are set on every call, even if the toggles leave out the clauses that
    // name them.
    st.params.insert(QStringLiteral("vevoi_rendeles"), kinds::Fajta::VevoiRendeles);
    st.params.insert(QStringLiteral("szallitoi_rendeles"), kinds::Fajta::SzallitoiRendeles);
    st.params.insert(QStringLiteral("arajanlat"), kinds::Fajta::Arajanlat);
    st.params.insert(QStringLiteral("datum1"), forgalomIdoszakKezdete(sz.idoszak, ma));
    st.params.insert(QStringLiteral("datum2"), ma);
    // Set under the same test that adds the partner condition to the text; the two tests have to
    // change together, as do those for the remark.
    if (sz.partnerKod != 0) st.params.insert(QStringLiteral("partner_kod"), sz.partnerKod);
    // The remark may match anywhere in the text: a filter of abc gets a percent sign on both
    // sides. The LIKE works without upper(), so upper and lower case differ.
    if (!sz.megjegyzes.isEmpty())
        st.params.insert(QStringLiteral("megjegyzes"),
                         QLatin1Char('%') + platform::db::likePattern(sz.megjegyzes) + QLatin1Char('%'));
    // Filters that are not in use left empty lines behind; they are dropped here. No condition
    // depends on a line's index, so removing lines is harmless to the statement.
    st.lines.removeAll(QString());
    return st;
}

// Replaces text and parameters together. The old parameters have to go, since partner_kod and
// megjegyzes exist only while their filter is set and would otherwise remain from the previous
// run.
void applyForgalomSql(const ForgalomSql& st, platform::db::Query& query)
{
    query.sql().setLines(st.lines);
    query.clearParams();
    for (auto it = st.params.begin(); it != st.params.end(); ++it) query.setParam(it.key(), it.value());
}

std::vector<platform::ui::GridColumn> gridOszlopok(std::initializer_list<const char*> fields)
{
    std::vector<platform::ui::GridColumn> out;
    for (const char* f : fields) {
        platform::ui::GridColumn c;
        c.fieldName = QString::fromLatin1(f);
        // Taken before the push, so positions run 0, 1, 2 in the order of the list.
        c.position = int(out.size());
        out.push_back(c);
    }
    return out;
}

// The list order is the column order. The names mix columns of forgalomSql with the calculated
// fields added in the TetelForgalom constructor, so a rename has to reach both; the titles are set
// there too, in afterOpen.
std::vector<platform::ui::GridColumn> forgalomOszlopok()
{
    return gridOszlopok({"datum", "mennyiseg", "mennyiseg_szamlazva", "egysegar", "mee", "raktar_mozgas_bizonylat",
                         "bizonylatszam", "partner_nev_txt", "deviza_nev", "ujkeszlet", "sz_egysegar_huf",
                         "sz_egysegar", "egysegar_netto_arbevetel", "megjegyzes", "szallito_szama",
                         "szallito_hivszam", "forras_bizonylat_fajta"});
}

// The colour tests run from general to specific and a later hit overwrites an earlier one, so
// their order matters. A row with neither warehouse first turns green or olive, then red; if it is
// a supplier order it ends up blue. The first three tests cover every pair of warehouses, so a
// colour is always set here. Strike-through is independent of colour and marks deleted rows and
// both sides of a cancellation.
ForgalomKinezet forgalomKinezet(const ForgalomSorAdat& s)
{
    ForgalomKinezet k;
    k.athuzott = s.torolve == 1 || s.sztornozott != 0 || s.sztornozo != 0;
    if (s.forrasRaktar == 0) k.szin = s.fajta >= 100 ? ForgalomSzin::Oliva : ForgalomSzin::Zold;
    if (s.celRaktar == 0) k.szin = ForgalomSzin::Piros;
    if (s.forrasRaktar != 0 && s.celRaktar != 0) k.szin = ForgalomSzin::Fekete;
    if (s.fajta == kinds::Fajta::SzallitoiRendeles) k.szin = ForgalomSzin::Kek;
    if (s.fajta == kinds::Fajta::VevoiRendeles) k.szin = ForgalomSzin::Fuksz;
    return k;
}

// Values are 0xRRGGBB. The return after the switch gives black for a value outside the enum.
unsigned forgalomSzinRgb(ForgalomSzin szin)
{
    switch (szin) {
    case ForgalomSzin::Zold: return 0x008000;
    case ForgalomSzin::Oliva: return 0x808000;
    case ForgalomSzin::Piros: return 0xFF0000;
    case ForgalomSzin::Fekete: return 0x000000;
    case ForgalomSzin::Kek: return 0x0000FF;
    case ForgalomSzin::Fuksz: return 0xFF00FF;
    }
    return 0;
}

// Reads the rights afresh from the database; a right is granted only by the value 1. The last
// switch does not belong to the user: it follows from the owner's adoszam and can open stock
// documents to users without the purchase price right.
ForgalomJogok loadForgalomJogok(TDM& dm)
{
    ForgalomJogok j;
    j.beszerzesiAr = setupInt(dm, "beszerzesiar_lathato") == 1;
    j.szerkesztes = setupInt(dm, "torzs_jog_partner_e") == 1;
    j.kiskermod = setupInt(dm, "kiskermod") == 1;
    QString adoszam;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
    j.raktarbizonylatTulajdonos = owners::ownerSwitches(adoszam.trimmed()).stockDocumentsWithoutPurchaseRight;
    return j;
}

ForgalomSzamitott forgalomSzamitas(const ForgalomSzamitasAdat& s, bool beszerzesiAr)
{
    ForgalomSzamitott c;
    // A zero quantity would divide by zero, so the result goes back before ures is cleared, and
    // onCalcFields leaves the price fields alone.
    if (s.mennyiseg.isZero()) return c;
    c.ures = false;
    c.egysegar = s.atlagar / s.mennyiseg;
    c.nettoArbevetel = s.nettoArbevetel.isZero() ? Decimal(0) : s.nettoArbevetel / s.mennyiseg;
    // Without the purchase right nothing tells what a receipt cost.
    if (!beszerzesiAr && (s.celRaktar != 0 || s.fajta == kinds::Fajta::SzallitoiRendeles)) c.nettoArbevetel = Decimal(0);
    // A zero amount counts as not recorded and the average unit price steps in. For quantity 4,
    // atlagar 1000, nettoOsszegHuf 1200 and nettoOsszeg 0 the results are egysegar 250,
    // szEgysegarHuf 300 and szEgysegar 250.
    c.szEgysegarHuf = s.nettoOsszegHuf.isZero() ? c.egysegar : s.nettoOsszegHuf / s.mennyiseg;
    c.szEgysegar = s.nettoOsszeg.isZero() ? c.egysegar : s.nettoOsszeg / s.mennyiseg;
    return c;
}

// A row without a header has nothing to open, and a supplier order needs the purchase price right.
// After that either a source warehouse or a kind above 100 is enough: a receipt from outside with
// kind 50 is refused, while the same kind leaving warehouse 2 can be opened.
bool forgalomFobizonylatNyithato(const ForgalomDokumentumAdat& s, const ForgalomJogok& j)
{
    if (s.fejKod == 0) return false;
    if (s.fajta == kinds::Fajta::SzallitoiRendeles && !j.beszerzesiAr) return false;
    return s.forrasRaktar != 0 || s.fajta > 100;
}

// Asks for a document number that is more than blanks, a header, and a kind below 100; then either
// the user's purchase price right or the owner's switch will do.
bool forgalomRaktarbizonylatNyithato(const ForgalomDokumentumAdat& s, const ForgalomJogok& j)
{
    return !s.raktarBizonylat.trimmed().isEmpty() && s.fejKod != 0 && s.fajta < 100
           && (j.beszerzesiAr || j.raktarbizonylatTulajdonos);
}

// The kind of the source document counts as well, so a row of kind 50 that came from one of kind
// 120 qualifies. No right is involved.
bool forgalomKomissioNyithato(const ForgalomDokumentumAdat& s)
{
    return s.fejKod != 0 && (s.fajta > 100 || s.forrasFajta > 100);
}

// ---- the queries -------------------------------------------------------------------------

TetelForgalom::TetelForgalom(TDM& dm)
    : m_dm(dm)
    , m_mozgas(std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(dm)))
    , m_tetel(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
    , m_egysegar(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
    , m_raktar(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
{
    m_mozgas->setName(QStringLiteral("RkmozgZReadOnlyQuery"));
    m_tetel->setName(QStringLiteral("TetelZQuery"));
    m_egysegar->setName(QStringLiteral("Tetel_egysegarZQuery"));
    m_raktar->setName(QStringLiteral("Tetel_raktarZQuery"));
    // These four are filled by onCalcFields below and do not come from the SELECT, so they have to
    // be declared before the query is opened.
    for (const char* n : {"egysegar", "egysegar_netto_arbevetel", "sz_egysegar_huf", "sz_egysegar"})
        m_mozgas->addCalculatedField(QString::fromLatin1(n), FieldType::Decimal);
    m_mozgas->addCalculatedField(QStringLiteral("partner_nev_txt"), FieldType::String, QStringLiteral("Partner"));
    // The purchase right is read from m_jogok when a row is calculated, not when the handler is
    // installed. New rights therefore show only on rows calculated after they were loaded.
    m_mozgas->events().onCalcFields = [this](Dataset& ds) {
        auto dec = [&ds](const char* n) { return ds.fieldByName(QString::fromLatin1(n)).asDecimal(); };
        auto num = [&ds](const char* n) { return int(ds.fieldByName(QString::fromLatin1(n)).asInteger()); };
        // Set before the early return below, so that a row with zero quantity still shows its
        // partner.
        ds.fieldByName(QStringLiteral("partner_nev_txt")).setAsString(ds.fieldByName(QStringLiteral("partner_nev")).asString());
        // The values are matched by position to the fields of ForgalomSzamitasAdat; swapping two
        // decimals would compile and give wrong prices.
        const ForgalomSzamitott c = forgalomSzamitas(
            {dec("mennyiseg"), dec("atlagar"), dec("netto_arbevetel"), dec("netto_osszeg_huf"), dec("netto_osszeg"),
             num("cel_raktar_kod"), num("bizonylat_fajta")},
            m_jogok.beszerzesiAr);
        if (c.ures) return;
        ds.fieldByName(QStringLiteral("egysegar")).setAsDecimal(c.egysegar);
        ds.fieldByName(QStringLiteral("egysegar_netto_arbevetel")).setAsDecimal(c.nettoArbevetel);
        ds.fieldByName(QStringLiteral("sz_egysegar_huf")).setAsDecimal(c.szEgysegarHuf);
        ds.fieldByName(QStringLiteral("sz_egysegar")).setAsDecimal(c.szEgysegar);
    };
    // FrissitMozgas closes and reopens the query, and the titles and formats are applied again on
    // each open. Titles are decoded as UTF-8 because of their accented letters, while the field
    // names are plain ASCII.
    m_mozgas->events().afterOpen = [](Dataset& ds) {
        static const std::pair<const char*, const char*> titles[] = {
            {"datum", "Dátum"}, {"mennyiseg", "Mennyiség"}, {"mennyiseg_szamlazva", "Rendezve"},
            {"egysegar", "Új átlag egységár"}, {"mee", "Mee."}, {"raktar_mozgas_bizonylat", "Raktár mozgás bizonylat"},
            {"bizonylatszam", "Főbizonylat"}, {"partner_nev_txt", "Partner"}, {"deviza_nev", "Deviza"},
            {"ujkeszlet", "Új készlet"}, {"sz_egysegar_huf", "Egységár HUF"}, {"sz_egysegar", "Egységár"},
            {"egysegar_netto_arbevetel", "Árbevétel egységár"}, {"megjegyzes", "Megjegyzés"},
            {"szallito_szama", "Előzmény biz."}, {"szallito_hivszam", "Előzmény hiv.sz."},
            {"forras_bizonylat_fajta", "forras_bizonylat_fajta"}};
        for (const auto& [name, title] : titles)
            if (Field* f = ds.findField(QString::fromLatin1(name))) f->setDisplayLabel(QString::fromUtf8(title));
        for (const char* n : {"mennyiseg", "mennyiseg_szamlazva", "ujkeszlet"})
            ds.fieldByName(QString::fromLatin1(n)).setDisplayFormat(QStringLiteral("###,###,###,###,###.##"));
        for (const char* n : {"egysegar", "sz_egysegar_huf", "sz_egysegar", "egysegar_netto_arbevetel"})
            ds.fieldByName(QString::fromLatin1(n)).setDisplayFormat(QStringLiteral("###,###,###,###,##0.00"));
    };

    // The selected columns serve more than display: the purchase price handler writes
    // utolsobeszerzesiardatuma, jellemzoBeszallitoNev reads jellemzo_beszallito, and
    // keszletNelkuliTetel is given this dataset. Check those before dropping a column.
    m_tetel->sql().setLines(
        {QStringLiteral("SELECT kod, haszonkulcs, minimum_haszonkulcs, utolsobeszerzesiar, utolsobeszerzesiardatuma,"),
         QStringLiteral("  tetel_tipus, webboltban, webboltban_akcios, webboltban_kiemelt, jellemzo_beszallito"),
         QStringLiteral("FROM tetel WHERE kod = :kod")});
    m_tetel->setUpdateTable(QStringLiteral("tetel"));
    m_tetel->setKeyFields({QStringLiteral("kod")});
    m_egysegar->sql().setLines({QStringLiteral("SELECT * FROM tetel_egysegar WHERE tetel_kod = :kod ORDER BY egysegar_kod")});
    m_egysegar->setUpdateTable(QStringLiteral("tetel_egysegar"));
    // Only the target table is fixed here; the SELECT depends on the item and is put together in
    // panelOlvasas.
    m_raktar->setUpdateTable(QStringLiteral("tetel_raktar"));
    installItemRules();
    installPriceRules();
    installStockRules();
}

TetelForgalom::~TetelForgalom() = default;

// Does not return a result: without the right it shows the message and throws SilentAbort, which
// stops the edit or post whose event called it.
void TetelForgalom::refuseWithoutRight(Dataset&)
{
    if (m_jogok.szerkesztes) return;
    platform::ui::showMessage(rightsText(m_dm), IniFunct::DialogCaption());
    throw SilentAbort();
}

// The price and stock rows are changed in place, never added or removed,
// and written by "Rögzítés" only, by a user with the right, with the audit
// stamps; `afterStamp` runs on each row so written.
void TetelForgalom::editInPlaceOnly(TZQuery& q, std::function<void(Dataset&)> afterStamp)
{
    auto& ev = q.events();
    ev.beforeInsert = [](Dataset&) { throw SilentAbort(); };
    ev.beforeDelete = [](Dataset&) { throw SilentAbort(); };
    ev.beforeEdit = [this](Dataset& ds) { refuseWithoutRight(ds); };
    // The m_rogzites test comes first, so a post started outside Rogzites is stopped without a
    // message. The stamps are set before afterStamp runs, and afterStamp may be empty, as it is
    // for the stock rows.
    ev.beforePost = [this, afterStamp = std::move(afterStamp)](Dataset& ds) {
        if (!m_rogzites) throw SilentAbort();
        refuseWithoutRight(ds);
        auditOf(m_dm).StoreUserData(ds);
        if (afterStamp) afterStamp(ds);
    };
}

void TetelForgalom::installItemRules()
{
    auto& ev = m_tetel->events();
    ev.beforeInsert = [](Dataset&) { throw SilentAbort(); };
    ev.beforeDelete = [](Dataset&) { throw SilentAbort(); };
    ev.beforeEdit = [this](Dataset& ds) {
        refuseWithoutRight(ds);
        // Cleared at the start of every edit; a flag left from an earlier one would make Rogzites
        // recalculate prices for a margin that did not change.
        m_haszonValtozott = m_minHaszonValtozott = m_beszArValtozott = false;
    };
    ev.beforePost = [this](Dataset& ds) {
        // Written by "Rögzítés" only, so that the panel's changes go in together.
        if (!m_rogzites) throw SilentAbort();
        refuseWithoutRight(ds);
        // Compares the new value with the one held before the edit, with a stored null counted as
        // 0: from null to 0 is no change, from 10 to 12 is one. Rogzites uses the three flags
        // after the post to decide which recalculations to run.
        auto changed = [&ds](const char* n) {
            const Field& f = ds.fieldByName(QString::fromLatin1(n));
            const QVariant o = f.oldValue();
            return f.asDecimal() != (platform::db::isNullValue(o) ? Decimal(0) : o.value<Decimal>());
        };
        m_haszonValtozott = changed("haszonkulcs");
        m_minHaszonValtozott = changed("minimum_haszonkulcs");
        m_beszArValtozott = changed("utolsobeszerzesiar");
    };
    m_tetel->events().afterOpen = [this](Dataset& ds) {
        // A new purchase price takes the current day as its date at once, in the same edit, so
        // both reach the table in one post.
        ds.fieldByName(QStringLiteral("utolsobeszerzesiar")).setOnChange([this](Field& f) {
            f.dataset().fieldByName(QStringLiteral("utolsobeszerzesiardatuma")).setAsDate(auditOf(m_dm).GetDate());
        });
    };
}

// Adds the price type's name, currency and read-only mark to each row, collects log lines for
// written prices, and keeps net and gross in step while the user types.
void TetelForgalom::installPriceRules()
{
    m_egysegar->addCalculatedField(QStringLiteral("Egysegar_szoveg"), FieldType::String, QStringLiteral("Egységár"));
    m_egysegar->addCalculatedField(QStringLiteral("Egysegar_automatikus_ertek"), FieldType::String);
    m_egysegar->addCalculatedField(QStringLiteral("csak_olvashato"), FieldType::Integer);
    auto& ev = m_egysegar->events();
    ev.onCalcFields = [this](Dataset& ds) {
        // The row stores only egysegar_kod; what it means comes from the lookup. The text reads as
        // the name followed by the currency in brackets, and the log lines below reuse it.
        TEgysegarInfo info;
        lookupsOf(m_dm).GetEgysegarInfo(int(ds.fieldByName(QStringLiteral("egysegar_kod")).asInteger()), info);
        ds.fieldByName(QStringLiteral("Egysegar_szoveg"))
            .setAsString(info.nev + QStringLiteral(" (") + info.deviza_nev + QLatin1Char(')'));
        ds.fieldByName(QStringLiteral("Egysegar_automatikus_ertek")).setAsString(info.automatikus_ertek);
        ds.fieldByName(QStringLiteral("csak_olvashato")).setAsInteger(info.csak_olvashato);
    };
    // The lines are only gathered in m_naplo here. Rogzites sends them to the log after the
    // commit, so a write that is rolled back leaves no entry.
    editInPlaceOnly(*m_egysegar, [this](Dataset& ds) {
        m_naplo << QStringLiteral("Módosítás rögzítve: ") + ds.fieldByName(QStringLiteral("Egysegar_szoveg")).asString()
                       + QStringLiteral("; ") + ds.fieldByName(QStringLiteral("egysegar")).asDecimal().toString();
    });
    ev.afterOpen = [this](Dataset& ds) {
        ds.fieldByName(QStringLiteral("egysegar")).setDisplayLabel(QStringLiteral("Nettó egységárak"));
        ds.fieldByName(QStringLiteral("egysegar_brutto")).setDisplayLabel(QStringLiteral("Bruttó egységárak"));
        // Looked up at each change from the row's afa_kulcs, so rows with different keys convert
        // with their own rate. The handlers outlive this function and hold a copy of the lambda.
        auto rate = [this](Dataset& d) {
            TAFAInfo afa;
            lookupsOf(m_dm).GetAFAInfo(int(d.fieldByName(QStringLiteral("afa_kulcs")).asInteger()), QString(), afa);
            return afa.afakulcs;
        };
        // Net and gross follow each other by the row's own VAT key.
        ds.fieldByName(QStringLiteral("egysegar")).setOnChange([this, rate](Field& f) {
            // Setting the gross price fires its own handler, which would compute the net back over
            // the number just typed and start this one again. m_arKotes breaks that circle; both
            // handlers test the same flag.
            if (m_arKotes) return;
            m_arKotes = true;
            f.dataset().fieldByName(QStringLiteral("egysegar_brutto")).setAsDecimal(bruttoNettobol(f.asDecimal(), rate(f.dataset())));
            m_arKotes = false;
        });
        ds.fieldByName(QStringLiteral("egysegar_brutto")).setOnChange([this, rate](Field& f) {
            if (m_arKotes) return;
            m_arKotes = true;
            f.dataset().fieldByName(QStringLiteral("egysegar")).setAsDecimal(nettoBruttobol(f.asDecimal(), rate(f.dataset())));
            m_arKotes = false;
        });
    };
}

// Stock rows follow the same edit rules as the prices, but without an afterStamp, so they add
// nothing to m_naplo. The raktar column titled here is the warehouse name from the sub-select in
// panelOlvasas.
void TetelForgalom::installStockRules()
{
    editInPlaceOnly(*m_raktar);
    auto& ev = m_raktar->events();
    ev.afterOpen = [](Dataset& ds) {
        static const std::pair<const char*, const char*> titles[] = {{"raktar", "Raktár"},
                                                                     {"szabad", "Szabad"},
                                                                     {"foglalt", "Foglalt"},
                                                                     {"atl_atlagar", "Átlagár"},
                                                                     {"maximum_keszlet", "Max.készlet"},
                                                                     {"minimum_keszlet", "Min.készlet"}};
        for (const auto& [name, title] : titles)
            if (Field* f = ds.findField(QString::fromLatin1(name))) f->setDisplayLabel(QString::fromUtf8(title));
    };
}

// Reruns the movements for the current szuro and leaves the panel alone, so pending edits there
// survive. The rights are those of the last Frissit.
void TetelForgalom::FrissitMozgas()
{
    const ForgalomSql st = forgalomSql(szuro, auditOf(m_dm).GetDate());
    applyForgalomSql(st, *m_mozgas);
    // The statement as run, for support to look at; a failed write changes nothing.
    QFile f(IniFunct::GetTempDir() + QStringLiteral("tetel_mozgas_megjelenitoForm_RkmozgZReadOnlyQuery.sql"));
    // Each run overwrites the file. It holds the text with its parameter names, such as :raktar,
    // and not the values bound to them.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(st.lines.join(u'\n').toUtf8());
    m_mozgas->close();
    m_mozgas->open();
}

// The order matters: the rights come first, because opening the movements already calculates
// prices with them.
void TetelForgalom::Frissit()
{
    m_jogok = loadForgalomJogok(m_dm);
    FrissitMozgas();
    panelOlvasas();
}

// Reads the three panel queries again for szuro.tetelKod. Edits not yet saved are discarded first.
void TetelForgalom::panelOlvasas()
{
    Elvetes();
    m_tetel->close();
    m_tetel->setParam(QStringLiteral("kod"), szuro.tetelKod);
    m_tetel->open();
    m_egysegar->close();
    m_egysegar->setParam(QStringLiteral("kod"), szuro.tetelKod);
    m_egysegar->open();
    // Needs m_tetel open on the new item, hence its place after the first query. For an item
    // without stock the statement gets the extra condition raktar_kod = -1, so the query still
    // opens with its usual columns but is meant to find no row.
    const bool nincsKeszlet = keszletNelkuliTetel(*m_tetel);
    m_raktar->close();
    m_raktar->sql().setLines(
        {QStringLiteral("SELECT tetel_raktar.*, (SELECT lang_0000040e FROM raktar_nevek WHERE kod = tetel_raktar.raktar_kod) AS raktar"),
         QStringLiteral("FROM tetel_raktar WHERE tetel_raktar.tetel_kod = :kod AND tetel_raktar.raktar_kod <> 0"),
         nincsKeszlet ? QStringLiteral("  and tetel_raktar.raktar_kod = -1") : QStringLiteral("  "),
         QStringLiteral("ORDER BY tetel_raktar.raktar_kod")});
    m_raktar->setParam(QStringLiteral("kod"), szuro.tetelKod);
    m_raktar->open();
}

// Gives the current movement row in the form the Nyithato functions take. With the query closed or
// empty it returns an untouched record, which dokumentumElonezet recognises by a fejKod of 0.
ForgalomDokumentumAdat TetelForgalom::aktualisSor() const
{
    ForgalomDokumentumAdat d;
    if (!m_mozgas->isActive() || m_mozgas->isEmpty()) return d;
    auto num = [this](const char* n) { return int(m_mozgas->fieldByName(QString::fromLatin1(n)).asInteger()); };
    d.fejKod = num("fej_kod");
    d.fajta = num("bizonylat_fajta");
    d.forrasFajta = num("forras_bizonylat_fajta");
    d.forrasRaktar = num("forras_raktar_kod");
    d.raktarBizonylat = m_mozgas->fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString();
    return d;
}

void TetelForgalom::dokumentumElonezet(kinds::PrintRole role)
{
    const ForgalomDokumentumAdat d = aktualisSor();
    if (d.fejKod == 0) {
        platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    IniFunct::PrintBizonylat({d.fejKod, IniFunct::PrintKind::Preview, role});
}

// A row that was only put into edit, with nothing changed, does not count. Insert state needs no
// test, since beforeInsert aborts on all three queries.
bool TetelForgalom::fuggoben() const
{
    for (const TZQuery* q : {m_tetel.get(), m_egysegar.get(), m_raktar.get()})
        if (q->state() == DatasetState::Edit && q->isModified()) return true;
    return false;
}

// Saves the panel as a unit: item, prices and stock rows are posted, then the dependent prices
// recalculated, all before one commit. With nothing pending it does nothing.
void TetelForgalom::Rogzites()
{
    if (!fuggoben()) return;
    // Drops the edits first, then lets refuseWithoutRight show the message; that call throws here,
    // so nothing below runs without the right.
    if (!m_jogok.szerkesztes) {
        Elvetes();
        refuseWithoutRight(*m_tetel);
    }
    m_naplo.clear();
    bool tetelIras = false;
    try {
        platform::db::Transaction tx(mainConnectionOf(m_dm));
        m_rogzites = true;
        // Lowers m_rogzites on every way out of the block, exceptions included. By the time the
        // catch below rereads the panel, posts are refused again.
        struct Vege {
            bool& b;
            ~Vege() { b = false; }
        } vege{m_rogzites};
        if (m_tetel->state() == DatasetState::Edit) {
            m_tetel->post();
            tetelIras = true;
        }
        // The edited prices and stock rows go in before any recalculation, so RefreshEgysegAr
        // starts from what the user entered.
        for (TZQuery* q : {m_egysegar.get(), m_raktar.get()})
            if (q->state() == DatasetState::Edit) q->post();
        // The three flags are set in the item's beforePost, so they mean something only if the
        // item was posted in this call. An exception in a recalculation skips the commit and takes
        // the posts above back as well.
        if (tetelIras) {
            // In the order a margin feeds the price before the purchase price does.
            if (m_haszonValtozott) pricesOf(m_dm).RefreshEgysegAr(szuro.tetelKod, 2);
            if (m_minHaszonValtozott) pricesOf(m_dm).RefreshEgysegAr(szuro.tetelKod, 3);
            if (m_beszArValtozott) pricesOf(m_dm).RefreshEgysegAr(szuro.tetelKod, 1);
        }
        tx.commit();
    } catch (...) {
        // Rolled back as a whole: the panel shows again what is stored.
        m_naplo.clear();
        // Cancels the edits still open and reads the stored rows again before the exception goes
        // on to the caller, so the user's unsaved input is gone after a failure.
        panelOlvasas();
        throw;
    }
    for (const QString& n : m_naplo) auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL, EGYSÉGÁR"), n);
    m_naplo.clear();
    // The recalculation may have changed price rows behind the open dataset; without an item write
    // none has run and the rows shown are current.
    if (tetelIras) m_egysegar->refresh();
}

// Leaves rows in browse state alone, so it can be called at any time, as panelOlvasas does before
// each reading.
void TetelForgalom::Elvetes()
{
    for (TZQuery* q : {m_tetel.get(), m_egysegar.get(), m_raktar.get()})
        if (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert) q->cancel();
}

// Uses the item row read by panelOlvasas and gives an empty text if there is none. A partner with
// nev A and telepules B comes back as "A (B)".
QString TetelForgalom::jellemzoBeszallitoNev()
{
    if (m_tetel->isEmpty()) return {};
    QString nev;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT nev||' ('||telepules||')' FROM partner WHERE kod = $1"), nev,
                        {int(m_tetel->fieldByName(QStringLiteral("jellemzo_beszallito")).asInteger())});
    return nev;
}

} // namespace items
