#pragma once

// The open lines a consignment partner still holds of an item: the lines of
// live consignment documents (kind 2) to the partner into the consignment
// warehouse that are not invoiced in full. A line that is invoiced or
// delivered out of consignment is tied to one of them; the picker's window
// shows this list and the user chooses.

#include <optional>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/z_query.h"
#include "documents/entry/session/document_lines.h"

class TDM;

namespace documents::entry {

class BizomanyosValaszto {
public:
    explicit BizomanyosValaszto(platform::db::Connection& conn);

    // The inputs, set anew before each showing.
    int PartnerKod = 0;
    int RaktarKod = 0;
    int TetelKod = 0;
    // The chosen line's key as text; empty when nothing was chosen.
    QString Eredmeny;

    // The list's statement (the unit text in full, not one character of it).
    static QStringList sql();
    // Showing: the result emptied and the list read for the inputs.
    void Megjelenites();
    // Reads the list again ("Frissítés").
    void Frissit();
    // Takes the current row ("Kiválasztás"); false when the list is empty.
    bool Kivalasztas();
    // Leaves without a choice ("Kilépés").
    void Kilepes() { Eredmeny.clear(); }

    // The row the list stands on as the line fill takes it; none when the
    // list is empty or nothing was chosen.
    std::optional<DocumentLines::BizomanyosSor> valasztott();

    TZQuery& query() { return m_query; }

private:
    TZQuery m_query;
};

} // namespace documents::entry
