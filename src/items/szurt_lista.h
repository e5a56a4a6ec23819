#pragma once

// The filtered list: a window without a grid whose filters fill numbered
// lines of one read-only statement, opened and handed as a list report
// (title, subtitle naming the order, "Szűrő:" line naming every filter in
// force) to the list-report engine. This is the part every such list
// shares, without widgets: the window keeps its controls, fills the lines
// and the filter line from them, and calls open() and print().
//
// Values typed into filters go in as bound parameters; the statement as
// sent, with its values, is saved as "<window>_<query>.sql" in the temporary
// folder so that each list keeps its own.

#include <memory>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "data/z_query.h"

namespace platform::db {
class Connection;
}
namespace platform::db {
class Dataset;
}
namespace platform::report {
class Report;
}

namespace items {

// A printed column: its number (the engine pairs header and field by it),
// caption, field and display mask.
struct SzurtListaOszlop {
    int szam = 0;
    QString cim;
    QString mezo;
    QString maszk;
};

struct SzurtListaProfil {
    QString formName;   // the window's name without its T ("Tetel_ListaForm")
    QString queryName;  // "TetelZQuery"
    QString title;      // the report's title
    int sorokSzama = 0; // lines of the template
    QStringList fej;    // the fixed head, from line 0
    bool fekvo = false; // landscape
    std::vector<SzurtListaOszlop> oszlopok;
};

// Hands `report` over the open `rows` to the list-report engine as report
// `reportNumber` (the shared notice when no engine is wired).
void listaRiportAtad(platform::report::Report& report, platform::db::Dataset& rows, int reportNumber);

class SzurtLista {
public:
    // `conn`: the connection the list reads on (not null).
    SzurtLista(SzurtListaProfil profil, platform::db::Connection* conn);
    ~SzurtLista();

    const SzurtListaProfil& profil() const { return m_profil; }
    TZReadOnlyQuery& query() { return m_query; }

    // Empties every line after the head and every parameter.
    void ujraKezd();
    void setLine(int n, const QString& text);
    QString line(int n) const;
    void setParam(const QString& name, const QVariant& value);

    // Adds a part to the filter line ("Szűrő:" first, then parts joined by
    // "  *  "; an empty part adds nothing).
    void addSzuro(const QString& part);
    const QString& szuroSor() const { return m_szuroSor; }
    void setAlcim(const QString& text) { m_alcim = text; }
    const QString& alcim() const { return m_alcim; }

    // The file the statement is saved into.
    QString sqlFajlNev() const;
    // Closes and opens the query, saving its statement.
    void open();
    // Renames a printed column's caption (a setting may name it).
    void setOszlopCim(int szam, const QString& cim);
    // The report, laid out once from the profile; header texts refreshed.
    platform::report::Report& report();
    // Opens the list and hands its report to the list-report engine.
    void print(int reportNumber);

private:
    void buildReport();

    SzurtListaProfil m_profil;
    TZReadOnlyQuery m_query;
    QString m_szuroSor;
    QString m_alcim;
    std::unique_ptr<platform::report::Report> m_report;
};

} // namespace items
