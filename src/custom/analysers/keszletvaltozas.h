#pragma once

// The stock-change analyser: per first-level item category the opening
// stock, the receipts from production and from import, the sales per
// issuing warehouse, the closing stock and the difference the movements do
// not explain, all valued at the items' gross retail price on the period's
// first day. Five read-only statements (the retail price computed once per
// item inside them), summed in memory. No window here.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QtGui/QColor>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace custom {

// The warehouses with a sales column of their own: codes 1 to 9; a sale
// from any other warehouse goes into the "Eladás egyéb raktár" column.
inline constexpr int kKeszletvaltozasRaktarak = 9;

struct KeszletvaltozasSor {
    int fajtaKod = 0; // 0: the total row
    QString fajta;    // "Összesen:" in the total row
    platform::Decimal nyito, bevetGyartasbol, bevetImportbol, osszNovekedes;
    std::array<platform::Decimal, kKeszletvaltozasRaktarak> eladas{};
    platform::Decimal eladasEgyeb, osszCsokkenes, zaro, kulonbseg;
    bool osszesen() const { return fajtaKod == 0; }
};

// The statements: categories; opening stock (before `datum1`), closing
// stock (up to `datum2`), receipts and sales of the period, each row one
// item with its quantity and its retail price on `datum1`.
analyses::SqlSzoveg keszletvaltozasFajtaStatement();
analyses::SqlSzoveg keszletvaltozasKeszletStatement(const QDate& ar, const QDate& datum, bool zaro);
analyses::SqlSzoveg keszletvaltozasBevetStatement(const QDate& datum1, const QDate& datum2);
analyses::SqlSzoveg keszletvaltozasKiadasStatement(const QDate& datum1, const QDate& datum2);

// The movement types whose receipts count as import.
bool importMozgasnem(int mozgasnem);

class Keszletvaltozas {
public:
    // A rebuild step's heading ("Tétel fajták betöltése" ...) and the row
    // position within it.
    using Progress = std::function<void(const QString& heading, int position, int count)>;

    explicit Keszletvaltozas(platform::db::Connection& conn) : m_conn(conn) {}

    // Rebuilds the rows: the categories in name order, the total row last.
    void rebuild(const QDate& datum1, const QDate& datum2, const Progress& progress = {});

    const std::vector<KeszletvaltozasSor>& sorok() const { return m_sorok; }
    // The total row (the last one); only after a rebuild.
    const KeszletvaltozasSor& osszesen() const { return m_sorok.back(); }

    // The headings of the steps, in order.
    static const QStringList& lepesek();

private:
    platform::db::Connection& m_conn;
    std::vector<KeszletvaltozasSor> m_sorok;
};

// The rows as the grid and the report read them: the in-memory table
// `RxMemoryData` (fajta_kod, fajta, then the value fields) and the report
// "Készletváltozás elemző" (list-report number 48), whose total row takes
// the workstation's row-highlight colour.
class KeszletvaltozasLista {
public:
    explicit KeszletvaltozasLista(platform::db::Connection& conn);
    ~KeszletvaltozasLista();

    Keszletvaltozas& adat() { return m_adat; }
    platform::db::MemTable& RxMemoryData() { return *m_tabla; }
    platform::report::Report& report() { return *m_report; }
    static int reportNumber() { return 48; }
    // The value fields in table order, and the sales fields ("eladas_raktar1"
    // ... "eladas_raktar9", then "eladas_raktar_egyeb").
    static const QStringList& ertekMezok();
    static const QStringList& eladasMezok();

    // Rebuilds the rows and the table.
    void rebuild(const QDate& datum1, const QDate& datum2, const Keszletvaltozas::Progress& progress = {});
    // The sales columns' captions: "Eladás " + the warehouse's name.
    void setRaktarNevek(const QStringList& nevek19);
    void setKiemeles(const QColor& szin) { m_kiemeles = szin; }

private:
    Keszletvaltozas m_adat;
    std::unique_ptr<platform::db::MemTable> m_tabla;
    std::unique_ptr<platform::report::Report> m_report;
    QColor m_kiemeles = Qt::white;
};

} // namespace custom
