#pragma once

// The windows the item window reaches that this version may lack: each is a small
// function the shell wires when that window exists (a test wires its own).
// Until then the action keeps its place and shows the shared notice
// "Ez a funkció ebben a változatban még nem érhető el.".

#include <functional>

#include <QtCore/QString>

namespace items {

struct TetelAblakok {
    // Pick windows: the current code in, the chosen code out (empty: none).
    using Pick = std::function<QString(const QString& kod)>;
    // Windows opened on an item (and a warehouse where they take one).
    using Open = std::function<void(int tetelKod, int raktarKod)>;
    // The shortage-note window: true on OK, with the warehouse and the note.
    using Hiany = std::function<bool(int tetelKod, int& raktarKod, QString& megjegyzes)>;
    // A memo editor under a caption: true on OK, with the text changed.
    using Memo = std::function<bool(const QString& caption, QString& text)>;

    Pick afaKulcs;          // VAT keys
    Pick besorolas;         // classification codes
    Pick fokonyviSzam;      // ledger accounts
    Pick partner;           // partners (typical supplier)
    Pick szuloTetel;        // parent items
    Pick fajta;             // categories: six codes joined by ';' in and out
    Open egyedNyilvantarto;       // serial and batch units of the item in a warehouse
    Open polcrendszer;            // shelf positions
    Open fuggoSzallitoiRendelesek; // pending supplier orders
    Open fuggoVevoiRendelesek;     // pending customer orders
    Open rendelesTabla;            // the supplier-order table on the item (warehouse unused)
    Open foglalasTabla;            // the customer-order analysis on the item (warehouse unused)
    Open vonalkodok;              // further barcodes of the item
    Open arnyilvantartas;         // price-change history (warehouse: the price kind)
    Open tetelLista;              // the printable item list
    Open forgalmiAdatlap;         // the item's turnover (every warehouse)
    Open cimkeRogzites;           // stages the item's label, one copy (warehouse unused)
    Open atrako;                  // the shelf work waiting in warehouse 1 (item and warehouse unused)
    Hiany hiany;
    Pick tetel;             // items (the item picker): the linked item of a link row
    Memo memo;              // the memo editor of the item's long texts

    // Calls a wired window, or shows the shared notice: the chosen code, or
    // empty.
    static QString pick(const Pick& window, const QString& kod);
    static void open(const Open& window, int tetelKod, int raktarKod);
};

// The one set of the run.
TetelAblakok& tetelAblakok();

} // namespace items
