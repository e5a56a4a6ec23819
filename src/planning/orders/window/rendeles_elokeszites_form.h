#pragma once

// "Rendelés előkészítés": the items of the ticked warehouses whose stock is
// outside their limits at the settlement date, the stock and the need valued
// as chosen, printed as "Készletkorlát lista" or turned into a supplier order
// for the user to finish; the rows and the order are rendeles_elokeszites.h's.

#include <array>
#include <memory>

#include "data/windows/lumaro_form.h"
#include "planning/orders/rendeles_elokeszites.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;

namespace platform::db {
class MemTable;
}

class TDM;

namespace planning::orders {

class Trendeles_elokeszitesForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Trendeles_elokeszitesForm(TDM& dm, QWidget* parent = nullptr);
    ~Trendeles_elokeszitesForm() override;

    int BeszallitoKod = 0;
    std::array<int, 6> FajtaKod{};
    QString Fokonyviszam;

    KeszletSzuksegletKeres keres() const;
    Ertekeles ertekeles() const;
    SzuksegletArazas arazas() const;
    SzuksegletMod mod() const;
    QList<int> raktarak() const;
    // The valued rows of the current settings.
    QList<ElokeszitesSor> sorok();
    void NyomtatasExecute();
    void RendelesElokeszitesExecute();
    // The rows the last print read (the need not 0).
    platform::db::MemTable& lista() { return *m_lista; }

    QAction* Nyomtatas = nullptr;
    QAction* RendelesElokeszites = nullptr;
    QAction* MindetKijeloli = nullptr;
    QAction* MindenKijelolestTorol = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QLineEdit* Edit_beszallito = nullptr;
    QLineEdit* Edit_fokonyviszam = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QListWidget* CheckListBox_raktar = nullptr;
    QDateEdit* DateEdit_elszamolas = nullptr;
    QGroupBox* RadioGroup_ertekeles = nullptr;
    QButtonGroup* Ertekelesek = nullptr;
    QButtonGroup* Modok = nullptr;
    QGroupBox* RadioGroup_arazas = nullptr;
    QButtonGroup* Arazasok = nullptr;
    QButtonGroup* Sorrendek = nullptr;
    QButtonGroup* Engedelyek = nullptr;
    QCheckBox* CheckBox_rendelt = nullptr;
    QCheckBox* CheckBox_foglalt = nullptr;

protected:
    void FormShow() override;

private:
    TDM& m_dm;
    void szurokKiir();
    void raktarakFeltolt();
    void listaBetolt(const QList<ElokeszitesSor>& sorok);
    bool vanRaktar();

    std::unique_ptr<platform::db::MemTable> m_lista;
};

} // namespace planning::orders
