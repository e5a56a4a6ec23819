#pragma once

// The item list's statement: the filter panel's values and the settings that
// shape the list, and the statement built from them before every opening of
// TetelZQuery. Every typed value travels as a bound parameter; LIKE texts
// have their %, _ and \ escaped; the sort column and the column of the
// second-line filter come from fixed lists. Nothing here needs a window.

#include <array>
#include <optional>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantHash>
#include <QtCore/QVariantList>

#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Query;
class Result;
}

namespace items {

// The item types of `TetelTipus`, in code order (the type filter's items).
const QStringList& TetelTipusNevek();
// The status filter's items: "Inaktív", "Aktív", "Normál", "Elfekvő",
// "Rendelésre", "Mind".
const QStringList& HasznalatbanSzuroNevek();
enum HasznalatbanSzuro { hsInaktiv = 0, hsAktiv, hsNormal, hsElfekvo, hsRendelesre, hsMind };
// The stock-mode filter's items (0: switched off).
const QStringList& KeszletModNevek();

// The filter panel, as its controls hold it.
struct TetelSzuro {
    QString nev;            // Edit_nev
    QString sor2, sor3, sor4; // Edit_sor2_szuro ...
    QString szovegesKod;    // Edit_szoveges_kod
    QString egyediKod;      // Edit_egyedi_kod (a partner's own code)
    QString kod;            // Edit_kod
    QString vonalkod;       // Edit_vonalkod
    int tetelTipus = -1;    // ComboBox_tetel_tipus_szuro item index; -1 none
    int hasznalatban = hsMind; // ComboBox_hasznalatban item index
    bool fajtaSzuro = false;   // CheckBox_fajta
    std::array<int, 6> FajtaSzuroKod{};
    std::array<QString, 6> fajtaNev; // Edit_Fajta1 ... Edit_Fajta6
    platform::Decimal egysegar; // NumEdit_egysegar; 0 switches the filter off
    int egysegarSav = 0;        // SpinEdit_egysegar_sav, 0 to 6
    bool egysegarBrutto = false; // the group reads " Bruttó egységár "
    bool webboltban = false, webboltbanKiemelt = false;
    int keszletMod = 0;         // ComboBox_csak_keszleten_mode
    int KeszletRaktarKod = 0;   // 0: any warehouse
    platform::Decimal keszlet;  // NumEdit_keszlet; 0 switches it off

    // What a typed code does first: the text, line, partner-code and
    // barcode filters emptied and the type filter cleared.
    void kodElotti();
};

// What the statement takes from outside the filter panel.
struct TetelListaKornyezet {
    QString tulajdonosAdoszam;
    bool teljesKereses = false;   // user setting teteltorzsben_teljes_kereses not 0
    QString sor2Oszlop;           // workstation setting tetel_kereses_sor2
    bool egyRaktar = false;       // single-warehouse mode
    int egyRaktarKod = 0;
    int SzuroPartnerKod = 0;
    bool kizarolagosRaktar = false;   // user setting kizarolagos_raktar = 1
    QString kizarolagosRaktarNev;     // name of the user's exclusive warehouse
    QString databaseName;
    bool superuser = false;
    QString userMegjegyzes;
    QString RendezoMezo;          // empty: the name
    int RendezesIrany = 2;        // 1 descending, 2 ascending
};

struct TetelListaSql {
    QStringList lines;     // the statement without its limit line
    QVariantList values;   // bound values of $1, $2, ... (the text searches)
    QVariantHash named;    // bound values by name (the other filters)
    bool SzuroAktiv = false;
};

// The template's first line and the zero stock line.
QString tetelSelectLine();
// The columns the list may be ordered by (lower case).
const QStringList& tetelRendezoMezok();
// The sort column the list uses for a requested one: one of the list's
// columns, else the name.
QString tetelRendezoMezo(const QString& requested);
// The column of the second-line filter for the workstation setting: one of
// the item's text columns, else sor2.
QString tetelSor2Oszlop(const QString& setting);

// Builds the statement.
TetelListaSql buildTetelLista(TetelSzuro szuro, const TetelListaKornyezet& k);
// Puts a built statement and its values into the query (the data module
// adds the limit line afterwards).
void applyTetelLista(const TetelListaSql& sql, platform::db::Query& query);

// The second-line filter of one customer: digits only of 6 to 9 characters
// get a "-" after the fifth; a text with "-" in sixth place loses its dashes
// unless, without them, it is a number of at most 10 characters.
QString normalizeSor2Szuro(const QString& text);

// The context from the data module and the settings.
// `setupRow`: the user's whole settings row when the caller has read it
// (loadTetelBeallitasok), so that it is not read again; `tulajdonosAdoszam`:
// the owner's tax number when the caller has it (tartottTulajdonosAdoszam, or
// read by tulajdonosAdoszamSql with its other reads).
TetelListaKornyezet loadTetelListaKornyezet(TDM& dm, const platform::db::Result* setupRow = nullptr,
                                            const QString* tulajdonosAdoszam = nullptr);
// The owner's tax number from the owner's row the data module holds; none
// when it holds no such row.
std::optional<QString> tartottTulajdonosAdoszam(TDM& dm);
// The statement that reads the owner's tax number (one row, one column).
QString tulajdonosAdoszamSql();

// Writes the statement and its values into the temporary folder as
// `fileName` (readable by the user only): each window its own file.
void saveTetelListaSql(const platform::db::Query& query,
                       const QString& fileName = QStringLiteral("TetelForm_TetelZQuery.SQL"));

// The printable item list's fixed lines (the items with their unit,
// categories, the price of :egysegar_kod and the stock in :rkod and :rkod2).
QStringList tetelListaNyomtatasFej();
// Its shortage line: items marked short in :hiany_tol - :hiany_ig with no
// receipt since the mark (in :hiany_raktar when `raktar`).
QString tetelListaHianySor(bool raktar);
// Its stock expression: the item's free stock in :keszlet_raktar when
// `raktarral`, in every warehouse otherwise.
QString tetelListaKeszlet(bool raktarral);
// The default warehouse of the list: the user's exclusive warehouse when it
// exists, else the lowest-coded active one (0: none).
int tetelListaAlapRaktar(TDM& dm);

} // namespace items
