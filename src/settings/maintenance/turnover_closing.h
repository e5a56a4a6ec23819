#pragma once

// The turnover closing list without its window: the period of the choice,
// the documents' and the items' statements with every value bound, the
// documents' calculated fields (kind caption, warehouse, cash and card
// parts) and the totals the report prints.

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include "analyses/sales/ertekesites_szuro.h"
#include "platform/decimal/decimal.h"

class TDM;
class TZReadOnlyQuery;

namespace platform::db {
class Dataset;
}

namespace platform::report {
class Report;
}

namespace settings {

enum class TurnoverPeriod { Napi, Havi, Eves, Szabadon };

struct TurnoverOptions {
    TurnoverPeriod period = TurnoverPeriod::Napi;
    QDate nap;              // daily
    int honapEv = 0;        // monthly: year and month
    int honap = 0;
    int ev = 0;             // yearly
    QDate tol, ig;          // free
    bool teljesitesDatum = false; // "Teljesítés dátum" instead of the issue date
    bool tetelLista = false;      // "Értékesített tételek összesített listázása"
    QList<int> fajtaTetelek;      // ticked document-kind items (0..7)
    QList<int> raktarak;          // ticked warehouse codes
    QList<int> mozgasnemek;       // ticked movement kinds
    int mozgasnemekSzama = 0;     // how many movement kinds the list offers
    int afaMentes = 0;            // the VAT-exemption choice (0..4)
    bool partnerSorrend = false;  // "Partner neve" order
    bool csakOsszegek = false;    // "Csak részösszegek és végösszegek"
    bool nyugtakTetelesen = false; // "Nyugtás értékesítés tranzakciónként megjelenítve"
    bool partnerReszosszeg = false; // "Partnerenkénti részösszeg"
    // Names for the filter line.
    QStringList raktarNevek;
    QStringList mozgasnemNevek;
};

// The period's first and last day.
struct DatePeriod {
    QDate tol, ig;
};
DatePeriod TurnoverPeriodOf(const TurnoverOptions& o);

// The captions of the document-kind items and the kinds each stands for.
const QStringList& TurnoverKindCaptions();
QList<int> TurnoverKindsOfItem(int item);
// The kinds of the ticked items in item order; none ticked: invoices (the
// documents list) or invoices and receipts (the items list).
QList<int> TurnoverKinds(const QList<int>& items, bool itemsList);
// The texts of the VAT-exemption choices.
const QStringList& TurnoverVatChoices();

QString TurnoverNoWarehouseMessage();

// The warehouses in use by type and name. Ticked: the user's own warehouse
// and those linked to it; a user without one gets every warehouse with no
// link ticked. `locked`: the user is bound to his warehouse.
struct TurnoverWarehouseList {
    QList<analyses::JeloltSor> rows;
    bool locked = false;
};
TurnoverWarehouseList TurnoverWarehouses(TDM& dm);
// The movement kinds in use, no cancelling ones, all ticked.
QList<analyses::JeloltSor> TurnoverMovementKinds(TDM& dm);
// The firm's captions of the items' second to fourth name line.
QStringList TurnoverNameLineCaptions(TDM& dm);

// A statement with its named values.
using TurnoverStatement = analyses::SqlSzoveg;

// The statements; movement kinds are widened by their linked kinds, and the
// owner whose switch says so lists its two payment methods instead of the
// warehouses (documents list only).
TurnoverStatement TurnoverDocumentsStatement(TDM& dm, const TurnoverOptions& o);
TurnoverStatement TurnoverItemsStatement(TDM& dm, const TurnoverOptions& o);

// The filter line of both reports.
QString TurnoverFilterLine(const TurnoverOptions& o);

struct TurnoverSums {
    platform::Decimal netto, brutto, afa;
    void add(const platform::Decimal& n, const platform::Decimal& b, const platform::Decimal& a)
    {
        netto += n;
        brutto += b;
        afa += a;
    }
};

struct TurnoverTotals {
    TurnoverSums osszes, keszpenz, bankkartya;
    bool devizaCsoport = false; // a document in another currency than HUF
    int dokumentumok = 0;
    int reszletSorok = 0; // documents printed as detail rows
};

// The turnover closing's documents list: the query with its calculated
// fields, opened for the options, and its totals.
class TurnoverClosing {
public:
    explicit TurnoverClosing(TDM& dm);
    ~TurnoverClosing();

    // Refuses an empty warehouse list (platform::UserError) before anything
    // runs. Saves the statement in the temporary folder and opens it.
    void openDocuments(const TurnoverOptions& o);
    void openItems(const TurnoverOptions& o);
    TZReadOnlyQuery& documents() { return *m_documents; }
    TZReadOnlyQuery& items() { return *m_items; }

    // Walks the open documents list once.
    TurnoverTotals documentTotals(const TurnoverOptions& o);
    // Whether a document of `kind` prints as a detail row.
    static bool detailShown(const TurnoverOptions& o, int kind);

    // The reports, made ready for the options and the open lists: the
    // documents' subtotals by warehouse, by kind with movement kind and
    // payment (more than one kind ticked), by currency (a document not in
    // forint) and by partner (when asked); the items' by warehouse and kind.
    platform::report::Report& documentsReport(const TurnoverOptions& o, const TurnoverTotals& t);
    platform::report::Report& itemsReport(const TurnoverOptions& o, const QStringList& nameLines);

    static constexpr int kDocumentsLayout = 19;
    static constexpr int kItemsLayout = 96;

private:
    struct DocumentFields;
    void calcDocument(platform::db::Dataset& q);
    void calcItem(platform::db::Dataset& q);
    const QString& raktarNev(int kod);
    const QString& fajtaNev(int kind);

    TDM& m_dm;
    std::unique_ptr<TZReadOnlyQuery> m_documents;
    std::unique_ptr<TZReadOnlyQuery> m_items;
    std::unique_ptr<platform::report::Report> m_documentsReport;
    std::unique_ptr<platform::report::Report> m_itemsReport;
    TurnoverOptions m_options;
    QList<qlonglong> m_partnerEnds; // documents that close their partner's run
    std::unique_ptr<DocumentFields> m_documentFields;
    QHash<int, QString> m_raktarNevek; // of the open list
    QHash<int, QString> m_fajtaNevek;
};

} // namespace settings
