/*
 * Builds and runs the invoice register that a customer or supplier profile specialises: a list
 * report, a letter report, and the queries that feed them. The free functions add shared
 * conditions and values to a register's SQL, and the derived class supplies that SQL through
 * virtual methods. Both reports are built once and reused, so elokeszit sets their switches and
 * texts again for each run, then opens the invoices and totals them per currency. While a report
 * prints, its bands call back into setupBands and kiegyenlitesekNyit, which work from the current
 * filter and the current invoice row.
 */
#include "analyses/registers/szamla_nyilvantartas.h"

#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace analyses {

using namespace platform::report;
using namespace nyilv;

// Each part goes through AddFilterLabelText, which takes the line so far and returns it extended.
// The label in brackets names the same date that szamlaDatumFeltetel tests, so the two choices on
// teljDatum must stay in step.
QString szamlaDatumSzuroSor(const SzamlaSzuroAlap& sz)
{
    QString t;
    const QString fajta = sz.teljDatum ? QStringLiteral("Teljesítés dátuma") : QStringLiteral("Bizonylat kelte");
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Bizonylat dátum szűrő [") + fajta + QStringLiteral("] :")
                                            + rovidDatum(sz.datum3) + QStringLiteral(" - ") + rovidDatum(sz.datum4));
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Kiegyenlítések időszaka: ") + rovidDatum(sz.datum1)
                                            + QStringLiteral(" - ") + rovidDatum(sz.datum2));
    return t;
}

// datum1 and datum2 limit the payments joined as `fiz`, datum3 and datum4 the invoices.
// szamlaDatumFeltetel writes :datum3 and :datum4 without binding them, so a statement that uses it
// needs this call too.
void szamlaDatumokKotese(SqlSzoveg& s, const SzamlaSzuroAlap& sz)
{
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    s.bind(QStringLiteral("datum3"), sz.datum3);
    s.bind(QStringLiteral("datum4"), sz.datum4);
}

void szamlaDatumFeltetel(SqlSzoveg& s, const QString& tabla, const SzamlaSzuroAlap& sz)
{
    const QString mezo = tabla + (sz.teljDatum ? QStringLiteral(".telj_datum") : QStringLiteral(".kelte"));
    // Both ends belong to the range: an invoice dated exactly on datum3 or datum4 is listed.
    s.add(QStringLiteral("and %1 >= :datum3 and %1 <= :datum4").arg(mezo));
}

void szamlaFizmodDevizaFeltetel(SqlSzoveg& s, const QString& tabla, const SzamlaSzuroAlap& sz, bool devizaElotag)
{
    // Code 0 stands for no choice and leaves the condition out.
    if (sz.FizetesmodKod != 0) {
        s.add(QStringLiteral("and (%1.fizetesmod_kod = :fizetesmod)").arg(tabla));
        s.bind(QStringLiteral("fizetesmod"), sz.FizetesmodKod);
    }
    if (sz.devizaNev.isEmpty()) return;
    if (devizaElotag) {
        s.add(QStringLiteral("and (%1.deviza_nev LIKE :deviza_nev)").arg(tabla));
        // likePattern treats the typed text as plain characters, and the % added after it makes it
        // a prefix: "EU" finds EUR, while an exact test would find nothing.
        s.bind(QStringLiteral("deviza_nev"), platform::db::likePattern(sz.devizaNev) + QLatin1Char('%'));
    } else {
        s.add(QStringLiteral("and (%1.deviza_nev = :deviza_nev)").arg(tabla));
        s.bind(QStringLiteral("deviza_nev"), sz.devizaNev);
    }
}

// The statement must already join the period's payments under the alias `fiz`, with their sum as
// osszeg and their count as db. An invoice of 1000 with 1000 paid drops out of kinds 1, 3 and 4;
// with 400 or 1200 paid it stays. Kind 0 adds no condition.
void szamlaKiegyenlitesFeltetel(SqlSzoveg& s, const QString& osszegMezo, int listaFajta)
{
    switch (listaFajta) {
    case 1:
    case 3:
    case 4:
        // Not settled in full in the period, overpaid ones included.
        s.add(QStringLiteral("and (fiz.osszeg IS NULL or %1 <> fiz.osszeg)").arg(osszegMezo));
        break;
    case 2:
        s.add(QStringLiteral("and COALESCE(fiz.db, 0) <> 0"));
        break;
    default:
        break;
    }
}

// The profile is kept by reference and must outlive the register. The reports are not built here,
// because buildLevel calls the virtual levelOsszegMaszk and a base constructor would not reach the
// derived override.
SzamlaNyilvantartas::SzamlaNyilvantartas(platform::db::Connection* conn, const NyilvantartasProfil& profil)
    : m_conn(conn)
    , m_szamlak(conn)
    , m_kiegyenlitesek(conn)
    , m_profil(profil)
{
    m_szamlak.setObjectName(QStringLiteral("SzamlaZReadOnlyQuery"));
    m_kiegyenlitesek.setObjectName(QStringLiteral("PenzeszkozIktatoZReadOnlyQuery"));
    m_szamlak.addCalculatedField(QStringLiteral("tartozas"), platform::db::FieldType::Decimal);
    kiegyenlitesMezok(m_kiegyenlitesek);
    m_kiegyenlitesForras = std::make_unique<DatasetSource>(m_kiegyenlitesek);
}

SzamlaNyilvantartas::~SzamlaNyilvantartas() = default;

QString SzamlaNyilvantartas::headerBand() const
{
    return alapSzuro().level() ? QStringLiteral("HeaderBandLevel") : QStringLiteral("HeaderBand");
}

QString SzamlaNyilvantartas::detailBand() const
{
    return alapSzuro().level() ? QStringLiteral("QRBand_DetailLevel") : QStringLiteral("QRBand_Detail");
}

// A letter is summed on its currency footer, so every currency of a partner gets its own totals;
// the list is summed on the band the profile names.
QString SzamlaNyilvantartas::summaryBand() const
{
    return alapSzuro().level() ? m_profil.levelOsszeg : m_profil.listaOsszeg;
}

QString SzamlaNyilvantartas::levelOsszegMaszk(const Oszlop&) const
{
    return kPenzMaszk;
}

// Creates the list report and must run first, since listaTorzs and the derived class's groups add
// to m_lista. The derived class can add its groups between the two calls.
Band& SzamlaNyilvantartas::listaKezd()
{
    m_lista = std::make_unique<Report>(QStringLiteral("QuickRep"));
    Report& r = *m_lista;
    r.title = m_profil.cim;
    r.setPaper(PaperSize::A4);
    if (m_profil.fekvo) r.setOrientation(Orientation::Landscape);
    Band& head = listaFej(r, m_profil.cim);
    // Every page header puts the bands that follow the engine's columns in place.
    head.beforePrint = [this](Band&, bool&) { setupBands(); };
    return r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand"), pxToMm(30));
}

std::pair<Band*, Band*> SzamlaNyilvantartas::listaTorzs(Band& header, const Oszlop* cols, size_t n)
{
    Report& r = *m_lista;
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), pxToMm(kSorPx));
    megjegyzesSav(r, detail, QStringLiteral("ChildBand_megjegyzes"), [this] {
        return listaMegjegyzes() && !m_szamlak.fieldByName(QStringLiteral("megjegyzes")).asString().trimmed().isEmpty();
    });
    // The payments are reopened through this callback for the invoice being printed, so they
    // follow the current row of m_szamlak.
    kiegyenlitesSav(r, m_kiegyenlitesForras.get(), [this] { kiegyenlitesekNyit(); });
    Band& sm = r.addBand(BandKind::Summary, m_profil.vegosszegSav, pxToMm(22));
    label(sm, QStringLiteral("QRLabel_Vegosszesen"), QStringLiteral("Végösszesen:"), 0, 2, 90, kSorPx, true);
    oszlopok(header, detail, cols, n, tartalomPx(r));
    return {&detail, &sm};
}

// The column's field must be in the profile's devizaMezok, because its position there picks the
// sum within each DevizaOsszegek. The text is made at print time, when elokeszit has filled
// m_vegosszegek.
void SzamlaNyilvantartas::devizaOsszegMezo(Band& sm, const Oszlop& o)
{
    // The amounts are in the invoices' currencies: a line per currency.
    const int i = int(m_profil.devizaMezok.indexOf(QString::fromLatin1(o.mezo)));
    Control& e = expr(sm, QStringLiteral("QRExpr_Sum%1").arg(o.tag), [this, i] { return devizaSorok(m_vegosszegek, i); }, 0,
                      2, 60, kSorPx, true);
    e.tag = o.tag;
    e.wordWrap = true;
    jobbra(e);
}

// Partner is the outer group and currency the inner one, so the statement has to sort letters by
// partner first and currency second. The partner group starts a new page, which gives each partner
// a separate letter with a subtotal per currency.
void SzamlaNyilvantartas::buildLevel()
{
    m_level = std::make_unique<Report>(QStringLiteral("QuickRepLevel"));
    Report& r = *m_level;
    levelKeret(r, m_conn, [this] {
        // Without an open row there is no partner to address, so code 0 is handed over.
        return m_szamlak.isActive() && !m_szamlak.isEmpty()
                   ? int(m_szamlak.fieldByName(QStringLiteral("partner_kod")).asInteger()) : 0;
    }, [this] { return alairas(); });
    const double w = tartalomPx(r);
    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBandLevel"), pxToMm(30));
    Band& gPartner = r.addGroup(QStringLiteral("partner_kod"), QStringLiteral("QRGroup2"), pxToMm(30));
    gPartner.forceNewPage = true;
    Control& szoveg = gPartner.addControl(ControlKind::RichText, QStringLiteral("QRRichText_level"), {});
    szoveg.setPixelGeometry(0, 0, w, 28);
    szoveg.autoStretch = true;
    szoveg.font = reportFont(9);
    Band& gDeviza = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup2_deviza_nev"), pxToMm(18),
                               m_profil.levelOsszeg, pxToMm(20));
    Control& dv = gDeviza.addDataText(QStringLiteral("QRDBText_deviza_level"), QStringLiteral("deviza_nev"), {});
    dv.setPixelGeometry(0, 0, 120, 16);
    dv.font = reportFont(8, true);
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_DetailLevel"), pxToMm(kSorPx));
    megjegyzesSav(r, detail, QStringLiteral("ChildBand_megjegyzesLevel"), [this] {
        return alapSzuro().megjegyzes
               && !m_szamlak.fieldByName(QStringLiteral("megjegyzes")).asString().trimmed().isEmpty();
    });
    oszlopok(header, detail, m_profil.levelOszlopok, m_profil.levelOszlopDb, w);
    Band& gf = *gDeviza.groupFooter;
    for (size_t i = 0; i < m_profil.levelOszlopDb; ++i) {
        const Oszlop& o = m_profil.levelOszlopok[i];
        if (o.osszeg) osszegMezo(gf, QStringLiteral("QRExpr_GF2_"), o, levelOsszegMaszk(o));
    }
    Control& gdv = gf.addDataText(QStringLiteral("QRDBText_GF2_deviza"), QStringLiteral("deviza_nev"), {});
    gdv.tag = 9;
    gdv.font = reportFont(7, true);
    r.band(QStringLiteral("QRBandTitleLevel"))->beforePrint = [this](Band&, bool&) { setupBands(); };
}

// Runs while printing, because column places and the number of currencies are known only for the
// run. In the letter just the currency footer follows the detail; the list also moves its profile
// bands, the payment rows and the summary.
void SzamlaNyilvantartas::setupBands()
{
    if (alapSzuro().level()) {
        Report& r = *m_level;
        if (Band* gf = r.band(m_profil.levelOsszeg)) helyetMasol(*r.band(QStringLiteral("QRBand_DetailLevel")), *gf);
        return;
    }
    Report& r = *m_lista;
    Band* detail = r.band(QStringLiteral("QRBand_Detail"));
    for (const QString& n : m_profil.helyetKoveto)
        if (Band* b = r.band(n)) helyetMasol(*detail, *b);
    // The summary's per-currency lines grow the band.
    const double sorok = qMax<double>(1, double(m_vegosszegek.size()));
    if (Band* sm = r.band(m_profil.vegosszegSav)) {
        // With three currencies the band is 6 + 3 * kSorPx pixels high and each total field 3 *
        // kSorPx, room for one line per currency. An empty list still keeps one line.
        sm->height = pxToMm(6 + kSorPx * sorok);
        for (int t : m_profil.vegosszegTagok)
            if (Control* c = sm->control(QStringLiteral("QRExpr_Sum%1").arg(t))) c->geometry.setHeight(pxToMm(kSorPx * sorok));
    }
    kiegyenlitesHely(*detail, *r.band(QStringLiteral("QRSubDetailKiegy")), m_profil.kiegyenlitesOsszeg);
}

// Depends on the current row of m_szamlak for the invoice code, and leaves the payments as they
// are when there is no invoice.
void SzamlaNyilvantartas::kiegyenlitesekNyit()
{
    if (m_szamlak.isEmpty()) return;
    lekerdezesNyit(m_kiegyenlitesek, kiegyenlitesStatement(m_szamlak.fieldByName(QStringLiteral("kod")).asInteger()),
                   m_profil.kiegyenlitesSqlNev);
}

// The derived class must have stored its new filter before this call, since the subtitle, the
// filter line, the switches and the statement all come from it. Both reports are prepared
// whichever kind is chosen.
void SzamlaNyilvantartas::elokeszit()
{
    const SzamlaSzuroAlap& sz = alapSzuro();
    const QString alcim = m_profil.listaFajtak().value(sz.listaFajta);
    Report& l = *m_lista;
    l.band(QStringLiteral("QRSubDetailKiegy"))->enabled = sz.penzugyiTr;
    listaBeallitas(l);
    l.relabel(QStringLiteral("QRLabel_Alcim"), alcim);
    l.relabel(QStringLiteral("QRLabel_szuro"), szuroSor());

    // Without a connection the letter falls back to default settings and an empty owner line.
    m_beallitas = m_conn ? levelBeallitasok(*m_conn) : LevelBeallitasok();
    Report& v = *m_level;
    levelBeallit(v, m_beallitas, alcim, szuroSor(), m_conn ? IniFunct::GetTulajdonosLine(*m_conn) : QString());
    Control* szoveg = v.band(QStringLiteral("QRGroup2"))->control(QStringLiteral("QRRichText_level"));
    const QByteArray rtf = levelTorzs();
    // The letter report is reused between runs, so a missing or unreadable text clears the field.
    if (rtf.isEmpty() || !setRichTextFromRtf(*szoveg, rtf)) szoveg->caption.clear();

    lekerdezesNyit(m_szamlak, szamlaStatement(), m_profil.szamlaSqlNev);
    // Totalling walks through the rows, hence the return to the first one afterwards. The totals
    // must exist before printing, as setupBands sizes the summary from their count.
    m_vegosszegek = devizankent(m_szamlak, m_profil.devizaMezok);
    m_szamlak.first();
}

} // namespace analyses
