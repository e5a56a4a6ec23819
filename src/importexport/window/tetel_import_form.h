#pragma once

// "Tétel betöltés XLS vagy ODS formátumból": the mapping of a supplier's
// item sheet, its preliminary load, the coloured check list and the creation
// of the new items (rules: importexport::TetelImport).

#include <array>
#include <functional>

#include "data/windows/lumaro_form.h"
#include "importexport/tetel_import.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace importexport {

class Ttetel_importForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Ttetel_importForm(TDM& dm, QWidget* parent = nullptr);
    TetelImport& szolgaltatas() { return m_svc; }

    // Asks for the file (tests replace it); empty: nothing chosen.
    std::function<QString()> chooseFile;
    void SpeedButton2Click();
    void betoltesExecute();
    void TorlesExecute();
    void EllenorzoListaMegjeleniteseExecute();
    void betoltes_inditasExecute();

    std::array<int, 6> FajtaSzuroKod{};
    bool Leallitas = false;

    QTabWidget* PageControl = nullptr;
    QLineEdit* Edit_fajlnev = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* Label_cnt = nullptr;
    QTableWidget* DBGrid_mezok = nullptr;
    QPushButton* betoltes = nullptr;
    QPushButton* Torles = nullptr;
    QComboBox* ComboBox_azonosito = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QPushButton* EllenorzoLista = nullptr;
    QCheckBox* CheckBox_uj = nullptr;
    QCheckBox* CheckBox_frissites = nullptr;
    QPushButton* betoltes_inditas = nullptr;
    QTableWidget* DBGrid_tetelek = nullptr;
    QPushButton* Stop = nullptr;
    QPushButton* Segitseg = nullptr;
    QPushButton* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mezokMutatasa();
    void kulcsok();
    void fajtaNevek();
    void fajtaValasztas();
    void zarol(bool z);
    TetelImport m_svc;
    TetelImport::EllenorzoLista m_lista;
};

} // namespace importexport
