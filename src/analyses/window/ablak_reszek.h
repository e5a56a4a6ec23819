#pragma once

// Pieces the analysis windows share: the ticked lists with their pop-up
// menu, the warehouse list as the user may see it, the category filter, the
// picked-partner list with its keys, and the bottom row of action buttons.

#include <array>
#include <functional>

#include <QtCore/QList>

class TDM;

class QAction;
class QDialog;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QWidget;

#include "analyses/lista_alap.h"

namespace analyses {

// A captioned ticked list with "Mindet kijelöli" / "Minden kijelölést töröl".
QListWidget* addCheckList(QWidget* parent, QBoxLayout* into, const QString& title, const QString& name);
void addCheckItem(QListWidget* list, const QString& text, bool checked);
// The rows with the ticks the list shows now.
QList<JeloltSor> jeloltSorok(QList<JeloltSor> rows, const QListWidget* list);

// Fills `list` with the active warehouses (limited to the user's permitted
// ones when the data module `engedelyezett` is given), ticking only the
// user's own warehouse and locking the list for a user bound to it.
QList<JeloltSor> raktarakFeltolt(platform::db::Connection& db, QListWidget* list, TDM* engedelyezett);

// The six category levels of a filter: codes, the names shown, the tick.
struct FajtaSzuroResz {
    std::array<int, 6> kod{};
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};

    // The filter's controls under `parent`, kept here: the tick "fajta
    // szűrő:" (CheckBox_fajta), the picker's "..." button (SpeedButton_Fajta,
    // returned) and the six read-only level edits (Edit_Fajta1 to 6), which
    // send their keys to `billentyuk` when given. The caller lays them out.
    QPushButton* epit(QWidget* parent, QObject* billentyuk);
    void nevek(platform::db::Connection* db);
    // The category picker handed the six codes: each level it returns takes
    // its code, the names are shown again and the filter is ticked.
    void valaszt(platform::db::Connection* db);
    void toSzuro(ErtekesitesSzuro& sz) const;
};

// The category filter's state: whether it is ticked and the names the six
// level edits show.
void fajtaSzuroOlvas(const QCheckBox* box, const std::array<QLineEdit*, 6>& edits, bool& jelolt, std::array<QString, 6>& nevek);
// The same with the six codes, into a filter's fajtaSzuro, fajtaKod and fajtaNev.
template <class Szuro>
void fajtaSzuroKitolt(Szuro& sz, const QCheckBox* box, const std::array<int, 6>& kod, const std::array<QLineEdit*, 6>& edits)
{
    fajtaSzuroOlvas(box, edits, sz.fajtaSzuro, sz.fajtaNev);
    sz.fajtaKod = kod;
}

// The picked partners: codes and names in step with the list box.
struct PartnerListaResz {
    QListWidget* ListBox_partner_nev = nullptr;
    QList<int> kodok;
    QStringList nevek;

    // The list of the picked partners (ListBox_partner_nev, its keys in the
    // hint) under `parent`, kept here; its keys go to `szuro` when given.
    QListWidget* lista(QWidget* parent, QObject* szuro = nullptr);
    // The partner picker's choice (several rows) is appended, repeats included.
    void valaszt(platform::db::Connection* db);
    void torol();
    // F2 picks, Delete removes the selected partner, Backspace empties; true
    // when the key was one of them.
    bool billentyu(int key, platform::db::Connection* db);
};

// The item picker standing on `kod`; a pick takes the code and shows the
// item's name in `edit`.
void tetelValaszt(platform::db::Connection* db, int& kod, QLineEdit* edit);
// The partner picker (every type, the active ones) standing on `kod`; a pick
// takes the code and shows the partner's name in `edit`. False when nothing
// was picked.
bool partnerKodValaszt(platform::db::Connection* db, int& kod, QLineEdit* edit);

// A refused run: `uzenet` in the message box, then the focus on `mezo`.
// False (nothing shown) when `uzenet` is empty.
bool elutasit(const QString& uzenet, QWidget* mezo);

// Runs `futtat` under the hourglass cursor, put back also when it throws.
void homokoraAlatt(const std::function<void()>& futtat);

// A window action named `name` with `caption` on `w` (as the window's own
// actions are made); `futtat` runs at the action boundary.
QAction* ablakAkcio(QWidget* w, QAction*& action, const char* name, const QString& caption, std::function<void()> futtat);
// "Segítség" (F1: the help page, the main page when 0) and "Kilépés"
// (closes the dialog).
void segitsegKilepes(QDialog* w, QAction*& segitseg, QAction*& kilepes, int sugoOldal = 0);

// The list windows' frame on `w`: a row (`felso`) on the outer box
// (`kulso`, the buttons go below), its first column (`bal`) already in it.
struct AblakKeret {
    QVBoxLayout* kulso = nullptr;
    QHBoxLayout* felso = nullptr;
    QVBoxLayout* bal = nullptr;
};
AblakKeret ablakKeret(QWidget* w);

// A button per action in a row at the bottom (after `stretchAfter` a gap).
void addGombsor(QWidget* parent, QBoxLayout* into, const QList<QAction*>& actions, QAction* stretchAfter = nullptr);

// The list windows' buttons: "Lista előnézet" (Nyomtatas) running
// `elonezet`, help and exit (as segitsegKilepes), in a row on `into`.
void listaGombsor(QDialog* w, QBoxLayout* into, QAction*& nyomtatas, QAction*& segitseg, QAction*& kilepes,
                  std::function<void()> elonezet, int sugoOldal = 0);

} // namespace analyses
