#pragma once

// Pieces the order windows share: a read-only grid over a query whose rows
// take their colour from a rule, the look-up filter edits (F2 picks, Delete
// clears, Enter refreshes), the item picker that refuses items without
// stock, and the list report grouped by warehouse.

#include <array>
#include <functional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include "planning/orders/rendeles_adatok.h"
#include "platform/widgets/dataset_model.h"

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QTableView;
class QToolButton;
class QWidget;

class TDM;

namespace platform::db {
class Connection;
class Dataset;
}

namespace platform::report {
class Band;
class DataSource;
class Report;
}

namespace planning::orders {

// A value of one row of a grid's dataset, read without moving its cursor.
using SorErtek = std::function<QVariant(const char* mezo)>;

// The colours of an order line: grey when fulfilled, else maroon when a part
// is fulfilled and red when nothing is.
QColor teljesulesSzin(const SorErtek& sor, const char* mennyiseg, const char* teljesult);

// A grid model that colours each row's text by a rule on the row's values.
class SzinesModel : public platform::ui::DatasetModel {
    Q_OBJECT
public:
    using Szabaly = std::function<QColor(const SorErtek&)>;
    SzinesModel(platform::db::Dataset* ds, Szabaly szabaly, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Szabaly m_szabaly;
};

// A read-only grid named `name` over `ds` with the columns (field, title).
QTableView* rendelesRacs(QWidget* parent, const QString& name, platform::db::Dataset* ds,
                         const std::vector<std::pair<QString, QString>>& oszlopok, SzinesModel::Szabaly szin = {});

// A read-only filter edit: F2 runs `valaszt`, Delete runs `torol`, Enter `frissit`.
QLineEdit* szuroEdit(QWidget* parent, const QString& name, std::function<void()> valaszt, std::function<void()> torol,
                     std::function<void()> frissit);

// The item picker standing on `kod`; an item without stock (type 0) is
// refused with a box and the code stays. True when a new item was taken.
bool keszletesTetelValaszt(platform::db::Connection& conn, int& kod);
// The sales-agent picker.
bool uzletkotoValaszt(int& kod);

// The button that rebuilds the reservations or the goods on order ("SpeedButton4").
QToolButton* foglalasFrissitoGomb(QWidget* parent);
// The goods on order of an item (0: all) rebuilt under the hourglass and the
// progress window "Rendeléstábla aktualizálása ...".
void rendelesTablaAktualizalas(platform::db::Connection& conn, int tetelKod);

struct NyomtatottOszlop {
    QString cim;
    QString mezo;
    double szelesseg; // pixels
    QString maszk;
};

struct ListaNyomtatas {
    QString reportNev;
    QString cim;
    QString alcim;
    QString szuroSor;
    QString csoportMezo;   // the group's field (the warehouse's name); empty: no group
    QString csoportSzoveg; // the field the group's header shows; empty: the group's field
    QString csoportNev = QStringLiteral("QRGroup1");
    QString csoportVezerlo = QStringLiteral("QRDBText_csoport");
    std::vector<NyomtatottOszlop> oszlopok;
    int reportSzam = 0;
    bool fekvo = false;
    // Data texts named after their field ("QRDBText_<mezo>"), amounts to the
    // right; otherwise numbered ("QRDBText1" …).
    bool mezoNevuAdatok = false;
    QStringList osszegek; // the summary band's texts, side by side; none: no summary band
    QString osszegNev = QStringLiteral("QRExpr_osszesen");
    bool osszegFelkover = true;
    // Bands or rules beyond these, added after the columns.
    std::function<void(platform::report::Report&, platform::report::Band& detail)> savok;
};

// Builds the report over the open dataset `ds` (or any data source) and
// hands it to the list-report dialog ("Normal" style); the owner's line is
// read on `conn`.
void listaNyomtatas(platform::db::Connection& conn, const ListaNyomtatas& l, platform::db::Dataset& ds);
void listaNyomtatas(platform::db::Connection& conn, const ListaNyomtatas& l, platform::report::DataSource& forras);

// The caption of the item's name line 2, 3 or 4 from the firm's settings
// ("Sor2" … when none is set).
QString nevsorFelirat(platform::db::Connection& conn, int sor);
// A column of the logged user's settings row as text; empty when none.
QString felhasznaloBeallitas(platform::db::Connection& conn, const char* oszlop);
// The warehouse tick list: the warehouses in use (not 0) by type and name,
// each holding its code; the user's own warehouse ticked, and the list
// disabled for a user tied to it.
void raktarListaFeltolt(platform::db::Connection& conn, QListWidget* lista);
// The ticked warehouses' codes.
QList<int> jeloltRaktarak(const QListWidget* lista);
// The category picker on the six codes; a level it returns empty keeps its
// code. True when something was picked.
bool fajtakValaszt(std::array<int, 6>& kodok);
// The category filter: the check box "fajta szűrő:" and the six level edits
// in a row; a pick ticks the box, then `valtozott` runs (Delete clears one
// level first); Enter runs `frissit` when there is one.
QHBoxLayout* fajtaSzuroSor(QWidget* parent, QCheckBox*& box, std::array<QLineEdit*, 6>& edits, std::array<int, 6>& kodok,
                           std::function<void()> valtozott, std::function<void()> frissit = {});
// The warehouse tick list with its select-all and clear actions on the context menu.
QListWidget* raktarLista(QWidget* parent, const QList<QAction*>& akciok, int magassag);
// A category's name, "< üres >" for none.
QString fajtaFelirat(platform::db::Connection& conn, int kod);

} // namespace planning::orders
