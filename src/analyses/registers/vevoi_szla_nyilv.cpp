#include "analyses/registers/vevoi_szla_nyilv.h"

#include <algorithm>

#include <QtGui/QColor>

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/dm.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/core/display_format.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace analyses {

using platform::Decimal;
using namespace platform::report;

namespace {

const QString kDatumMaszk = QStringLiteral("yyyy.mm.dd");
const QString kPenzMaszk = QStringLiteral("### ### ### ### ##0.00");
const QString kHufMaszk = QStringLiteral("### ### ### ### ##0");
const QString kKamatMaszk = QStringLiteral("### ### ### ##0");
const QString kNapMaszk = QStringLiteral("### ### ##0");

QString rovidDatum(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }

struct Oszlop {
    int tag;
    const char* cim;
    const char* mezo;
    const QString* maszk;
    bool osszeg;     // summed in the group footers
    bool vegosszeg;  // summed in the grand total
    double szelesseg; // px at the default layout
};

// The list's columns; 17 and 18 only for users who may see purchase prices.
const Oszlop kListaOszlopok[] = {
    {1, "Bizonylat száma", "bizonylatszam", nullptr, false, false, 70},
    {2, "Kelte", "kelte", &kDatumMaszk, false, false, 52},
    {3, "Telj.dátum", "telj_datum", &kDatumMaszk, false, false, 52},
    {4, "Fiz.határidő", "fiz_hatarido", &kDatumMaszk, false, false, 52},
    {5, "Partner név", "partner_nev", nullptr, false, false, 120},
    {6, "Nettó árbevétel", "netto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 64},
    {7, "Bruttó árbevétel", "brutto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 64},
    {8, "Kiegyenlítés", "osszeg", &kPenzMaszk, true, true, 64},
    {9, "Tartozás", "tartozas", &kPenzMaszk, true, true, 64},
    {10, "Deviza", "deviza_nev", nullptr, false, false, 30},
    {11, "Nettó árbevétel HUF", "netto_arbevetel_vegosszeg_huf", &kHufMaszk, true, true, 64},
    {12, "Bruttó árbe- vétel HUF", "brutto_arbevetel_vegosszeg_huf", &kHufMaszk, true, true, 64},
    {13, "Sztornó kapcsolat", "sztorno", nullptr, false, false, 64},
    {14, "Fizetésmód", "fizetesmod", nullptr, false, false, 60},
    {15, "Áfa", "afa_arbevetel_vegosszeg", &kPenzMaszk, true, false, 56},
    {16, "Áfa HUF", "afa_arbevetel_vegosszeg_huf", &kHufMaszk, true, true, 56},
    {17, "Beszerzési ár", "osszeg_nyilvantartasi", &kPenzMaszk, false, false, 64},
    {18, "Haszon", "haszon", &kPenzMaszk, false, false, 64},
};

const Oszlop kLevelOszlopok[] = {
    {1, "Bizonylat szám", "bizonylatszam", nullptr, false, false, 80},
    {2, "Kelte", "kelte", &kDatumMaszk, false, false, 56},
    {3, "Telj.dátum", "telj_datum", &kDatumMaszk, false, false, 56},
    {4, "Fiz.határidő", "fiz_hatarido", &kDatumMaszk, false, false, 56},
    {5, "Nettó össz.", "netto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 70},
    {6, "Bruttó össz.", "brutto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 70},
    {7, "Kiegyenlítés", "osszeg", &kPenzMaszk, true, false, 70},
    {8, "Tartozás", "tartozas", &kPenzMaszk, true, false, 70},
    {9, "Deviza", "deviza_nev", nullptr, false, false, 34},
    {10, "K.nap.", "knap", &kNapMaszk, false, false, 36},
    {11, "Kamat", "kamat", &kKamatMaszk, true, false, 50},
};

constexpr double kSorPx = 16;

Control& label(Band& b, const QString& name, const QString& caption, double x, double y, double w, double h = kSorPx,
               bool bold = false, double pt = 8)
{
    Control& c = b.addLabel(name, caption, {});
    c.setPixelGeometry(x, y, w, h);
    c.font = reportFont(pt, bold);
    return c;
}

Control& expr(Band& b, const QString& name, std::function<QString()> f, double x, double y, double w, double h = kSorPx,
              bool bold = false)
{
    Control& c = b.addControl(ControlKind::ExprMemo, name, {});
    c.setPixelGeometry(x, y, w, h);
    c.font = reportFont(8, bold);
    c.expression = std::move(f);
    return c;
}

void jobbra(Control& c) { c.alignment = int(Qt::AlignRight | Qt::AlignVCenter); }

double tartalomPx(const Report& r) { return mmToPx(r.pageSize().width() - r.margins.left - r.margins.right); }

// Puts the columns on the header and detail bands, evenly from the left.
template <size_t N>
void oszlopok(Band& header, Band& detail, const Oszlop (&cols)[N], double width)
{
    double teljes = 0;
    for (const Oszlop& o : cols) teljes += o.szelesseg;
    const double arany = width / teljes;
    double x = 0;
    for (const Oszlop& o : cols) {
        const double w = o.szelesseg * arany;
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(o.tag), QString::fromUtf8(o.cim), {});
        h.setPixelGeometry(x, 0, w - 2, 28);
        h.font = reportFont(7, true);
        h.wordWrap = true;
        h.tag = o.tag;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(o.tag), QString::fromLatin1(o.mezo), {},
                                        o.maszk ? *o.maszk : QString());
        d.setPixelGeometry(x, 0, w - 2, kSorPx);
        d.font = reportFont(7);
        d.tag = o.tag;
        if (o.maszk && o.maszk != &kDatumMaszk) jobbra(d);
        x += w;
    }
}

// A sum of `o` on `band`, placed like the detail's control.
Control& osszegMezo(Band& band, const QString& prefix, const Oszlop& o, const QString& maszk)
{
    Control& s = band.addControl(ControlKind::Sum, prefix + QString::number(o.tag), {});
    s.field = QString::fromLatin1(o.mezo);
    s.mask = maszk;
    s.tag = o.tag;
    s.font = reportFont(7, true);
    jobbra(s);
    return s;
}

// Copies enabled state, left and width of the detail's control of each tag
// onto the controls of `band` with that tag (the engine placed the detail).
void helyetMasol(const Band& detail, Band& band)
{
    for (const auto& c : band.controls()) {
        if (c->tag <= 0) continue;
        for (const auto& d : detail.controls()) {
            if (d->tag != c->tag) continue;
            c->enabled = d->enabled;
            c->geometry.setLeft(d->geometry.left());
            c->geometry.setWidth(d->geometry.width());
            break;
        }
    }
}

// The first enabled detail control among `tags`.
const Control* elsoEngedelyezett(const Band& detail, std::initializer_list<int> tags)
{
    for (int t : tags)
        for (const auto& d : detail.controls())
            if (d->tag == t && d->enabled) return d.get();
    return nullptr;
}

} // namespace

const QStringList& szamlaListaFajtak()
{
    static const QStringList l{QStringLiteral("Teljes számlalista"),
                               QStringLiteral("Teljesen ki nem egyenlített számlák listája"),
                               QStringLiteral("Részben vagy egészen kiegyenlített számlák listája"),
                               QStringLiteral("Egyenlegközlő levél a tartozó számlákról"),
                               QStringLiteral("Fizetési felszólító levél")};
    return l;
}

const QStringList& szamlaSorrendek()
{
    static const QStringList l{QStringLiteral("Számlaszám sorrendben"), QStringLiteral("Partner név sorrendben"),
                               QStringLiteral("Fizetési határidő sorrend"), QStringLiteral("Teljesítési dátum sorrend"),
                               QStringLiteral("Üzletkötő lista sorrend")};
    return l;
}

SqlSzoveg vevoiSzamlaStatement(const VevoiSzamlaSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.kod, raktar_mozgas_fej.partner_kod, fizetesmod.lang_0000040e as fizetesmod,"));
    s.add(QStringLiteral("raktar_mozgas_fej.afa_arbevetel_vegosszeg, raktar_mozgas_fej.afa_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("raktar_mozgas_fej.bizonylatszam, partner.nev, raktar_mozgas_fej.deviza_nev,"));
    s.add(QStringLiteral("raktar_mozgas_fej.sztornozott_bizonylat_kod, raktar_mozgas_fej.sztornozo_bizonylat_kod,"));
    s.add(QStringLiteral("raktar_mozgas_fej.megjegyzes, partner.uzletkoto_kod, uzletkoto.nev as uzletkoto_nev,"));
    s.add(QStringLiteral("raktar_mozgas_fej.kelte, raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.fiz_hatarido,"));
    s.add(QStringLiteral("szoveg.partner_nev,"));
    s.add(QStringLiteral("raktar_mozgas_fej.netto_arbevetel_vegosszeg, raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("raktar_mozgas_fej.brutto_arbevetel_vegosszeg, raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf,"));
    // Whole days from the due date to the settlement day (negative before it).
    s.add(QStringLiteral("fiz.osszeg, partner.kesedelmi_kamat_fix, (CAST(:datum5 AS date) - raktar_mozgas_fej.fiz_hatarido) as knap,"));
    s.add(QStringLiteral("ktg.osszeg_atlagar, ktg.osszeg_fifo,"));
    s.add(QStringLiteral("sztd.bizonylatszam as sztornozott_szam, szto.bizonylatszam as sztornozo_szam"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    s.add(QStringLiteral("LEFT JOIN uzletkoto ON uzletkoto.kod = partner.uzletkoto_kod"));
    s.add(QStringLiteral("LEFT JOIN fizetesmod ON fizetesmod.kod = raktar_mozgas_fej.fizetesmod_kod"));
    s.add(QStringLiteral("LEFT JOIN (SELECT fej_kod, MAX(partner_nev) as partner_nev FROM bizonylatszoveg_fej "
                         "GROUP BY fej_kod) szoveg ON szoveg.fej_kod = raktar_mozgas_fej.kod"));
    // The payments of the period and the cost of the lines, each summed once
    // per document and joined (not looked up row by row).
    s.add(QStringLiteral("LEFT JOIN (SELECT raktar_mozgas_fej_kod, SUM(osszeg) as osszeg, COUNT(osszeg) as db "
                         "FROM penzeszkoz_iktato WHERE datum >= :datum1 and datum <= :datum2 "
                         "GROUP BY raktar_mozgas_fej_kod) fiz ON fiz.raktar_mozgas_fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("LEFT JOIN (SELECT fej_kod, SUM(forras_raktar_atlagar * mennyiseg) as osszeg_atlagar, "
                         "SUM(forras_raktar_fifo_ar * mennyiseg) as osszeg_fifo FROM raktar_mozgas "
                         "GROUP BY fej_kod) ktg ON ktg.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("LEFT JOIN raktar_mozgas_fej sztd ON sztd.kod = raktar_mozgas_fej.sztornozott_bizonylat_kod "
                         "and raktar_mozgas_fej.sztornozott_bizonylat_kod <> 0"));
    s.add(QStringLiteral("LEFT JOIN raktar_mozgas_fej szto ON szto.kod = raktar_mozgas_fej.sztornozo_bizonylat_kod "
                         "and raktar_mozgas_fej.sztornozo_bizonylat_kod <> 0"));
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.bizonylat_fajta IN (16, 5, 3, 18)"));
    s.add(QStringLiteral("and raktar_mozgas_fej.brutto_arbevetel_vegosszeg <> 0"));
    if (sz.MozgasnemKod != 0) {
        s.add(QStringLiteral("and raktar_mozgas_fej.mozgasnem_kod = :mozgasnem"));
        s.bind(QStringLiteral("mozgasnem"), sz.MozgasnemKod);
    }
    if (sz.PartnerKod != 0) {
        s.add(QStringLiteral("and raktar_mozgas_fej.partner_kod = :partner"));
        s.bind(QStringLiteral("partner"), sz.PartnerKod);
    }
    if (sz.UzletkotoKod >= 0) {
        s.add(QStringLiteral("and partner.uzletkoto_kod = :uzletkoto"));
        s.bind(QStringLiteral("uzletkoto"), sz.UzletkotoKod);
    }
    if (sz.FizetesmodKod != 0) {
        s.add(QStringLiteral("and raktar_mozgas_fej.fizetesmod_kod = :fizetesmod"));
        s.bind(QStringLiteral("fizetesmod"), sz.FizetesmodKod);
    }
    if (!sz.devizaNev.isEmpty()) {
        s.add(QStringLiteral("and raktar_mozgas_fej.deviza_nev = :deviza_nev"));
        s.bind(QStringLiteral("deviza_nev"), sz.devizaNev);
    }
    s.add(sz.teljDatum ? QStringLiteral("and raktar_mozgas_fej.telj_datum >= :datum3 and raktar_mozgas_fej.telj_datum <= :datum4")
                       : QStringLiteral("and raktar_mozgas_fej.kelte >= :datum3 and raktar_mozgas_fej.kelte <= :datum4"));
    if (!sz.sztornozo) s.add(QStringLiteral("and raktar_mozgas_fej.sztornozott_bizonylat_kod = 0"));
    if (!sz.sztornozott) s.add(QStringLiteral("and raktar_mozgas_fej.sztornozo_bizonylat_kod = 0"));
    if (sz.csakLejart) s.add(QStringLiteral("and raktar_mozgas_fej.fiz_hatarido <= CAST(:datum5 AS date)"));
    switch (sz.listaFajta) {
    case 1:
    case 3:
    case 4:
        // Not settled in full in the period, overpaid ones included.
        s.add(QStringLiteral("and (fiz.osszeg IS NULL or raktar_mozgas_fej.brutto_arbevetel_vegosszeg <> fiz.osszeg)"));
        break;
    case 2:
        s.add(QStringLiteral("and COALESCE(fiz.db, 0) <> 0"));
        break;
    default:
        break;
    }
    if (sz.level()) {
        // A letter per partner holds all its currencies: partner first.
        s.add(QStringLiteral("ORDER BY partner.nev, raktar_mozgas_fej.partner_kod, raktar_mozgas_fej.deviza_nev, "
                             "raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kod"));
    } else if (sz.sorrend == 0) {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.kod"));
    } else if (sz.partnerReszossz || sz.sorrend == 1) {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, partner.nev, raktar_mozgas_fej.partner_kod, "
                             "raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kod"));
    } else if (sz.sorrend == 2) {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, raktar_mozgas_fej.fiz_hatarido, "
                             "raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.kod"));
    } else if (sz.sorrend == 3) {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, raktar_mozgas_fej.telj_datum, "
                             "raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kod"));
    } else {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, uzletkoto.nev, partner.uzletkoto_kod, "
                             "raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kod"));
    }
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    s.bind(QStringLiteral("datum3"), sz.datum3);
    s.bind(QStringLiteral("datum4"), sz.datum4);
    s.bind(QStringLiteral("datum5"), sz.datum5.date());
    return s;
}

SqlSzoveg vevoiKiegyenlitesStatement(const VevoiSzamlaSzuro& sz, qlonglong kod)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT * FROM penzeszkoz_iktato"));
    s.add(QStringLiteral("WHERE datum >= :datum1 and datum <= :datum2 and raktar_mozgas_fej_kod = :kod"));
    s.add(QStringLiteral("ORDER BY datum, kod"));
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    s.bind(QStringLiteral("kod"), kod);
    return s;
}

QString vevoiSzamlaSzuroSor(const VevoiSzamlaSzuro& sz)
{
    QString t;
    const QString fajta = sz.teljDatum ? QStringLiteral("Teljesítés dátuma") : QStringLiteral("Bizonylat kelte");
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Bizonylat dátum szűrő [") + fajta + QStringLiteral("] :")
                                            + rovidDatum(sz.datum3) + QStringLiteral(" - ") + rovidDatum(sz.datum4));
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Kiegyenlítések időszaka: ") + rovidDatum(sz.datum1)
                                            + QStringLiteral(" - ") + rovidDatum(sz.datum2));
    if (!sz.level()) {
        if (sz.MozgasnemKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Mozgásnem: ") + sz.mozgasnemNev);
        if (sz.PartnerKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Partner: ") + sz.partnerNev);
        if (sz.UzletkotoKod >= 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
    }
    if (sz.csakLejart || sz.level())
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Elszámolási nap szűrő :") + rovidDatum(sz.datum5.date()));
    if (!sz.level()) {
        if (sz.sztornozo) t = IniFunct::AddFilterLabelText(t, QStringLiteral("[Sztornózó számlák megjelenítve]"));
        if (sz.sztornozott) t = IniFunct::AddFilterLabelText(t, QStringLiteral("[Sztornózott számlák megjelenítve]"));
    }
    return t;
}

Decimal szamlaTartozas(const Decimal& brutto, const std::optional<Decimal>& kiegyenlites)
{
    return kiegyenlites ? brutto - *kiegyenlites : brutto;
}

Decimal kamatEgyNapra(const Decimal& kamatFix, const Decimal& tartozas)
{
    if (kamatFix.isZero() || tartozas <= Decimal(0)) return Decimal(0);
    return kamatFix / Decimal(100) * tartozas / Decimal(365);
}

Decimal kesedelmiKamat(qlonglong knap, const Decimal& egyNapra)
{
    return (Decimal(knap) * egyNapra).rounded(0, platform::RoundingMode::HalfEven);
}

QString penztarBizonylatTeljes(int irany, const QString& bizonylat)
{
    if (irany < 0) return QStringLiteral("KI ") + bizonylat;
    if (irany > 0) return QStringLiteral("BE ") + bizonylat;
    return QString();
}

QString megjegyzesBovitett(const QString& megjegyzes, const QString& teljes)
{
    if (teljes.isEmpty()) return megjegyzes;
    if (megjegyzes.isEmpty()) return teljes;
    return megjegyzes + QLatin1Char(' ') + teljes;
}

LevelBeallitasok levelBeallitasok(platform::db::Connection& db)
{
    LevelBeallitasok b;
    const auto r = db.exec(QStringLiteral(
        "SELECT level_egyenlegkozlo_szoveg, level_fizetesifelszolitas_szoveg, COALESCE(level_fejresz_tipus, 1), "
        "level_fejresz_grafika, COALESCE(level_fejresz_grafika_nyujtas, 0), COALESCE(level_fejresz_grafika_magassag, 0), "
        "COALESCE(level_postacimzes, 0), COALESCE(level_postacimzes_x, 0), COALESCE(level_postacimzes_y, 0) "
        "FROM _setup_main LIMIT 1"));
    if (r.rowCount() > 0) {
        b.egyenlegkozloRtf = r.asBytes(0, 0);
        b.felszolitoRtf = r.asBytes(0, 1);
        b.fejreszTipus = int(r.asInteger(0, 2));
        b.fejreszGrafika = r.asBytes(0, 3);
        b.grafikaNyujtas = r.asInteger(0, 4) == 1;
        b.grafikaMagassag = r.asDecimal(0, 5).toDouble();
        b.postacimzes = r.asInteger(0, 6) == 1;
        b.postacimX = r.asDecimal(0, 7).toDouble();
        b.postacimY = r.asDecimal(0, 8).toDouble();
    }
    const auto t = db.exec(QStringLiteral("SELECT nev1, nev2, telepules, utca, iszam FROM tulajdonos LIMIT 1"));
    if (t.rowCount() > 0)
        for (int i = 0; i < 5; ++i) b.felado << t.asString(0, i);
    return b;
}

VevoiSzamlaNyilvantartas::VevoiSzamlaNyilvantartas(platform::db::Connection* conn)
    : m_conn(conn)
    , m_szamlak(conn)
    , m_kiegyenlitesek(conn)
{
    using platform::db::FieldType;
    m_szamlak.setObjectName(QStringLiteral("SzamlaZReadOnlyQuery"));
    m_kiegyenlitesek.setObjectName(QStringLiteral("PenzeszkozIktatoZReadOnlyQuery"));
    m_szamlak.addCalculatedField(QStringLiteral("tartozas"), FieldType::Decimal);
    m_szamlak.addCalculatedField(QStringLiteral("sztornozott_bizonylat"), FieldType::String);
    m_szamlak.addCalculatedField(QStringLiteral("sztornozo_bizonylat"), FieldType::String);
    m_szamlak.addCalculatedField(QStringLiteral("sztorno"), FieldType::String);
    m_szamlak.addCalculatedField(QStringLiteral("kamat_egy_napra"), FieldType::Decimal);
    m_szamlak.addCalculatedField(QStringLiteral("kamat"), FieldType::Decimal);
    m_szamlak.addCalculatedField(QStringLiteral("osszeg_nyilvantartasi"), FieldType::Decimal);
    m_szamlak.addCalculatedField(QStringLiteral("haszon"), FieldType::Decimal);
    m_szamlak.events().onCalcFields = [this](platform::db::Dataset& d) { calc(d); };
    m_kiegyenlitesek.addCalculatedField(QStringLiteral("penztar_bizonylat_teljes"), FieldType::String);
    m_kiegyenlitesek.addCalculatedField(QStringLiteral("megjegyzes_bovitett"), FieldType::String);
    m_kiegyenlitesek.events().onCalcFields = [this](platform::db::Dataset& d) { kiegyenlitesCalc(d); };
    m_kiegyenlitesForras = std::make_unique<DatasetSource>(m_kiegyenlitesek);
    buildLista();
    buildLevel();
}

VevoiSzamlaNyilvantartas::~VevoiSzamlaNyilvantartas() = default;

QString VevoiSzamlaNyilvantartas::headerBand() const
{
    return m_szuro.level() ? QStringLiteral("HeaderBandLevel") : QStringLiteral("HeaderBand");
}

QString VevoiSzamlaNyilvantartas::detailBand() const
{
    return m_szuro.level() ? QStringLiteral("QRBand_DetailLevel") : QStringLiteral("QRBand_Detail");
}

QString VevoiSzamlaNyilvantartas::summaryBand() const
{
    return m_szuro.level() ? QStringLiteral("QRGroupFooter2") : QStringLiteral("QRBand_SM");
}

void VevoiSzamlaNyilvantartas::calc(platform::db::Dataset& d)
{
    auto f = [&d](const char* n) -> platform::db::Field& { return d.fieldByName(QLatin1String(n)); };
    const platform::db::Field& osszeg = f("osszeg");
    const Decimal tartozas = szamlaTartozas(f("brutto_arbevetel_vegosszeg").asDecimal(),
                                            osszeg.isNull() ? std::nullopt : std::optional<Decimal>(osszeg.asDecimal()));
    f("tartozas").setAsDecimal(tartozas);
    QString sztornozott, sztornozo, sztorno;
    if (f("sztornozott_bizonylat_kod").asInteger() != 0) sztorno = sztornozott = f("sztornozott_szam").asString();
    if (f("sztornozo_bizonylat_kod").asInteger() != 0) sztorno = sztornozo = f("sztornozo_szam").asString();
    f("sztornozott_bizonylat").setAsString(sztornozott);
    f("sztornozo_bizonylat").setAsString(sztornozo);
    f("sztorno").setAsString(sztorno);
    const Decimal egyNapra = kamatEgyNapra(f("kesedelmi_kamat_fix").asDecimal(), tartozas);
    f("kamat_egy_napra").setAsDecimal(egyNapra);
    f("kamat").setAsDecimal(kesedelmiKamat(f("knap").asInteger(), egyNapra));
    const Decimal koltseg = f("osszeg_atlagar").asDecimal();
    f("osszeg_nyilvantartasi").setAsDecimal(koltseg);
    f("haszon").setAsDecimal(f("netto_arbevetel_vegosszeg_huf").asDecimal() - koltseg);
}

void VevoiSzamlaNyilvantartas::kiegyenlitesCalc(platform::db::Dataset& d)
{
    const QString teljes = penztarBizonylatTeljes(int(d.fieldByName(QStringLiteral("penztar_bizonylat_irany")).asInteger()),
                                                  d.fieldByName(QStringLiteral("penztar_bizonylat")).asString());
    d.fieldByName(QStringLiteral("penztar_bizonylat_teljes")).setAsString(teljes);
    d.fieldByName(QStringLiteral("megjegyzes_bovitett"))
        .setAsString(megjegyzesBovitett(d.fieldByName(QStringLiteral("megjegyzes")).asString(), teljes));
}

void VevoiSzamlaNyilvantartas::buildLista()
{
    m_lista = std::make_unique<Report>(QStringLiteral("QuickRep"));
    Report& r = *m_lista;
    r.title = QStringLiteral("Vevői számlanyilvántartás");
    r.setPaper(PaperSize::A4);
    const double w = tartalomPx(r);
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), pxToMm(66));
    Control& t = label(head, QStringLiteral("QRLabel_Cim"), QStringLiteral("Vevői számlanyilvántartás"), 0, 0, w, 22, true, 12);
    t.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& sub = label(head, QStringLiteral("QRLabel_Alcim"), QString(), 0, 24, w, 18, true, 10);
    sub.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& szuro = label(head, QStringLiteral("QRLabel_szuro"), QString(), 0, 44, w, 20);
    szuro.wordWrap = true;
    szuro.autoStretch = true;
    // Every page header puts the bands that follow the engine's columns in place.
    head.beforePrint = [this](Band&, bool&) { setupBands(); };

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand"), pxToMm(30));
    Band& gDeviza = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup1_deviza_nev"), pxToMm(18),
                               QStringLiteral("QRBand_GF_deviza"), pxToMm(20));
    gDeviza.addDataText(QStringLiteral("QRDBText_deviza"), QStringLiteral("deviza_nev"), {}).setPixelGeometry(0, 0, 120, 16);
    gDeviza.control(QStringLiteral("QRDBText_deviza"))->font = reportFont(8, true);
    Band& gPartner = r.addGroup(QStringLiteral("partner_kod"), QStringLiteral("QRGroup1"), pxToMm(4),
                                QStringLiteral("QRBand_GF"), pxToMm(20));
    Control& gVonal = gPartner.addControl(ControlKind::Shape, QStringLiteral("QRShape_GH"), {});
    gVonal.shape = ShapeKind::HorizontalLine;
    gVonal.setPixelGeometry(0, 1, w, 2);
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), pxToMm(kSorPx));
    Band& megj = r.addChild(detail, QStringLiteral("ChildBand_megjegyzes"), pxToMm(kSorPx));
    label(megj, QStringLiteral("QRLabel_megjegyzes"), QStringLiteral("Megjegyzés:"), 0, 0, 60, kSorPx);
    Control& megjSzoveg = megj.addDataText(QStringLiteral("QRDBText_megjegyzes"), QStringLiteral("megjegyzes"), {});
    megjSzoveg.setPixelGeometry(68, 0, w - 68, kSorPx);
    megjSzoveg.font = reportFont(7);
    megjSzoveg.wordWrap = true;
    megjSzoveg.autoStretch = true;
    megj.beforePrint = [this](Band&, bool& print) {
        print = m_szuro.megjegyzes && !m_szuro.csakReszosszeg && !m_szuro.csakVegosszeg
                && !m_szamlak.fieldByName(QStringLiteral("megjegyzes")).asString().trimmed().isEmpty();
    };
    detail.childrenWhenSuppressed = false;

    Band& kiegy = r.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetailKiegy"), pxToMm(kSorPx));
    kiegy.source = m_kiegyenlitesForras.get();
    kiegy.prepare = [this] { kiegyenlitesekNyit(); };
    kiegy.color = QColor::fromRgb(0xFF, 0xFF, 0xE1);
    label(kiegy, QStringLiteral("QRLabel_kiegy"), QStringLiteral("- kiegyenlítés:"), 0, 0, 70, kSorPx).tag = 0;
    Control& kd = kiegy.addDataText(QStringLiteral("QRDBText_kiegy_datum"), QStringLiteral("datum"), {}, kDatumMaszk);
    kd.font = reportFont(7);
    Control& ko = kiegy.addDataText(QStringLiteral("QRDBText_kiegy_osszeg"), QStringLiteral("osszeg"), {}, kPenzMaszk);
    ko.font = reportFont(7);
    jobbra(ko);
    Control& km = kiegy.addDataText(QStringLiteral("QRDBText_kiegy_megj"), QStringLiteral("megjegyzes_bovitett"), {});
    km.font = reportFont(7);

    Band& sm = r.addBand(BandKind::Summary, QStringLiteral("QRBand_SM"), pxToMm(22));
    label(sm, QStringLiteral("QRLabel_Vegosszesen"), QStringLiteral("Végösszesen:"), 0, 2, 90, kSorPx, true);
    oszlopok(header, detail, kListaOszlopok, w);
    for (const Oszlop& o : kListaOszlopok) {
        if (o.osszeg) {
            const QString maszk = o.maszk == &kHufMaszk ? kHufMaszk : kPenzMaszk;
            osszegMezo(gDeviza.groupFooter ? *gDeviza.groupFooter : sm, QStringLiteral("QRExpr_GFD"), o, maszk);
            osszegMezo(*gPartner.groupFooter, QStringLiteral("QRExpr_GF"), o, maszk);
        }
        if (!o.vegosszeg) continue;
        if (o.tag == 8 || o.tag == 9) {
            // Payments and debts are in the documents' currencies: a line per currency.
            Control& e = expr(sm, QStringLiteral("QRExpr_Sum%1").arg(o.tag), {}, 0, 2, 60, kSorPx, true);
            e.tag = o.tag;
            e.wordWrap = true;
            jobbra(e);
            const int tag = o.tag;
            e.expression = [this, tag] {
                QStringList sorok;
                for (const DevizaOsszeg& d : m_vegosszegek)
                    sorok << platform::formatNumber(kPenzMaszk, tag == 8 ? d.kiegyenlites : d.tartozas).trimmed()
                                 + QLatin1Char(' ') + d.deviza;
                return sorok.join(QLatin1Char('\n'));
            };
        } else {
            osszegMezo(sm, QStringLiteral("QRExpr_Sum"), o, kHufMaszk);
        }
    }
    // The group footers name their group and currency.
    for (Band* gf : {gDeviza.groupFooter, gPartner.groupFooter}) {
        Control& n = expr(*gf, gf == gPartner.groupFooter ? QStringLiteral("QRExpr_GF_nev") : QStringLiteral("QRExpr_GFD_nev"),
                          {}, 0, 2, 200, kSorPx, true);
        n.tag = 5;
        const bool partner = gf == gPartner.groupFooter;
        n.expression = [this, partner] {
            if (!partner) return QStringLiteral("Összesen:");
            return m_szuro.sorrend == 4 && !m_szuro.partnerReszossz
                       ? m_szamlak.fieldByName(QStringLiteral("uzletkoto_nev")).asString()
                       : m_szamlak.fieldByName(QStringLiteral("nev")).asString();
        };
        Control& dv = gf->addDataText(gf == gPartner.groupFooter ? QStringLiteral("QRDBText_GF_deviza")
                                                                  : QStringLiteral("QRDBText_GFD_deviza"),
                                      QStringLiteral("deviza_nev"), {});
        dv.tag = 10;
        dv.font = reportFont(7, true);
    }
}

void VevoiSzamlaNyilvantartas::buildLevel()
{
    m_level = std::make_unique<Report>(QStringLiteral("QuickRepLevel"));
    Report& r = *m_level;
    r.setPaper(PaperSize::A4);
    const double w = tartalomPx(r);
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitleLevel"), pxToMm(200));
    Control& felado = head.addControl(ControlKind::Memo, QStringLiteral("QRMemo_felado"), {});
    felado.setPixelGeometry(0, 0, 300, 80);
    felado.font = reportFont(9, true);
    felado.wordWrap = true;
    Control& kep = head.addControl(ControlKind::Image, QStringLiteral("QRImage_fejresz"), {});
    kep.setPixelGeometry(0, 0, mmToPx(190), 80);
    auto partnerSor = [this](int i) {
        return [this, i]() -> QString {
            if (!TDM::hasInstance() || m_szamlak.isEmpty()) return QString();
            TPartnerInfo info;
            TDM::instance().GetPartnerInfo(int(m_szamlak.fieldByName(QStringLiteral("partner_kod")).asInteger()), 0, 0, info);
            const QStringList sorok{info.nev, info.Telepules, info.Cim, info.Iszam, QStringLiteral("részére")};
            return sorok.value(i);
        };
    };
    for (int i = 0; i < 5; ++i) {
        Control& c = expr(head, QStringLiteral("QRExpr_partner%1").arg(i + 1), partnerSor(i), 0, 0, 300, kSorPx, i == 0);
        c.font = reportFont(9, i == 0);
    }
    Control& cim = label(head, QStringLiteral("QRLabel_CimLevel"), QString(), 0, 0, w, 22, true, 12);
    cim.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& szuro = label(head, QStringLiteral("QRLabel_szuroLevel"), QString(), 0, 0, w, 18);
    szuro.wordWrap = true;

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBandLevel"), pxToMm(30));
    Band& gPartner = r.addGroup(QStringLiteral("partner_kod"), QStringLiteral("QRGroup2"), pxToMm(30));
    gPartner.forceNewPage = true;
    Control& szoveg = gPartner.addControl(ControlKind::RichText, QStringLiteral("QRRichText_level"), {});
    szoveg.setPixelGeometry(0, 0, w, 28);
    szoveg.autoStretch = true;
    szoveg.font = reportFont(9);
    Band& gDeviza = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup2_deviza_nev"), pxToMm(18),
                               QStringLiteral("QRGroupFooter2"), pxToMm(20));
    Control& dv = gDeviza.addDataText(QStringLiteral("QRDBText_deviza_level"), QStringLiteral("deviza_nev"), {});
    dv.setPixelGeometry(0, 0, 120, 16);
    dv.font = reportFont(8, true);
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_DetailLevel"), pxToMm(kSorPx));
    Band& megj = r.addChild(detail, QStringLiteral("ChildBand_megjegyzesLevel"), pxToMm(kSorPx));
    label(megj, QStringLiteral("QRLabel_megjegyzesLevel"), QStringLiteral("Megjegyzés:"), 0, 0, 60, kSorPx);
    Control& ms = megj.addDataText(QStringLiteral("QRDBText_megjegyzesLevel"), QStringLiteral("megjegyzes"), {});
    ms.setPixelGeometry(68, 0, w - 68, kSorPx);
    ms.font = reportFont(7);
    ms.wordWrap = true;
    ms.autoStretch = true;
    megj.beforePrint = [this](Band&, bool& print) {
        print = m_szuro.megjegyzes && !m_szamlak.fieldByName(QStringLiteral("megjegyzes")).asString().trimmed().isEmpty();
    };
    oszlopok(header, detail, kLevelOszlopok, w);
    Band& gf = *gDeviza.groupFooter;
    for (const Oszlop& o : kLevelOszlopok) {
        if (o.osszeg)
            osszegMezo(gf, QStringLiteral("QRExpr_GF2_"), o, o.tag == 11 ? kKamatMaszk : QStringLiteral("### ### ### ### ### ##0.00"));
    }
    Control& gdv = gf.addDataText(QStringLiteral("QRDBText_GF2_deviza"), QStringLiteral("deviza_nev"), {});
    gdv.tag = 9;
    gdv.font = reportFont(7, true);
    head.beforePrint = [this](Band&, bool&) { setupBands(); };

    Band& foot = r.addBand(BandKind::PageFooter, QStringLiteral("QRBand_alairas"), pxToMm(60));
    Control& kiallito = expr(foot, QStringLiteral("QRLabel_kiallitotta"), [this] {
        return m_kiallito.isEmpty() ? QStringLiteral("Kiállította") : m_kiallito;
    }, w - 260, 30, 250, kSorPx);
    kiallito.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    label(foot, QStringLiteral("QRLabel_alairasvonal"), QStringLiteral("______________________________"), w - 260, 12,
          250, kSorPx)
        .alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& tul = label(foot, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 46, w, 12, false, 7);
    tul.tag = -1;
    // The postal address block sits at its own place on the page (for
    // window envelopes), whatever the bands above it hold.
    Band& posta = r.addBand(BandKind::Child, QStringLiteral("QRBand_postacim"), pxToMm(151));
    r.pageOverlay = &posta;
    for (int i = 0; i < 5; ++i) {
        Control& c = expr(posta, QStringLiteral("QRExpr_posta%1").arg(i + 1), [this, i]() -> QString {
            if (!TDM::hasInstance() || m_szamlak.isEmpty()) return QString();
            TPartnerInfo info;
            TDM::instance().GetPartnerInfo(int(m_szamlak.fieldByName(QStringLiteral("partner_kod")).asInteger()), 0, 0, info);
            return info.posta_cim_sorok.value(i);
        }, 0, 0, 300, kSorPx, i == 0);
        c.font = reportFont(9, i == 0);
    }
}

QByteArray VevoiSzamlaNyilvantartas::levelSzoveg() const
{
    return m_szuro.listaFajta == 4 ? m_beallitas.felszolitoRtf : m_beallitas.egyenlegkozloRtf;
}

void VevoiSzamlaNyilvantartas::setupBands()
{
    if (!m_szuro.level()) {
        Report& r = *m_lista;
        Band* detail = r.band(QStringLiteral("QRBand_Detail"));
        for (const char* n : {"QRBand_GF_deviza", "QRBand_GF", "QRBand_SM"})
            if (Band* b = r.band(QLatin1String(n))) helyetMasol(*detail, *b);
        // The summary's per-currency lines grow the band.
        const double sorok = qMax<double>(1, double(m_vegosszegek.size()));
        if (Band* sm = r.band(QStringLiteral("QRBand_SM"))) {
            sm->height = pxToMm(6 + kSorPx * sorok);
            for (int t : {8, 9})
                if (Control* c = sm->control(QStringLiteral("QRExpr_Sum%1").arg(t)))
                    c->geometry.setHeight(pxToMm(kSorPx * sorok));
        }
        Band* kiegy = r.band(QStringLiteral("QRSubDetailKiegy"));
        auto hely = [&](const QString& name, std::initializer_list<int> tags) {
            Control* c = kiegy->control(name);
            const Control* d = elsoEngedelyezett(*detail, tags);
            c->enabled = d != nullptr;
            if (d) {
                c->geometry.setLeft(d->geometry.left());
                c->geometry.setWidth(d->geometry.width());
            }
        };
        hely(QStringLiteral("QRDBText_kiegy_datum"), {4, 2, 3});
        hely(QStringLiteral("QRDBText_kiegy_osszeg"), {8, 7, 6, 9, 11, 12});
        hely(QStringLiteral("QRDBText_kiegy_megj"), {5});
        return;
    }
    Report& r = *m_level;
    Band* detail = r.band(QStringLiteral("QRBand_DetailLevel"));
    if (Band* gf = r.band(QStringLiteral("QRGroupFooter2"))) helyetMasol(*detail, *gf);
}

void VevoiSzamlaNyilvantartas::kiegyenlitesekNyit()
{
    if (m_szamlak.isEmpty()) return;
    lekerdezesNyit(m_kiegyenlitesek, vevoiKiegyenlitesStatement(m_szuro, m_szamlak.fieldByName(QStringLiteral("kod")).asInteger()),
                   QStringLiteral("Vevoi_szla_nyilv_listazasaForm_PenzeszkozIktatoZReadOnlyQuery.sql"));
}

std::vector<DevizaOsszeg> VevoiSzamlaNyilvantartas::devizaOsszegek()
{
    std::vector<DevizaOsszeg> out;
    for (m_szamlak.first(); !m_szamlak.eof(); m_szamlak.next()) {
        const QString dev = m_szamlak.fieldByName(QStringLiteral("deviza_nev")).asString();
        auto it = std::find_if(out.begin(), out.end(), [&dev](const DevizaOsszeg& d) { return d.deviza == dev; });
        if (it == out.end()) {
            out.push_back({dev, Decimal(0), Decimal(0)});
            it = out.end() - 1;
        }
        it->kiegyenlites += m_szamlak.fieldByName(QStringLiteral("osszeg")).asDecimal();
        it->tartozas += m_szamlak.fieldByName(QStringLiteral("tartozas")).asDecimal();
    }
    m_szamlak.first();
    return out;
}

void VevoiSzamlaNyilvantartas::Nyomtatas_elotti_szurobeallitasok(const VevoiSzamlaSzuro& sz)
{
    m_szamlak.close();
    m_szuro = sz;
    Report& l = *m_lista;
    // Payments under the invoices, the subtotal group, the totals-only modes.
    l.band(QStringLiteral("QRSubDetailKiegy"))->enabled = sz.penzugyiTr;
    Band* gp = l.band(QStringLiteral("QRGroup1"));
    const bool csoport = sz.reszosszegCsoport();
    gp->groupField = sz.sorrend == 4 && !sz.partnerReszossz ? QStringLiteral("uzletkoto_kod") : QStringLiteral("partner_kod");
    gp->enabled = csoport && !sz.csakReszosszeg;
    gp->groupExpression = csoport ? std::function<QVariant()>() : [] { return QVariant(0); };
    gp->groupFooter->enabled = csoport;
    l.band(QStringLiteral("QRBand_Detail"))->enabled = !sz.csakReszosszeg && !sz.csakVegosszeg;
    l.band(QStringLiteral("QRGroup1_deviza_nev"))->enabled = !sz.csakVegosszeg;
    l.band(QStringLiteral("QRBand_GF_deviza"))->enabled = !sz.csakVegosszeg;
    l.relabel(QStringLiteral("QRLabel_Alcim"), szamlaListaFajtak().value(sz.listaFajta));
    l.relabel(QStringLiteral("QRLabel_szuro"), vevoiSzamlaSzuroSor(sz));
    // Cost and profit only for users who may see purchase prices.
    for (int t : {17, 18})
        for (Control* c : l.controlsByTag(t)) {
            c->enabled = m_beszerzesiAr;
            c->cursor = m_beszerzesiAr ? 0 : -3;
        }
    l.title = szamlaListaFajtak().value(sz.listaFajta);

    if (m_conn) m_beallitas = levelBeallitasok(*m_conn);
    Report& v = *m_level;
    v.title = szamlaListaFajtak().value(sz.listaFajta);
    Band* head = v.band(QStringLiteral("QRBandTitleLevel"));
    Control* felado = head->control(QStringLiteral("QRMemo_felado"));
    Control* kep = head->control(QStringLiteral("QRImage_fejresz"));
    const bool grafika = m_beallitas.fejreszTipus == 2;
    felado->enabled = !grafika;
    felado->caption = m_beallitas.felado.join(QLatin1Char('\n'));
    kep->enabled = grafika;
    kep->imageBytes = m_beallitas.fejreszGrafika;
    double fej = 80;
    if (grafika) {
        fej = m_beallitas.grafikaMagassag > 0 ? mmToPx(m_beallitas.grafikaMagassag) : 80;
        kep->keepAspect = !m_beallitas.grafikaNyujtas;
        kep->setPixelGeometry(0, 0, mmToPx(m_beallitas.grafikaNyujtas ? 190 : 190), fej);
    }
    const double w = tartalomPx(v);
    for (int i = 0; i < 5; ++i)
        head->control(QStringLiteral("QRExpr_partner%1").arg(i + 1))->setPixelGeometry(w * 0.45, fej + 8 + i * kSorPx, w * 0.55, kSorPx);
    const double cimY = fej + 8 + 5 * kSorPx + 10;
    head->control(QStringLiteral("QRLabel_CimLevel"))->setPixelGeometry(0, cimY, w, 22);
    head->control(QStringLiteral("QRLabel_CimLevel"))->caption = szamlaListaFajtak().value(sz.listaFajta);
    head->control(QStringLiteral("QRLabel_szuroLevel"))->setPixelGeometry(0, cimY + 24, w, 18);
    head->control(QStringLiteral("QRLabel_szuroLevel"))->caption = vevoiSzamlaSzuroSor(sz);
    head->height = pxToMm(cimY + 46);
    Control* szoveg = v.band(QStringLiteral("QRGroup2"))->control(QStringLiteral("QRRichText_level"));
    if (!setRichTextFromRtf(*szoveg, levelSzoveg())) szoveg->caption.clear();
    Band* posta = v.band(QStringLiteral("QRBand_postacim"));
    posta->enabled = m_beallitas.postacimzes;
    for (int i = 0; i < 5; ++i)
        posta->control(QStringLiteral("QRExpr_posta%1").arg(i + 1))
            ->geometry = QRectF(m_beallitas.postacimX, m_beallitas.postacimY + pxToMm(kSorPx) * i, pxToMm(300), pxToMm(kSorPx));
    if (TDM::hasInstance() && m_conn)
        v.relabel(QStringLiteral("QRLabel_tulajdonos"), IniFunct::GetTulajdonosLine(*m_conn));

    lekerdezesNyit(m_szamlak, vevoiSzamlaStatement(sz), QStringLiteral("Vevoi_szla_nyilv_listazasaForm_SzamlaZReadOnlyQuery.sql"));
    m_vegosszegek = devizaOsszegek();
}

} // namespace analyses
