#pragma once

// The label staging windows: the add-item dialog "Címke tétel rögzítés",
// the staging list "Nyomtatásra előkészített címkék tára" and the print
// window "Címke nyomtatása az előkészítéstárból".

#include <array>
#include <functional>

#include "data/windows/lumaro_form.h"
#include "platform/decimal/decimal.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;
class TDM;

namespace platform::db {
class Dataset;
}

namespace platform::ui {
class DatasetModel;
}

namespace printing::labels {

// The number of labels of a document line: its quantity, halves to even.
int peldanySzam(const platform::Decimal& mennyiseg);

class TReport_cimke_ujtetelForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TReport_cimke_ujtetelForm(TDM& dm, QWidget* parent = nullptr);

    // The item and the number of its labels; the data texts start empty.
    void SetTetel(int tetelKod, int peldany);
    // "Rögzítés <F10>": stages the item and closes.
    void Rogzites();

    int TetelKod = 0;
    QLineEdit* EditTetel = nullptr;
    QSpinBox* EditPeldany = nullptr;
    QLineEdit* EditAdat1 = nullptr;
    QLineEdit* EditAdat2 = nullptr;
    QLineEdit* EditAdat3 = nullptr;
    QAction* RogzitesAction = nullptr;
    QAction* Kilepes = nullptr;
    QAction* TetelTorzs = nullptr;

private:
    TDM& m_dm;
};

class TReport_cimke_nyomtatasForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TReport_cimke_nyomtatasForm(TDM& dm, QWidget* parent = nullptr);

    int CimkeKod = 0;
    std::array<int, 6> FajtaKod{};
    QLineEdit* EditCimke = nullptr;
    QSpinBox* EditKihagy = nullptr;
    QCheckBox* CheckFajtaSzuro = nullptr;
    std::array<QLineEdit*, 6> EditFajta{};
    QAction* Elonezet = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // "Nyomtatás előnézet": builds the print table and previews the sheet.
    void NyomtatasElonezet();
    void CimkeValasztas();
    void FajtaValasztas();

protected:
    void FormShow() override;

private:
    TDM& m_dm;
};

class TReport_cimke_elokeszitestarForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TReport_cimke_elokeszitestarForm(TDM& dm, QWidget* parent = nullptr);
    ~TReport_cimke_elokeszitestarForm() override;

    QTableView* DBGrid1 = nullptr;
    QSpinBox* EditPeldany = nullptr;
    QLineEdit* EditTetel = nullptr;
    QLineEdit* EditAdat1 = nullptr;
    QLineEdit* EditAdat2 = nullptr;
    QLineEdit* EditAdat3 = nullptr;
    QAction* Ujtetel = nullptr;
    QAction* Torles = nullptr;
    QAction* TeljesTorles = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Import = nullptr;       // "Adatok importálása fájból", on the pop-up menu
    QMenu* PopupMenu = nullptr;

    // Opens the print window (the shell's; unset: none).
    std::function<void()> openPrintWindow;
    // Opens the spreadsheet import with the staging table as its target
    // (the shell's; unset while that window is not built: the shared notice).
    std::function<void(platform::db::Dataset& target)> openImport;

protected:
    void FormShow() override;
    void FormClose() override;
    void closeEvent(QCloseEvent* e) override;
    bool EscapeKey() override;

private:
    void refreshButtons();
    void loadEdits();
    void storeEdits();
    TDM& m_dm;
    platform::ui::DatasetModel* m_model = nullptr;
};

} // namespace printing::labels
