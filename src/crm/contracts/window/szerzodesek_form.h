#pragma once

// "Szerződések": the contracts of one partner (or of every partner) with the
// header's edit panel and the lines below it; every rule is crm/contracts'.

#include <functional>
#include <memory>

#include "crm/contracts/contract_line.h"
#include "crm/contracts/contracts.h"
#include "data/windows/master_form.h"
#include "data/z_query.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace platform::ui {
class DatasetModel;
}

class TSzerzodesekForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TSzerzodesekForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // The partner whose contracts are shown; 0: every partner. Every opener
    // sets it.
    int PartnerKod = 0;
    // "Nyomtatás": the contract list window (the shell wires it).
    std::function<void()> openList;

    crm::SzerzodesAllapot& allapot() const { return *m_allapot; }
    TZQuery& sorok() { return m_sorok; }
    // The line being edited, as the line panel holds it.
    crm::SzerzodesSor& sor() { return m_sor; }

    // The line panel's actions.
    void UjSor();
    void SorRogzites();
    void SorTorles();
    void TetelValasztas();
    void Importalas();

    // Header controls.
    QLabel* PartnerSzuroLabel = nullptr;
    QCheckBox* CsakAktivCheck = nullptr;
    QComboBox* IdoszakSzuro = nullptr;
    QComboBox* IranySzuro = nullptr;
    QLineEdit* FizmodSzuroEdit = nullptr;
    QToolButton* FizmodSzuroButton = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QDateEdit* KezdeteEdit = nullptr;
    QDateEdit* VegeEdit = nullptr;
    QDateEdit* LejartaEdit = nullptr;
    QComboBox* IdoszakCombo = nullptr;
    QCheckBox* EloreCheck = nullptr;
    QComboBox* BizonylatCombo = nullptr;
    QLineEdit* MozgasnemEdit = nullptr;
    QToolButton* MozgasnemButton = nullptr;
    QLineEdit* PartnerEdit = nullptr;
    QToolButton* PartnerButton = nullptr;
    QLineEdit* FizmodEdit = nullptr;
    QToolButton* FizmodButton = nullptr;
    QComboBox* HataridoCombo = nullptr;
    QComboBox* SzamlazasiCimCombo = nullptr;
    QComboBox* PostaCimCombo = nullptr;
    QLineEdit* SzamEdit = nullptr;
    QLineEdit* DevizaEdit = nullptr;
    QPlainTextEdit* ReszleteiMemo = nullptr;
    QPlainTextEdit* MegjegyzesMemo = nullptr;
    QPlainTextEdit* ZaradekMemo = nullptr;
    QAction* Import = nullptr;

    // Line controls.
    QTableView* SorokGrid = nullptr;
    QPushButton* TetelButton = nullptr;
    QLineEdit* MennyisegEdit = nullptr;
    QLabel* EgysegarLabel = nullptr;
    QLineEdit* EgysegarEdit = nullptr;
    QLabel* AfaLabel = nullptr;
    QLineEdit* SorMegjegyzesEdit = nullptr;
    QPushButton* UjSorButton = nullptr;
    QPushButton* SorTorlesButton = nullptr;
    QPushButton* SorRogzitesButton = nullptr;

protected:
    void FormShow() override;
    // A double-click on a memo edits it in the larger memo editor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void editMemo(QPlainTextEdit* memo);
    void readLines();
    void showLine();
    void takeLine();
    void refillAddresses();
    void refreshFilters();
    bool kiskerMod() const;

    std::shared_ptr<crm::SzerzodesAllapot> m_allapot;
    TZQuery m_sorok;
    platform::ui::DatasetModel* m_sorModel = nullptr;
    crm::SzerzodesSor m_sor;
};
