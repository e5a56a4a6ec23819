#pragma once

// Movement labels: the stored stock-movement documents of a period with
// their lines, one label per line (where the goods come from and go to, the
// item's name, the date, the item's barcode), and the lines of a document
// put into the label store. Every filter value is bound. No window here.

#include <array>
#include <functional>
#include <memory>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/z_query.h"
#include "platform/report/report.h"

class TDM;

namespace platform {
class Decimal;
}
namespace platform::db {
class Connection;
class MemTable;
} // namespace platform::db
namespace platform::report {
class DatasetSource;
}

namespace custom {

// The barcode of a label: 13 digits EAN-13, other digits only Code 39,
// anything else (a 13-character code with a letter too) Code 128.
platform::report::BarcodeType cimkeVonalkodTipus(const QString& kod);
// The labels of a line in the label store: its quantity, halves to even.
int cimkePeldany(const platform::Decimal& mennyiseg);

struct CimkeSzuro {
    QDate datum1, datum2;
    int mozgasnemKod = 0;    // 0: none
    int forrasRaktarKod = 0; // 0: none
    int partnerKod = 0;      // 0: none
    bool kizarolagosRaktar = false; // the user works with an exclusive warehouse
    QString rendezes = QStringLiteral("raktar_mozgas_bizonylat"); // a document column
    bool novekvo = true;
    bool fajtaSzuro = false;                 // "fajta szűrő:" (on the lines)
    std::array<int, 6> fajta{};
    std::array<QString, 6> fajtaNev;         // "< üres >": the level adds nothing
};

// The document columns the list may be sorted by, with the column each
// sorts on.
QString cimkeRendezesOszlop(const QString& mezo); // empty: not sortable

// The source-warehouse filter after a movement type is chosen: its
// default source, none for an incoming type; a user with an exclusive
// warehouse gets that for issues and transfers.
struct ForrasRaktarAllapot {
    int kod = 0;
    bool valaszthato = true;
};
ForrasRaktarAllapot mozgasnemForrasa(platform::db::Connection& db, int mozgasnemKod, int kizarolagosRaktar,
                                     int kizarolagosKod);

class MozgasCimke {
public:
    MozgasCimke(TDM& dm, platform::db::Connection& conn);
    ~MozgasCimke();

    TZReadOnlyQuery& raktar_mozgas_fej_ZReadOnlyQuery() { return m_fej; }
    TZReadOnlyQuery& raktar_mozgas_ZReadOnlyQuery() { return m_sorok; }
    platform::db::MemTable& cimkek() { return *m_cimkek; }
    platform::report::Report& report() { return *m_report; }

    // Opens the document list; the lines follow its current document.
    void run(const CimkeSzuro& sz);
    // Reopens the lines of the current document (with the category filter).
    void tetelekNyit();
    // "Címke nyomtatás": one label row per line of every listed document.
    void CimkeNyomtatas();
    // "Címke rögzítése a bizonylat összes tételéről az előkészítés tárba":
    // each line of the current document with its copies, through the
    // label-store dialog when the database asks for it, else directly.
    void CimkeRogzites();
    // The label-store dialog for one item and its copies (the shell wires it).
    std::function<void(int tetelKod, int peldany)> cimkeDialogus;
    // The database name the customer switches are read by: the connection's.
    QString adatbazisNev;
    // Whether the current document has a stock-movement number.
    bool megjelenitheto() const;

private:
    void buildReport();

    TDM& m_dm;
    platform::db::Connection& m_conn;
    TZReadOnlyQuery m_fej, m_sorok;
    std::unique_ptr<platform::db::MemTable> m_cimkek;
    std::unique_ptr<platform::report::DatasetSource> m_forras;
    std::unique_ptr<platform::report::Report> m_report;
    CimkeSzuro m_szuro;
};

} // namespace custom
