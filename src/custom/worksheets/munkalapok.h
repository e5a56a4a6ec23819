#pragma once

// The work-sheet register: the stock documents that carry lines kept off
// the main document (the parts used up on a work sheet), valued by those
// lines, filtered by posting date, movement type, warehouses, stock number
// and partner. The statement's numbered lines are rewritten before every
// open and every value is bound. The list's report groups by movement type.
// No window here.

#include <functional>
#include <memory>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/z_query.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"

class TDM;

namespace platform::report {
class DatasetSource;
class Report;
} // namespace platform::report

namespace custom {

// The filters and the sort are the stock-document register's: movement
// type, warehouses, partner (0: none), the user's bound warehouse, the year
// and number typed ("raktarSzam"), the posting dates, the sort column.
using MunkalapSzuro = documents::registers::RaktarSzuro;

// Line numbers of the header statement (from 0).
namespace munkalap_sor {
constexpr int Mozgasnem = 45;
constexpr int Forras = 46;
constexpr int Cel = 47;
constexpr int RaktarSzam = 48;
constexpr int Partner = 49;
constexpr int Rendezes = 60;
} // namespace munkalap_sor

// The stock number a typed number stands for: year + "/" + its last seven
// digits zero-padded ("42" in 2024 gives "2024/0000042").
QString munkalapRaktarSzam(int ev, const QString& szam);
// Whether the header list can be ordered by the column (its field name).
bool munkalapRendezheto(const QString& mezo);
// Rewrites the lines and binds the values of `s` into `q`. A typed number
// moves the date range to its whole year (written back into `s`).
void munkalapFejEpit(MunkalapSzuro& s, platform::db::Query& q);

class Munkalapok : public documents::registers::RaktarFejLista {
public:
    explicit Munkalapok(TDM& dm);
    ~Munkalapok() override;

    // At showing: movement type, warehouses and number cleared (the partner
    // stays), the user's warehouse applied, sorted by stock number
    // ascending, opened.
    void FormShow() override;
    // "Főbizonylat megjelenítés" is for documents other than pure stock ones.
    bool fobizonylatNezheto() const;
    bool rendezheto(const QString& mezo) const override { return munkalapRendezheto(mezo); }

    // ---- "Listázás" -------------------------------------------------------------
    static int reportNumber() { return 72; }
    platform::report::Report& report() { return *m_report; }
    // The report's filter line.
    QString szuroSor() const;
    // Opens the list in movement-type and posting-date order for the report
    // (the subtitle promises that order) and captions its filter line;
    // `Frissit` gives the grid its own order back.
    void ListaMegnyit();

protected:
    void fejEpit(platform::db::Query& q) override;

private:
    void fejCalcFields(platform::db::Dataset& ds);
    void sorCalcFields(platform::db::Dataset& ds);

    bool m_listaSorrend = false;
    std::unique_ptr<platform::report::DatasetSource> m_forras;
    std::unique_ptr<platform::report::Report> m_report;
};

} // namespace custom
