#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include "platform/report/report.h"
#include "printing/print_settings.h"

namespace platform::db {
class Connection;
}

namespace printing {

// One printed item of the postal cheque: position and size in mm, font.
struct CsekkItem {
    int top = 0, left = 0, height = 0, width = 0;
    QString fontName;
    int fontSize = 10;
};

// The cheque layout (row 1 of `_csekk`): the cheque's size and the eight
// items osszeg1, osszeg2, osszeg_txt1, osszeg_txt2, kozlemeny, befazon,
// befizeto1, befizeto2.
struct CsekkLayout {
    int height = 0, width = 0;
    QString megjegyzes;
    std::map<QString, CsekkItem> items;

    static const QStringList& itemNames();
    // From the row's columns by name (`<item>_top`, `<item>_left`, ...).
    static CsekkLayout fromRow(const std::function<QVariant(const QString& column)>& column);
};

// The stored cheque layout (row 1 of `_csekk`); an empty layout when there
// is none.
CsekkLayout loadCsekkLayout(platform::db::Connection& conn);

// Where the envelope printer takes the cheque: down by BoritekHelye
// (1 top, 2 middle, 3 bottom of a 210 mm high feed), right by BoritekTalca 2
// (a 297 mm wide feed, cheque at its right end).
struct CsekkOffsets {
    int vertical = 0;
    int horizontal = 0;
};
CsekkOffsets csekkOffsets(int boritekHelye, int boritekTalca, int chequeHeight, int chequeWidth);

// The cheque report over the invoices (fields of the invoice query: the
// gross total `brutto_arbevetel_vegosszeg`, `bizonylatszam`, `partner_kod`,
// `szoveges_kod`, `nev`, `telepules`, `cim`, `iszam`): one cheque per
// invoice, every item shifted by the offsets; printed on PrinterBoritek.
std::unique_ptr<platform::report::Report> buildCsekkReport(const CsekkLayout& layout, const PrintSettings& settings,
                                                           platform::report::DataSource* invoices);

// The invoice query's lines (numbered from 0) and the filter lines 24..26
// set for a partner, a payment method and one invoice (0 = none). Values go
// in as bound parameters (:partner_kod, :fizetesmod_kod, :kod and the
// invoice kind :bizonylat_fajta), never into the text.
QStringList csekkQueryLines();
void setCsekkFilters(QStringList& lines, QVariantMap& params, int partnerKod, int fizetesmodKod, int bizonylatKod);

} // namespace printing
