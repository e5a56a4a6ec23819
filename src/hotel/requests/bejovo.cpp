/*
 * Handles the enquiries stored in _57_bejovo: a filtered, sorted and paged list, the stamp for the
 * first showing, the notes, the transfer of an enquiry into the partner table and a printed sheet.
 * Filter, sort and page are kept as fields of the list object, and changing them has no effect on
 * the rows until Frissites rebuilds and reopens the query. The other operations run their own
 * statements by code and do not refresh the open list.
 */
#include "hotel/requests/bejovo.h"

#include <algorithm>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/user_layouts.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace hotel {

namespace {

// The columns a filter text is looked for at the start of.
const char* const kSzurtOszlopok[] = {"nev",          "cime_iszam",         "cime_telepules",        "cime_cim",
                                      "kapcsolattarto", "megjegyzes_letszam", "megjegyzes_elhelyezes", "megjegyzes_etkezes"};

// The columns a sort may use. A column name goes into the SQL as text and cannot be bound as a
// parameter, so only names from this list reach the ORDER BY. They are lower case because
// rendezesOszlop lowers its input before looking here.
const QStringList& rendezhetok()
{
    static const QStringList m = {QStringLiteral("kod"),      QStringLiteral("megkereses"),     QStringLiteral("nev"),
                                  QStringLiteral("cime_iszam"), QStringLiteral("cime_telepules"), QStringLiteral("cime_cim"),
                                  QStringLiteral("telefon"),  QStringLiteral("email"),          QStringLiteral("kapcsolattarto")};
    return m;
}

// Reads a column of the first row, with NULL turned into an empty string. The result must have at
// least one row.
QString s(const platform::db::Result& r, const char* c)
{
    return r.isNull(0, QLatin1String(c)) ? QString() : r.asString(0, QLatin1String(c));
}

} // namespace

// Only assembles the query text; the list stays closed until Frissites opens it.
Bejovok::Bejovok(TDM& dm) : Lista(&mainConnectionOf(dm)), m_dm(dm)
{
    Lista.setName(QStringLiteral("bejovoZQuery"));
    Lista.setReadOnly(true);
    QStringList l = {QStringLiteral("SELECT *"), QStringLiteral("   FROM _57_bejovo"),
                     QStringLiteral("   WHERE (megkereses LIKE :szuro)")};
    for (const char* o : kSzurtOszlopok) l << QStringLiteral("      OR (") + QLatin1String(o) + QStringLiteral(" LIKE :szuro)");
    while (l.size() < 23) l << QString();
    l << QStringLiteral("  ");
    Lista.sql().setLines(l);
}

// Choosing the current column again turns the direction; a new column keeps the direction in
// force. From nev ascending, nev again gives descending, and email after that is descending too.
// An unknown column returns false and changes nothing.
bool Bejovok::rendezesOszlop(const QString& mezo)
{
    const QString m = mezo.toLower();
    if (!rendezhetok().contains(m)) return false;
    if (m == rendezes) csokkeno = !csokkeno;
    rendezes = m;
    return true;
}

// Code of the current row, or 0 when the list is closed or empty.
int Bejovok::aktualisKod() const
{
    if (!Lista.isActive() || Lista.isEmpty()) return 0;
    return int(Lista.fieldByName(QStringLiteral("kod")).asInteger());
}

// Rounds the division up: with 50 rows a page, 100 rows give 149 / 50 = 2 pages and 101 give 150 /
// 50 = 3. An empty list still counts as one page. The limit must be at least 1.
int Bejovok::lapokSzama() const
{
    if (LimitKi) return 1;
    const int n = DataRecLimit(m_dm);
    return std::max(1, (OsszesSor + n - 1) / n);
}

// Reopens the list with the present filter, sort and page. The steps depend on each other: the
// count needs the filter, the page range needs the count, and the limit needs the final page.
void Bejovok::Frissites()
{
    // Taken before the close, while there is still a current row to return to.
    const int kod = aktualisKod();
    Lista.close();
    // The typed text is a value: its % and _ match themselves.
    Lista.setParam(QStringLiteral("szuro"), platform::db::likePattern(szuro) + QLatin1Char('%'));
    // Checked again here, so that a sort column set in some other way than rendezesOszlop falls
    // back to kod.
    const QString mezo = rendezhetok().contains(rendezes) ? rendezes : QStringLiteral("kod");
    Lista.sql().setLine(20, QStringLiteral("  order by ") + mezo + (csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    // With the limit switched off no count is run, and OsszesSor is 0 although the list may have
    // rows.
    OsszesSor = LimitKi ? 0 : dmsql::GetSQLRowCount(mainConnectionOf(m_dm), Lista);
    // The filter may have shortened the list: page 5 becomes 3 when three pages remain. Pages
    // count from 1 here but from 0 in the limit call below.
    Lap = std::clamp(Lap, 1, lapokSzama());
    layoutsOf(m_dm).SetDataRecLimit(Lista, Lap - 1, LimitKi);
    Lista.open();
    if (kod != 0) Lista.locate(QStringLiteral("kod"), kod);
}

// Stamps only the first showing, since the condition skips rows already stamped. True means this
// very call set the stamp; false covers both an earlier stamp and an unknown code.
bool Bejovok::megjelenitesJelolese(int kod)
{
    const auto r = mainConnectionOf(m_dm).execPrepared(
        QStringLiteral("UPDATE _57_bejovo SET megjelenitve = LOCALTIMESTAMP WHERE kod = $1::integer AND megjelenitve IS NULL"), {kod});
    return r.affectedRows() == 1;
}

// Overwrites all three notes in one statement, so the caller must also pass the ones that did not
// change.
void Bejovok::megjegyzesekIrasa(int kod, const QString& letszam, const QString& elhelyezes, const QString& etkezes)
{
    mainConnectionOf(m_dm).execPrepared(QStringLiteral("UPDATE _57_bejovo SET megjegyzes_letszam = $2, megjegyzes_elhelyezes = $3,"
                                                       " megjegyzes_etkezes = $4 WHERE kod = $1::integer"),
                                  {kod, letszam, elhelyezes, etkezes});
}

// Creates a partner from an enquiry and returns its new code, or 0 when the enquiry does not
// exist. A missing right or an existing partner name throws a UserError; both checks come before
// the first insert, so a refusal writes nothing.
int Bejovok::partnerFelvetele(int kod)
{
    const auto jog = mainConnectionOf(m_dm).execPrepared(
        QStringLiteral("SELECT torzs_jog_partner_i FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"), {IniFunct::MainTable.UserId});
    // A user without a setup row, with NULL or with a value other than 1 is refused.
    if (jog.rowCount() == 0 || jog.isNull(0, 0) || jog.asInteger(0, 0) != 1)
        throw platform::UserError(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    const auto r = mainConnectionOf(m_dm).execPrepared(QStringLiteral("SELECT * FROM _57_bejovo WHERE kod = $1::integer"), {kod});
    if (r.rowCount() == 0) return 0;
    const QString nev = s(r, "nev");
    // The name is compared as a value, exactly.
    const auto van = mainConnectionOf(m_dm).execPrepared(QStringLiteral("SELECT kod FROM partner WHERE nev = $1 LIMIT 1"), {nev});
    if (van.rowCount() > 0 && van.asInteger(0, 0) != 0)
        throw platform::UserError(QStringLiteral("Ilyen nevű partner már van a partnertörzsben!"));
    // Stays 0 when no payment mode is marked as default; the lookup then runs with 0, and its
    // deadline is what goes into the partner row.
    int fizmod = 0;
    if (const auto f = mainConnectionOf(m_dm).execPrepared(QStringLiteral("SELECT kod FROM fizetesmod WHERE alapertelmezett = 1 LIMIT 1"));
        f.rowCount() > 0)
        fizmod = int(f.asInteger(0, 0));
    TFizmodInfo fi;
    lookupsOf(m_dm).GetFizmodInfo(fizmod, QString(), fi);
    const QString email = s(r, "email").trimmed(), telefon = s(r, "telefon");
    int ujKod = 0;
    {
        // The partner and its contact together, or neither.
        platform::db::Transaction tx(mainConnectionOf(m_dm));
        // RETURNING hands back the generated code from the insert itself, and the contact row
        // below needs it as its key.
        const auto p = mainConnectionOf(m_dm).execPrepared(
            QStringLiteral("INSERT INTO partner (fizetesmod, fizetesi_hat_ido, partner_csoport_kod, uzletkoto_kod, orszag, hasznalatban,"
                           " gyujto, masodik_nyelv, afa_mentes_forgalom, afa_mentes_forgalom_eu, partner_tipus, nev, iszam, telepules,"
                           " cim, telefon, adoszam, c_userid, c_date, c_time)"
                           " VALUES ($1::integer, $2::integer, 0, 0, 'Magyarország', 1, 0, '', 0, 0, 1, $3, $4, $5, $6, $7, $8, $9,"
                           " CURRENT_DATE, LOCALTIME(0)) RETURNING kod"),
            {fizmod, fi.hatarido, nev, s(r, "cime_iszam"), s(r, "cime_telepules"), s(r, "cime_cim"), telefon, s(r, "adoszam"),
             IniFunct::MainTable.UserId});
        ujKod = int(p.asInteger(0, 0));
        // A contact is written only if there is an email or a phone. A phone of blanks alone does
        // not count, though the partner row keeps it as it was typed.
        if (!email.isEmpty() || !telefon.trimmed().isEmpty())
            mainConnectionOf(m_dm).execPrepared(
                QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, telefon, c_userid, c_date, c_time)"
                               " VALUES ($1::integer, $2, $3, $4, $5, CURRENT_DATE, LOCALTIME(0))"),
                {ujKod, s(r, "kapcsolattarto"), email, telefon, IniFunct::MainTable.UserId});
        tx.commit();
    }
    return ujKod;
}

// Lays out one enquiry as an A4 sheet and returns the finished document. Report and data are
// locals, so the layout has to be done before the return.
platform::report::Document bejovoLap(TDM& dm, int kod)
{
    using namespace platform::report;
    const auto r = mainConnectionOf(dm).execPrepared(QStringLiteral("SELECT * FROM _57_bejovo WHERE kod = $1::integer"), {kod});
    // Fields come from the result's own columns, so a control can use any column of the table by
    // its name.
    QStringList mezok;
    for (int c = 0; c < r.columnCount(); ++c) mezok << r.columnName(c);
    MemoryDataSource adat(mezok);
    for (int i = 0; i < r.rowCount(); ++i) {
        QVariantList sor;
        for (int c = 0; c < r.columnCount(); ++c) sor << r.value(i, c);
        adat.addRow(sor);
    }
    Report rep(QStringLiteral("QuickRep_bejovo"));
    rep.setPaper(PaperSize::A4);
    rep.setOrientation(Orientation::Portrait);
    rep.dataSource = &adat;
    const double w = rep.columnWidth();
    Band& cim = rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 24);
    Control& t = cim.addLabel(QStringLiteral("QRLabel_cim"), QStringLiteral("Weboldalon keresztül érkezett"), QRectF(0, 0, w - 30, 8));
    t.font.setPointSizeF(14);
    t.font.setBold(true);
    Control& k = cim.addDataText(QStringLiteral("QRDBText_kod"), QStringLiteral("kod"), QRectF(w - 30, 0, 30, 8));
    k.alignment = Qt::AlignRight | Qt::AlignVCenter;
    Control& m = cim.addDataText(QStringLiteral("QRDBText_megkereses"), QStringLiteral("megkereses"), QRectF(0, 10, w, 10));
    m.font.setPointSizeF(18);
    m.font.setBold(true);
    Band& d = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 150);
    double y = 0;
    // Adds one line, a label on the left and its values from 47 on, and moves y down. A single
    // value takes the remaining width; several get 30 each in steps of 32, so postcode and town
    // start at 47 and 79.
    const auto sor = [&](const QString& felirat, const QStringList& mezo, double magas = 6) {
        d.addLabel(QStringLiteral("QRLabel_") + mezo.value(0, QString::number(int(y))), felirat, QRectF(0, y, 45, 5));
        double x = 47;
        for (const QString& f : mezo) {
            Control& c = d.addDataText(QStringLiteral("QRDBText_") + f, f, QRectF(x, y, mezo.size() > 1 ? 30 : w - 47, magas - 1));
            c.wordWrap = true;
            x += 32;
        }
        y += magas;
    };
    d.addLabel(QStringLiteral("QRLabel_megkereses"), QStringLiteral("Megkeresés:"), QRectF(0, y, 45, 5)).font.setBold(true);
    y += 6;
    sor(QStringLiteral("Érkezett:"), {QStringLiteral("rogzitve")});
    sor(QStringLiteral("Név:"), {QStringLiteral("nev")});
    sor(QStringLiteral("Cím:"), {QStringLiteral("cime_iszam"), QStringLiteral("cime_telepules")});
    // No label, as this line continues the address above it.
    sor(QString(), {QStringLiteral("cime_cim")});
    sor(QStringLiteral("Telefon:"), {QStringLiteral("telefon")});
    sor(QStringLiteral("Email:"), {QStringLiteral("email")});
    sor(QStringLiteral("Kapcsolat:"), {QStringLiteral("kapcsolattarto")});
    y += 4;
    sor(QStringLiteral("Érkezés napja:"), {QStringLiteral("erk_napja")});
    sor(QStringLiteral("Éjszakák száma:"), {QStringLiteral("ejszakak_szama")});
    sor(QStringLiteral("Létszám:"), {QStringLiteral("letszam")});
    sor(QStringLiteral("Tervezett fizetésmód:"), {QStringLiteral("tfizetesmod")});
    // Each note takes 28: a gap of 3, its heading, then a wrapped text box 18 high. The first
    // block begins at y = 76, which puts its heading at 79, its text at 85 and the next block at
    // 104.
    for (const auto& [felirat, mezo] : {std::pair{QStringLiteral("Megj. (létszám)"), QStringLiteral("megjegyzes_letszam")},
                                        std::pair{QStringLiteral("Megj. (elhelyezés)"), QStringLiteral("megjegyzes_elhelyezes")},
                                        std::pair{QStringLiteral("Megj. (étkezés)"), QStringLiteral("megjegyzes_etkezes")}}) {
        y += 3;
        d.addLabel(QStringLiteral("QRLabel_") + mezo, felirat, QRectF(0, y, w, 5)).font.setBold(true);
        y += 6;
        Control& c = d.addDataText(QStringLiteral("QRDBText_") + mezo, mezo, QRectF(0, y, w, 18));
        c.wordWrap = true;
        y += 19;
    }
    return rep.layout();
}

} // namespace hotel
