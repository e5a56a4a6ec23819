#pragma once

// The rows of other tables that belong to one item, as the item window's
// tabs edit them: properties, linked items, the partners' own codes of the
// item and its product-fee rows. Each is one query parameterised by the
// item's code; the rules (rights, picks, stamps, audit, questions) live
// here without widgets so that tests drive them directly.
//
// Every write of these rows is a change of the item: it needs the item edit
// right (a new link needs the insert right as well, as a new item would).

#include <memory>

#include <QtCore/QObject>
#include <QtCore/QString>

#include "data/z_query.h"
#include "items/rules/tetel_alrekord_olvasas.h"

class TDM;
namespace platform::db {
class Connection;
}

namespace items {

class TetelAlrekord : public QObject {
    Q_OBJECT
public:
    TetelAlrekord(AlrekordFajta fajta, TDM& dm, platform::db::Connection& conn, QObject* parent = nullptr);
    ~TetelAlrekord() override;

    AlrekordFajta fajta() const { return m_fajta; }
    TZQuery& query() const { return *m_query; }

    // The item the rows belong to (0: none); reopens an open list.
    void setTetelKod(int kod);
    int tetelKod() const { return m_tetelKod; }

    // Opens (or reopens) the list of the current item; a pending change is
    // given up.
    void Nyitas();

    // The navigator's four buttons.
    void UjSor();
    void Torles();
    void Rogzites();
    void Visszavonas();

    // A double-click on the row's name: properties and partner codes go
    // into edit mode; a link not yet saved is picked again (outside edit
    // mode: a new link is inserted).
    void NevDuplaKlikk();

    // Partner codes: which partners are listed ("Vevők", "Szállítók"); at
    // least one stays on (with none, "Vevők").
    void setPartnerSzuro(bool vevok, bool szallitok);
    bool vevok() const { return m_vevok; }
    bool szallitok() const { return m_szallitok; }

    // Whether a link row's item is picked (the linked-item picker's own
    // tab adds rows without one and opens nothing on a double-click).
    bool kapcsoltValaszthato = true;

    // Questions only while the window is on screen (tests answer boxes by
    // script, so they keep it on).
    bool interactive = true;

private:
    void buildQuery();
    void requireRight(const char* suffix) const;
    void pickInto();
    void calcFields(platform::db::Dataset& ds);

    AlrekordFajta m_fajta;
    TDM& m_dm;
    platform::db::Connection& m_conn;
    std::unique_ptr<TZQuery> m_query;
    int m_tetelKod = 0;
    bool m_vevok = true;
    bool m_szallitok = true;
    bool m_insertingLink = false;
};

// The packaging units typed into the dialog as stored in the item row:
// the '|'-separated parts as integers (0 for a part that is not one), in
// ascending order.
QString csomagolasiEgysegRendezve(const QString& text);

} // namespace items
