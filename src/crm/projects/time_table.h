#pragma once

// The project time table: one row per day or per ISO week from a project's
// first to its last date, with the planned and actual money of each period
// and running balances. Built in memory from the data sheet's rows; knows no
// database and no window.

#include <vector>

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace crm {

enum class TimeTableFormat { Napi, Heti };
// Revenue kind: "Árbevétellé válás (bizonylatolás) dátuma szerint";
// money kind: "Tényleges pénzmozgás szerint".
enum class TimeTableKind { Arbevetel, Penzmozgas };

struct TimeTableRow {
    QString Ido;  // "2024.01.07." for a day, "2024.9" for an ISO week
    QDate kezdet; // the day, or the Monday of the week
    platform::Decimal tervezett_bevetel, tervezett_kiadas, tervezett_egyenleg;
    platform::Decimal bevetel, kiadas;
    platform::Decimal penzugyi_kov, penzugyi_kot, penzugyi_bevetel, penzugyi_kiadas;
    platform::Decimal egyenleg;
    platform::Decimal tervezett_egyeleg_kulonbozet() const { return egyenleg - tervezett_egyenleg; }
};

// A planning entry: its dates, net amount and gross amount.
struct TimeTablePlan {
    QDate datum, datum_pugyi;
    platform::Decimal osszeg, brutto;
};
// A customer document of the data sheet's list.
struct TimeTableDocument {
    QDate datum, fiz_hatarido;
    platform::Decimal brutto_osszeg_huf, brutto_osszeg_szamlazva_huf;
    platform::Decimal brutto_nyilv_huf, brutto_nyilv_szamlazva_huf;
};
struct TimeTableAmount {
    QDate datum;
    platform::Decimal osszeg;
};

class TimeTable {
public:
    TimeTable(const QDate& first, const QDate& last, TimeTableFormat format, TimeTableKind kind);

    // The period key of a day: the day itself, or its ISO week-year and week
    // (30 December 2024 is "2025.1").
    static QString key(const QDate& day, TimeTableFormat format);

    void addPlanning(const std::vector<TimeTablePlan>& rows);
    // `automaticSingle`: one project, planned automatically: a period with
    // documents plans what it booked.
    void addDocuments(const std::vector<TimeTableDocument>& rows, bool automaticSingle);
    // Money kind only: supplier invoices by due date (the amount payable),
    // payments received and payments made by their dates.
    void addSupplierInvoices(const std::vector<TimeTableAmount>& rows);
    void addPaymentsReceived(const std::vector<TimeTableAmount>& rows);
    void addPaymentsMade(const std::vector<TimeTableAmount>& rows);
    // The running balances, from the earliest period to the latest.
    void computeBalances();

    // Latest period first, as shown and printed.
    const std::vector<TimeTableRow>& rows() const { return m_rows; }
    TimeTableFormat format() const { return m_format; }
    TimeTableKind kind() const { return m_kind; }

private:
    TimeTableRow* period(const QDate& day);

    TimeTableFormat m_format;
    TimeTableKind m_kind;
    std::vector<TimeTableRow> m_rows;
    QHash<QString, int> m_index;
};

// The table for a grid: the period and the amounts of the table's kind,
// whole forints grouped by three.
class TimeTableModel : public QAbstractTableModel {
public:
    explicit TimeTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setTable(const TimeTable& table);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The fields shown, in column order.
    QStringList fields() const;

private:
    std::vector<TimeTableRow> m_rows;
    TimeTableFormat m_format = TimeTableFormat::Napi;
    TimeTableKind m_kind = TimeTableKind::Arbevetel;
};

} // namespace crm
