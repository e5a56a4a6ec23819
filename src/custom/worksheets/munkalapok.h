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

class Munkalapok {
public:
    explicit Munkalapok(TDM& dm);
    ~Munkalapok();

    TDM& dm() const { return m_dm; }

    TZReadOnlyQuery raktar_mozgas_fej_ZReadOnlyQuery;
    TZReadOnlyQuery raktar_mozgas_ZReadOnlyQuery;

    MunkalapSzuro Szuro;
    // The filters changed since the list was opened.
    bool FrissitesJel = false;
    // Called after the selected header changed (open or scroll).
    std::function<void()> SorValtozott;
    // Off while the report walks the headers: their lines are not reread.
    bool TetelFrissites = true;

    // At showing: movement type, warehouses and number cleared (the partner
    // stays), the user's warehouse applied, sorted by stock number
    // ascending, opened.
    void FormShow();
    void Megnyit();
    // Reopens and returns to the document with the same key.
    void Frissit();
    void TetelekMegnyit();

    int kod() const;
    QVariant fej(const char* mezo) const;
    // "Főbizonylat megjelenítés" is for documents other than pure stock ones.
    bool fobizonylatNezheto() const;
    // The titles of the item's name lines 2 to 4 (empty: the column keeps its own).
    QStringList tetelNevsorCimek() const;

    // A click on a column title: the same column turns the direction. False
    // when the column cannot be sorted.
    bool Rendezes(const QString& mezo);

    // ---- the filter pickers --------------------------------------------------
    documents::registers::RaktarSzuroValasztas& valasztas() { return m_valasztas; }
    // "Szűrési feltételek törlése": movement type, number, partner; refreshed.
    void SzuroTorles();

    // ---- "Listázás" -------------------------------------------------------------
    static int reportNumber() { return 72; }
    platform::report::Report& report() { return *m_report; }
    // The report's filter line.
    QString szuroSor() const;
    // Opens the list in movement-type and posting-date order for the report
    // (the subtitle promises that order) and captions its filter line;
    // `Frissit` gives the grid its own order back.
    void ListaMegnyit();

private:
    void fejCalcFields(platform::db::Dataset& ds);
    void sorCalcFields(platform::db::Dataset& ds);
    void nyit(bool listaSorrend);

    TDM& m_dm;
    documents::registers::RaktarSzuroValasztas m_valasztas;
    bool m_sorValtozasVarakozik = false;
    std::unique_ptr<platform::report::DatasetSource> m_forras;
    std::unique_ptr<platform::report::Report> m_report;
};

} // namespace custom
