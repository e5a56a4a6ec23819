#pragma once

// The sales analyser with source supplier: every sales line of a period
// from chosen warehouses with its buyer and, beside it, the supplier,
// document, date and unit price of the item's latest receipt (the highest
// line key among the lines of documents without a source warehouse, at any
// date). The latest receipts are found once per item and joined; an item
// never received is listed with empty supplier columns, and a line of
// quantity 0 with an empty unit price. No window here.

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include "analyses/lista_alap.h"

namespace custom {

struct EladasElemzoSzuro {
    QDate datum1, datum2;
    QList<int> raktarak;  // at least one
    int tetelKod = 0;     // 0: every item
    QList<int> partnerek; // empty: every buyer
    int afaKod = 0;       // 0: every VAT key
};

analyses::SqlSzoveg eladasElemzoStatement(const EladasElemzoSzuro& sz);

// The message of a list without a ticked warehouse.
QString raktarKellUzenet(); // "A listához meg kell adni egy raktárat!"
// The refusal of an item that is not stock-kept.
QString nemKeszletkezeltUzenet(); // "A kiválasztott tétel nem készletkezet típusú."

// Opens the list: refuses (platform::UserError) without a warehouse.
void eladasElemzoNyit(TZReadOnlyQuery& q, const EladasElemzoSzuro& sz);

// Whether the item may be chosen (stock-kept: type not 0).
bool keszletkezeltTetel(platform::db::Connection& db, int tetelKod);

// The VAT keys to choose from: code and name, by name.
QList<QPair<int, QString>> afaKulcsok(platform::db::Connection& db);

// The names the report's filter line shows (empty: the part is left out).
struct EladasElemzoNevek {
    QStringList raktarak, partnerek;
    QString tetel, afa;
};
QString eladasElemzoSzuroSor(const EladasElemzoSzuro& sz, const EladasElemzoNevek& n);

// The list and its report ("Értékesítés elemző", list-report number 62).
class EladasElemzo : public analyses::EgyLekerdezesLista {
public:
    explicit EladasElemzo(platform::db::Connection* conn);

    TZReadOnlyQuery& RkmozgZReadOnlyQuery() { return m_query; }
    static int reportNumber() { return 62; }
    // The captions of the name lines 2 to 4.
    void setNevsorok(const QStringList& sor234);
    // Opens the list (refusing a filter without a warehouse) and captions
    // the report's filter line.
    void run(const EladasElemzoSzuro& sz, const EladasElemzoNevek& n);
};

} // namespace custom
