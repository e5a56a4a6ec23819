#pragma once

// The item window's four sub-record tabs ("Tulajdonságok", "Kapcsolt",
// "Egyedi kódok", "Termékdíj"): each a list on its rules object with the
// current row's fields below it and a navigator (new, delete, post,
// cancel). A tab's list follows the current item while the tab is seen.

#include <array>
#include <memory>

#include <QtCore/QObject>

#include "items/tetel_alrekordok.h"

class QAction;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace items {

class TetelTorzs;

class TetelAlrekordFulek : public QObject {
    Q_OBJECT
public:
    // `fulek` are the tab pages in the order of AlrekordFajta.
    TetelAlrekordFulek(TetelTorzs& torzs, QTabWidget* pages, const std::array<QWidget*, 4>& fulek);
    ~TetelAlrekordFulek() override;

    TetelAlrekord& alrekord(AlrekordFajta f) const { return *m_alrekordok[size_t(f)]; }
    QTableView* grid(AlrekordFajta f) const { return m_gridek[size_t(f)]; }

    QPushButton* Vevok = nullptr;
    QPushButton* Szallitok = nullptr;

    // The current item into the tab being seen (called on row and tab
    // changes).
    void frissit();

private:
    void build(AlrekordFajta f, QWidget* page);

    TetelTorzs& m_torzs;
    QTabWidget* m_pages;
    std::array<QWidget*, 4> m_fulek;
    std::array<std::unique_ptr<TetelAlrekord>, 4> m_alrekordok;
    std::array<QTableView*, 4> m_gridek{};
};

} // namespace items
