/*
 * Supplies the yearly room chart: which room is taken on which day, how a cell is divided, what
 * its tooltip says and how a picture of the chart is printed. SzobatukorModel::epites runs the
 * query of szobatukorSql and spreads its rows over a grid of rooms by days, which the lookups and
 * data() then read without touching the database. A cell holds a level made of bits and a booking
 * key; szobatukorSavok turns the level into rectangles, and the key leads to the booking through
 * foglalasInfo and foglalasDokumentum.
 */
#include "hotel/chart/szobatukor.h"

#include <algorithm>

#include <QtCore/QHash>

#include "data/ini_funct_log.h"
#include "platform/db/connection.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace hotel {

// The year is the one parameter and nap counts from 0 on 1 January. Nights of 10, 11 and 12 March
// give the levels 3, 1 and 1, and a departure of 4 on the 13th. If another booking arrives in the
// room on the 13th, bit_or joins 4 and 3 into 7, and the cell belongs to the arriving booking,
// since a departure leaves ej_fej null.
const QString& szobatukorSql()
{
    // The nights of the year and of the day before it (a stay across the new
    // year departs on a day of the year and is not an arrival there), each
    // with its neighbours of the same booking and room: a night without the
    // night before it is an arrival, the day after a night without the night
    // after it is a departure. The highest booking of a night is the cell's,
    // else the departing one.
    static const QString s = QStringLiteral(
        "WITH ejek AS ("
        " SELECT s.fej_kod, s.szobak_kod, s.datum,"
        "        lag(s.datum) OVER w AS elozo, lead(s.datum) OVER w AS kovetkezo"
        "   FROM _57_foglalas_szobak s"
        "  WHERE s.datum >= make_date($1::integer, 1, 1) - 1 AND s.datum <= make_date($1::integer, 12, 31)"
        "  WINDOW w AS (PARTITION BY s.fej_kod, s.szobak_kod ORDER BY s.datum)),"
        " jelek AS ("
        " SELECT datum, szobak_kod, CASE WHEN elozo IS NULL OR elozo < datum - 1 THEN 3 ELSE 1 END AS szint,"
        "        fej_kod AS ej_fej, fej_kod"
        "   FROM ejek"
        "  UNION ALL"
        " SELECT datum + 1, szobak_kod, 4, NULL, fej_kod"
        "   FROM ejek WHERE kovetkezo IS NULL OR kovetkezo > datum + 1)"
        " SELECT j.datum - make_date($1::integer, 1, 1) AS nap, j.szobak_kod, bit_or(j.szint) AS szint,"
        "        COALESCE(max(j.ej_fej), max(j.fej_kod)) AS foglalas"
        "   FROM jelek j JOIN _57_szobak sz ON sz.kod = j.szobak_kod AND sz.hasznalatban = 1"
        "  WHERE j.datum >= make_date($1::integer, 1, 1) AND j.datum <= make_date($1::integer, 12, 31)"
        "  GROUP BY j.datum, j.szobak_kod");
    return s;
}

SzobatukorModel::SzobatukorModel(platform::db::Connection& conn, QObject* parent)
    : QAbstractTableModel(parent)
    , m_conn(conn)
{
}

// Rebuilds the chart for a year. Both queries run before beginResetModel, so if one throws, the
// model keeps its former content and no reset is left open.
void SzobatukorModel::epites(int ev)
{
    // There is no year 0 in QDate or in make_date, so lower values become year 1.
    ev = std::max(ev, 1);
    const auto szobak = m_conn.execPrepared(
        QStringLiteral("SELECT kod, nev, leiras FROM _57_szobak WHERE hasznalatban = 1 ORDER BY nev, kod"));
    const auto cellak = m_conn.execPrepared(szobatukorSql(), {ev});
    beginResetModel();
    m_ev = ev;
    // The difference between the first and last day is one less than the number of days: 364 + 1 =
    // 365, or 366 in a leap year.
    m_napok = QDate(ev, 1, 1).daysTo(QDate(ev, 12, 31)) + 1;
    m_szobak.clear();
    // Finds a room's row by its key, as the cell query returns keys and the rows follow the order
    // of the names.
    QHash<int, int> sorok;
    for (int i = 0; i < szobak.rowCount(); ++i) {
        SzobatukorSzoba sz;
        sz.kod = int(szobak.asInteger(i, 0));
        sz.felirat = szobak.asString(i, 1);
        const QString leiras = szobak.isNull(i, 2) ? QString() : szobak.asString(i, 2);
        if (!leiras.isEmpty()) sz.felirat += QStringLiteral(" (") + leiras + QLatin1Char(')');
        sorok.insert(sz.kod, int(m_szobak.size()));
        m_szobak.push_back(sz);
    }
    // All cells lie in one vector, room after room, and start out empty, so days without a query
    // row need no handling. With 365 days, day 10 of row 2 is at 2 * 365 + 10 = 740.
    m_cellak.assign(m_szobak.size() * size_t(m_napok), SzobatukorCella{});
    for (int i = 0; i < cellak.rowCount(); ++i) {
        // A room that left the list since (or a day outside the year) has no cell.
        const auto sor = sorok.constFind(int(cellak.asInteger(i, QStringLiteral("szobak_kod"))));
        const int nap = int(cellak.asInteger(i, QStringLiteral("nap")));
        if (sor == sorok.constEnd() || nap < 0 || nap >= m_napok) continue;
        SzobatukorCella& c = m_cellak[size_t(*sor) * size_t(m_napok) + size_t(nap)];
        c.szint = int(cellak.asInteger(i, QStringLiteral("szint")));
        c.foglalas = cellak.isNull(i, QStringLiteral("foglalas")) ? 0 : int(cellak.asInteger(i, QStringLiteral("foglalas")));
    }
    endResetModel();
}

// The column of a day, or -1 for an invalid date or one outside the chart's year. In a common year
// 1 January is 0 and 31 December 364.
int SzobatukorModel::oszlop(const QDate& d) const
{
    if (!d.isValid() || d.year() != m_ev) return -1;
    return int(QDate(m_ev, 1, 1).daysTo(d));
}

// Positions outside the chart give an empty cell, so callers may ask without checking the bounds.
SzobatukorCella SzobatukorModel::cella(int sor, int oszlop) const
{
    if (sor < 0 || oszlop < 0 || sor >= int(m_szobak.size()) || oszlop >= m_napok) return {};
    return m_cellak[size_t(sor) * size_t(m_napok) + size_t(oszlop)];
}

// Moves a column by a number of days and stops at the edges of the year. In a year of 365 days, 7
// days on from column 360 leaves the year and gives 364, and 7 days back from column 3 gives 0.
// Before the chart is built the answer is -1.
int SzobatukorModel::lepes(int tol, int napok) const
{
    if (m_napok == 0) return -1;
    const int cel = oszlop(datum(std::clamp(tol, 0, m_napok - 1)).addDays(napok));
    if (cel >= 0) return cel;
    return napok < 0 ? 0 : m_napok - 1;
}

int SzobatukorModel::rowCount(const QModelIndex& parent) const
{
    // The chart is a flat table, so a cell has no rows or columns below it.
    return parent.isValid() ? 0 : int(m_szobak.size());
}

int SzobatukorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_napok;
}

QVariant SzobatukorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const SzobatukorCella c = cella(index.row(), index.column());
    switch (role) {
    case SzintSzerep: return c.szint;
    case FoglalasSzerep: return c.foglalas;
    // Level and booking as one text, such as "3 125"; a free cell gives an empty string. No
    // display text is offered, so a plain view would show blank cells.
    case Qt::UserRole: return c.szint == 0 ? QString() : QStringLiteral("%1 %2").arg(c.szint).arg(c.foglalas);
    default: return {};
    }
}

// A sixth of the width rounded to the nearest whole number, with halves going to the even one: 28
// gives 5, 27 (4.5) gives 4 and 33 (5.5) gives 6.
int szobatukorEgyseg(int szelesseg)
{
    const int q = szelesseg / 6, m = szelesseg % 6;
    if (2 * m > 6 || (2 * m == 6 && q % 2 == 1)) return q + 1;
    return q;
}

// Divides a cell into the strips to paint. At a width of 30 the unit is 5: a departure takes the
// first 3 pixels, an arrival starts 7 pixels in and takes the remaining 23, and 4 pixels between
// them stay free, so both fit on a changeover day.
std::vector<QRect> szobatukorSavok(const QRect& cella, int szint)
{
    std::vector<QRect> out;
    const int q = szobatukorEgyseg(cella.width());
    if (szint & kSzintTavozas) {
        const QRect r(cella.left(), cella.top(), q - 2, cella.height());
        // Narrow cells leave no room: at a width of 10 the unit is 2, the departure strip comes
        // out as 0 wide and is left out.
        if (r.width() > 0) out.push_back(r);
    }
    if (szint & kSzintErkezes) {
        const QRect r(cella.left() + q + 2, cella.top(), cella.width() - q - 2, cella.height());
        if (r.width() > 0) out.push_back(r);
    }
    // Compared for equality and not by bit: a night with no arrival or departure on it fills the
    // whole cell.
    if (szint == kSzintEjszaka) out.push_back(cella);
    return out;
}

// The tooltip's text, each line closed by a line break, the last one too. Empty fields keep their
// lines, so the layout stays the same.
QString FoglalasInfo::tipp() const
{
    const QString vonal(41, QLatin1Char('-'));
    const QStringList sorok = {QStringLiteral("Foglalási lap: ") + bizonylatszam,
                               QStringLiteral("Hiv.szám: ") + hivszam,
                               vonal,
                               nev,
                               cim,
                               kapcsolat + QStringLiteral(" (") + elerhetoseg + QLatin1Char(')'),
                               vonal,
                               QStringLiteral("Szobák"),
                               szobak};
    QString s;
    for (const QString& sor : sorok) s += sor + QLatin1Char('\n');
    return s;
}

// Reads what the tooltip needs about a booking. A missing contact or document leaves its fields
// empty, because those are outer joins, but a booking without a partner gives an empty result.
// Errors are caught, so pointing at a cell can't interrupt the user.
FoglalasInfo foglalasInfo(platform::db::Connection& conn, int foglalas)
{
    if (foglalas == 0) return {};
    try {
        // The booking's partner, its first contact, the first room of the
        // booking (by its first night) with its kind and nights, and the
        // booking document's number and reference.
        const auto r = conn.execPrepared(
            QStringLiteral(
                "SELECT p.nev, concat_ws(' ', p.iszam, p.telepules, p.cim) AS cim, e.nev AS kapcsolat,"
                "       concat_ws(', ', e.email, e.telefon) AS elerhetoseg,"
                "       (SELECT max(sz.nev) || COALESCE(' (' || max(sf.nev) || ')', '') || ' '"
                "               || to_char(min(s.datum), 'YYYY.MM.DD.') || ' - ' || to_char(max(s.datum), 'YYYY.MM.DD.')"
                "          FROM _57_foglalas_szobak s JOIN _57_szobak sz ON sz.kod = s.szobak_kod"
                "          LEFT JOIN _57_szoba_faja sf ON sf.kod = sz.szoba_fajta"
                "         WHERE s.fej_kod = f.kod GROUP BY s.szobak_kod ORDER BY min(s.datum), s.szobak_kod LIMIT 1) AS szobak,"
                "       rm.bizonylatszam, rm.hivszam"
                "  FROM _57_foglalas_fej f"
                "  JOIN partner p ON p.kod = f.partner_kod"
                "  LEFT JOIN raktar_mozgas_fej rm ON rm.kod = f.fej_kod"
                "  LEFT JOIN LATERAL (SELECT x.nev, x.email, x.telefon FROM partner_emailtar x"
                "                      WHERE x.partner_kod = p.kod ORDER BY x.kod LIMIT 1) e ON true"
                " WHERE f.kod = $1::integer AND f.partner_kod <> 0"),
            {foglalas});
        if (r.rowCount() == 0) return {};
        const auto t = [&](int c) { return r.isNull(0, c) ? QString() : r.asString(0, c); };
        // Filled by position: the order of the selected columns must match the order of the fields
        // in FoglalasInfo, and a change to one needs the same change in the other.
        return {t(0), t(1), t(2), t(3), t(4), t(5), t(6)};
    } catch (const std::exception& e) {
        // The panel stays empty; what went wrong goes to the log.
        IniFunct::WriteLog(QStringLiteral("Szobatükör, foglalási információ (%1): ").arg(foglalas) + QString::fromUtf8(e.what()));
        return {};
    }
}

// The key of the booking's document, or 0 when there is no booking, no such row or no document on
// it. Unlike foglalasInfo it lets database errors through to the caller.
int foglalasDokumentum(platform::db::Connection& conn, int foglalas)
{
    if (foglalas == 0) return 0;
    const auto r = conn.execPrepared(QStringLiteral("SELECT fej_kod FROM _57_foglalas_fej WHERE kod = $1::integer"), {foglalas});
    return r.rowCount() == 0 || r.isNull(0, 0) ? 0 : int(r.asInteger(0, 0));
}

// Defined here, where the report and data source classes are complete, as destroying the owned
// objects requires.
SzobatukorRiport::SzobatukorRiport() = default;
SzobatukorRiport::SzobatukorRiport(SzobatukorRiport&&) noexcept = default;
SzobatukorRiport::~SzobatukorRiport() = default;

// Puts a picture of the chart on a landscape A4 page with a title and the time below it. The
// report refers to its data by a plain pointer, so both travel in one result; moving that result
// leaves the two heap objects where they are and the pointer stays valid.
SzobatukorRiport szobatukorKepRiport(const QByteArray& png, const QDateTime& ido)
{
    using namespace platform::report;
    SzobatukorRiport out;
    out.adat = std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("kep")});
    // One row makes the detail band print once, so the picture appears a single time.
    out.adat->addRow({png});
    out.report = std::make_unique<Report>(QStringLiteral("QuickRep_szobatukor"));
    Report& r = *out.report;
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Landscape);
    r.dataSource = out.adat.get();
    r.printTime = ido;
    const double w = r.columnWidth();
    const double also = 8;
    // The picture gets the page height less the margins and the footer, with 1 unit to spare so
    // that band and footer do not use up the page exactly.
    const double h = r.pageSize().height() - r.margins.top - r.margins.bottom - also - 1;
    Band& reszlet = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), h);
    Control& kep = reszlet.addControl(ControlKind::Image, QStringLiteral("QRDBImage1"), QRectF(0, 0, w, h));
    kep.field = QStringLiteral("kep");
    // The picture is stretched to the whole band, even if its proportions differ from the page's.
    kep.keepAspect = false;
    Band& lab = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), also);
    Control& cim = lab.addLabel(QStringLiteral("QRLabel1"), QStringLiteral("Szobatükör"), QRectF(0, 1, w / 2, 6));
    cim.font.setBold(true);
    Control& most = lab.addControl(ControlKind::DateTime, QStringLiteral("QRSysData1"), QRectF(w / 2, 1, w / 2, 6));
    most.mask = QStringLiteral("yyyy.mm.dd. hh:nn:ss");
    most.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return out;
}

} // namespace hotel
