/*
 * Builds the rows of a project's time table in memory and shows them in a grid. The constructor
 * lays out one row per period, latest first, and indexes them by key; the add methods then find a
 * row through period() and add to it, skipping amounts dated outside the table. computeBalances
 * comes after the last add, since it works on the sums as they stand. The kind chooses which dates
 * and amounts count, and also the model's columns. TimeTableModel shows a copy taken by setTable.
 */
#include "crm/projects/time_table.h"

#include <QtGui/QColor>

#include "crm/projects/project_figures.h"

using platform::Decimal;
using platform::RoundingMode;

namespace crm {

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. addDocuments rounds each
// difference before adding it, so a period is a sum of whole amounts.
Decimal whole(const Decimal& d) { return d.rounded(0, RoundingMode::HalfEven); }

} // namespace

QString TimeTable::key(const QDate& day, TimeTableFormat format)
{
    if (format == TimeTableFormat::Napi) return day.toString(QStringLiteral("yyyy.MM.dd."));
    int year = 0;
    // weekNumber also gives the ISO year, which can differ from the calendar year around New Year.
    // The week has no leading zero, so 2024.10 sorts before 2024.9 as text; keys serve for lookup,
    // not for ordering.
    const int week = day.weekNumber(&year);
    return QStringLiteral("%1.%2").arg(year).arg(week);
}

TimeTable::TimeTable(const QDate& first, const QDate& last, TimeTableFormat format, TimeTableKind kind)
    : m_format(format), m_kind(kind)
{
    std::vector<QDate> starts;
    if (first.isValid() && last.isValid() && first <= last) {
        if (format == TimeTableFormat::Napi) {
            for (QDate d = first; d <= last; d = d.addDays(1)) starts.push_back(d);
        } else {
            // Weeks follow the ISO week-year: after week 52 or 53 comes week 1.
            const QDate monday = first.addDays(1 - first.dayOfWeek());
            // The first row is the Monday on or before `first`, so the range can touch one week
            // more than its full weeks; the count covers that and leaves one or two weeks after
            // the week of `last`. From Wednesday 3 to Wednesday 10 January 2024: 7 / 7 + 3 = 4
            // rows, starting on 1, 8, 15 and 22 January.
            const qint64 weeks = first.daysTo(last) / 7 + 3;
            for (qint64 i = 0; i < weeks; ++i) starts.push_back(monday.addDays(7 * i));
        }
    }
    // Latest first.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        TimeTableRow r;
        r.kezdet = *it;
        r.Ido = key(*it, format);
        m_index.insert(r.Ido, int(m_rows.size()));
        m_rows.push_back(r);
    }
}

// The result is null for an invalid day or one outside the table, and each caller skips that
// amount. The pointer goes into m_rows, which no method resizes after the constructor.
TimeTableRow* TimeTable::period(const QDate& day)
{
    if (!day.isValid()) return nullptr;
    const auto it = m_index.constFind(key(day, m_format));
    return it == m_index.constEnd() ? nullptr : &m_rows[size_t(*it)];
}

void TimeTable::addPlanning(const std::vector<TimeTablePlan>& rows)
{
    const bool revenue = m_kind == TimeTableKind::Arbevetel;
    for (const auto& p : rows) {
        TimeTableRow* r = period(revenue ? p.datum : p.datum_pugyi);
        if (!r) continue;
        const Decimal amount = revenue ? p.osszeg : p.brutto;
        // The net amount's sign picks the side even when the gross amount is booked. In the money
        // kind osszeg -1000 with brutto -1270 adds 1270 to tervezett_kiadas; a net of zero adds
        // nothing.
        if (p.osszeg > Decimal(0))
            r->tervezett_bevetel += amount;
        else if (p.osszeg < Decimal(0))
            r->tervezett_kiadas -= amount;
    }
}

void TimeTable::addDocuments(const std::vector<TimeTableDocument>& rows, bool automaticSingle)
{
    for (const auto& d : rows) {
        if (m_kind == TimeTableKind::Arbevetel) {
            TimeTableRow* r = period(d.datum);
            if (!r) continue;
            r->bevetel += whole(d.brutto_osszeg_huf - d.brutto_osszeg_szamlazva_huf);
            r->kiadas += whole(d.brutto_nyilv_huf - d.brutto_nyilv_szamlazva_huf);
            if (automaticSingle) {
                // Assigned, not added: the plan takes over the sums booked so far and replaces
                // what addPlanning put in this period. So planning must be added before the
                // documents; periods without documents keep their planned amounts.
                r->tervezett_bevetel = r->bevetel;
                r->tervezett_kiadas = r->kiadas;
            }
        } else if (TimeTableRow* r = period(d.fiz_hatarido)) {
            r->penzugyi_kov += whole(d.brutto_osszeg_huf - d.brutto_osszeg_szamlazva_huf);
        }
    }
}

void TimeTable::addSupplierInvoices(const std::vector<TimeTableAmount>& rows)
{
    if (m_kind != TimeTableKind::Penzmozgas) return;
    for (const auto& a : rows)
        if (TimeTableRow* r = period(a.datum)) r->penzugyi_kot += a.osszeg;
}

void TimeTable::addPaymentsReceived(const std::vector<TimeTableAmount>& rows)
{
    if (m_kind != TimeTableKind::Penzmozgas) return;
    for (const auto& a : rows)
        if (TimeTableRow* r = period(a.datum)) r->penzugyi_bevetel += a.osszeg;
}

void TimeTable::addPaymentsMade(const std::vector<TimeTableAmount>& rows)
{
    if (m_kind != TimeTableKind::Penzmozgas) return;
    for (const auto& a : rows)
        if (TimeTableRow* r = period(a.datum)) r->penzugyi_kiadas += a.osszeg;
}

// Rows run latest first, so the walk goes backwards to let each balance include all earlier
// periods: differences of 100 and then -30 give 100 and 70. The balances are assigned, so a second
// call gives the same result. In the money kind penzugyi_kov and penzugyi_kot stay out of the
// balance.
void TimeTable::computeBalances()
{
    Decimal planned(0), actual(0);
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        planned += it->tervezett_bevetel - it->tervezett_kiadas;
        it->tervezett_egyenleg = planned;
        actual += m_kind == TimeTableKind::Arbevetel ? it->bevetel - it->kiadas
                                                     : it->penzugyi_bevetel - it->penzugyi_kiadas;
        it->egyenleg = actual;
    }
}

// ---- the grid's model ------------------------------------------------------

namespace {

struct ModelColumn {
    const char* field;
    const char* title;
    Decimal (*value)(const TimeTableRow&);
};

const std::vector<ModelColumn>& columnsOf(TimeTableKind kind)
{
    static const std::vector<ModelColumn> revenue = {
        {"tervezett_bevetel", "Tervezett bevétel", [](const TimeTableRow& r) { return r.tervezett_bevetel; }},
        {"tervezett_kiadas", "Tervezett kiadás", [](const TimeTableRow& r) { return r.tervezett_kiadas; }},
        {"tervezett_egyenleg", "Tervezett egyenleg", [](const TimeTableRow& r) { return r.tervezett_egyenleg; }},
        {"bevetel", "Bevétel", [](const TimeTableRow& r) { return r.bevetel; }},
        {"kiadas", "Kiadás", [](const TimeTableRow& r) { return r.kiadas; }},
        {"egyenleg", "Egyenleg", [](const TimeTableRow& r) { return r.egyenleg; }},
        {"tervezett_egyeleg_kulonbozet", "Különbözet",
         [](const TimeTableRow& r) { return r.tervezett_egyeleg_kulonbozet(); }},
    };
    static const std::vector<ModelColumn> money = {
        {"tervezett_bevetel", "Tervezett bevétel", [](const TimeTableRow& r) { return r.tervezett_bevetel; }},
        {"tervezett_kiadas", "Tervezett kiadás", [](const TimeTableRow& r) { return r.tervezett_kiadas; }},
        {"tervezett_egyenleg", "Tervezett egyenleg", [](const TimeTableRow& r) { return r.tervezett_egyenleg; }},
        {"penzugyi_bevetel", "Bevétel", [](const TimeTableRow& r) { return r.penzugyi_bevetel; }},
        {"penzugyi_kov", "Követelés", [](const TimeTableRow& r) { return r.penzugyi_kov; }},
        {"penzugyi_kiadas", "Kiadás", [](const TimeTableRow& r) { return r.penzugyi_kiadas; }},
        {"penzugyi_kot", "Kötelezettség", [](const TimeTableRow& r) { return r.penzugyi_kot; }},
        {"egyenleg", "Egyenleg", [](const TimeTableRow& r) { return r.egyenleg; }},
    };
    return kind == TimeTableKind::Arbevetel ? revenue : money;
}

} // namespace

void TimeTableModel::setTable(const TimeTable& table)
{
    // The reset also makes views ask for the columns again, as a new kind changes their number.
    // The rows are copied, so later changes to the table show only after another call.
    beginResetModel();
    m_rows = table.rows();
    m_format = table.format();
    m_kind = table.kind();
    endResetModel();
}

int TimeTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TimeTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnsOf(m_kind).size()) + 1;
}

QStringList TimeTableModel::fields() const
{
    QStringList out{QStringLiteral("Ido")};
    for (const auto& c : columnsOf(m_kind)) out << QLatin1String(c.field);
    return out;
}

QVariant TimeTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    const TimeTableRow& r = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole) {
        if (index.column() == 0) return r.Ido;
        return panelText(columnsOf(m_kind)[size_t(index.column() - 1)].value(r));
    }
    if (role == Qt::TextAlignmentRole && index.column() > 0) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && index.column() == 0 && m_format == TimeTableFormat::Napi) {
        if (r.kezdet.dayOfWeek() == Qt::Sunday) return QColor(Qt::red);
        if (r.kezdet.dayOfWeek() == Qt::Saturday) return QColor(Qt::darkGreen);
    }
    return {};
}

QVariant TimeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return m_format == TimeTableFormat::Napi ? QStringLiteral("Nap") : QStringLiteral("Hét");
    if (section - 1 < int(columnsOf(m_kind).size())) return QString::fromUtf8(columnsOf(m_kind)[size_t(section - 1)].title);
    return {};
}

} // namespace crm
