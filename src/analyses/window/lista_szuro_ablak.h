#pragma once

// What the analysis list windows with a warehouse list and a category filter
// share: the connection they read through, the ticked warehouses, the six
// category levels with their picker, the list footer of their report, and
// the "Lista előnézet", "Segítség" and "Kilépés" actions.

#include <array>
#include <functional>

#include "analyses/lista_alap.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QDateEdit;
class QFormLayout;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace platform::report {
class Report;
}

namespace analyses {

class TListaSzuroAblak : public LumaroForm {
    Q_OBJECT
public:
    ~TListaSzuroAblak() override;

    // "Lista előnézet".
    virtual void Nyomtatas_() = 0;
    // The category picker on the kept levels; its choice is kept and shown.
    void FajtaValasztas();

    std::array<int, 6> FajtaKod{};
    QList<JeloltSor> Raktarak;

    QListWidget* CheckListBox_raktar_kod = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    // The date filter, for the windows that have one (datumSzuroEpit).
    QDateEdit* DateTimePicker_szabad1 = nullptr;
    QDateEdit* DateTimePicker_szabad2 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QRadioButton* RadioButton_fizhat = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    TListaSzuroAblak(TDM& dm, QWidget* parent, platform::db::Connection* conn);

    // The window's frame: a row of two columns above the buttons, the left
    // one with a form on top.
    struct KetHasab {
        QVBoxLayout* kulso = nullptr;
        QVBoxLayout* bal = nullptr;
        QVBoxLayout* jobb = nullptr;
        QFormLayout* urlap = nullptr;
    };
    KetHasab ketHasab();
    // The footer of the window's list report, across its printable width.
    static void listaLablec(platform::report::Report& r);
    // The category tick with its "..." button, then the six read-only level
    // edits, on `into` (a form or a box layout) under `parent`; with
    // `f2`, F2 on a level edit runs the picker (fajtaBillentyu).
    void fajtaSzuroEpit(QWidget* parent, QLayout* into, bool f2);
    // F2 on one of the level edits: the picker. True when handled.
    bool fajtaBillentyu(QObject* watched, int key);
    // Shows the names of the kept levels.
    void fajtaNevek();
    // The category filter as the controls and the kept levels hold it.
    void fajtaSzuro(ErtekesitesSzuro& sz) const;
    // The date filter on `form` under `parent`.
    void datumSzuroEpit(QWidget* parent, QFormLayout* form);
    // "Lista előnézet" (Nyomtatas_), "Segítség" (the help page; the main
    // page when 0) and "Kilépés".
    void listaAkciok(int sugoOldal = 0);

    platform::db::Connection* m_conn;
    FajtaSzuroResz m_fajtak;
    DatumSzuroResz m_datum;
};

} // namespace analyses
