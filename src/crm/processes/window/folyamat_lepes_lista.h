#pragma once

// The step list of a process template or of a process: a grid of the steps
// in their order, the step's block, responsible person, duration (and, for
// a process, description) under it, and the buttons insert, delete, save,
// cancel, up and down. Every write goes through crm::Folyamatok.

#include <functional>
#include <vector>

#include <QtWidgets/QWidget>

#include "crm/processes/folyamat.h"
#include "data/pick_contract.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TDM;

class FolyamatLepesLista : public QWidget {
    Q_OBJECT
public:
    FolyamatLepesLista(TDM& dm, platform::db::Connection& db, QString userId, crm::Folyamatok::Tabla tabla,
                       QWidget* parent = nullptr);

    // The block master in pick mode (set by the shell).
    std::function<pick::PickResult(const pick::PickRequest&)> blokkValaszto;
    // A new step opens the block picker on the default block (templates).
    bool ujnalBlokkValasztas = false;
    // Deleting asks first (process steps).
    bool torlesKerdes = false;

    // Shows the steps of header `kod` (0: none); a pending step is dropped.
    void setFejKod(int kod);
    int fejKod() const { return m_fejKod; }
    int currentKod() const;
    bool isPending() const { return m_pending; }
    const std::vector<crm::FolyamatLepes>& lepesek() const { return m_lepesek; }

    // Insert and delete enabled by the user's rights.
    void jogokSzerint();

    void Uj();
    void Torles();
    // Saves the pending step; false when it was refused (the step stays).
    bool Rogzites();
    void Megse();
    void Mozgat(bool fel);
    void BlokkValasztas();
    void FelelosValasztas();

    QTableWidget* Grid = nullptr;
    QLineEdit* BlokkEdit = nullptr;
    QToolButton* BlokkButton = nullptr;
    QLineEdit* FelelosEdit = nullptr;
    QToolButton* FelelosButton = nullptr;
    QComboBox* HosszCombo = nullptr;
    QLineEdit* LeirasEdit = nullptr; // process steps only
    QToolButton* UjButton = nullptr;
    QToolButton* TorlesButton = nullptr;
    QToolButton* RogzitesButton = nullptr;
    QToolButton* MegseButton = nullptr;
    QToolButton* FelButton = nullptr;
    QToolButton* LeButton = nullptr;

signals:
    void pendingChanged(bool pending);

private:
    void reload(int selectKod);
    void showEdit();
    void setPending(bool on);
    void rowChanged(int row, int previous);
    QString felelosNev(int kod) const;

    TDM& m_dm;
    crm::Folyamatok m_rules;
    crm::Folyamatok::Tabla m_tabla;
    int m_fejKod = 0;
    std::vector<crm::FolyamatLepes> m_lepesek;
    crm::FolyamatLepes m_edit;
    bool m_pending = false;
    bool m_loading = false;
};
