#pragma once

// The process windows: building blocks, process templates with their steps,
// processes, and the steps of one process.

#include <functional>

#include "crm/processes/folyamat_profiles.h"
#include "data/windows/lumaro_form.h"
#include "masters/master_window.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QToolButton;
class FolyamatLepesLista;

namespace crm {
class Folyamatok;
}

// The block picker the step lists use (the shell points it at the block
// master in pick mode).
using BlokkValaszto = std::function<pick::PickResult(const pick::PickRequest&)>;

// The parts the process masters share: the name and the person responsible
// (picked from the users) as the first rows of the edit panel.
class FolyamatNevFelelosWindow : public masters::MasterWindow {
    Q_OBJECT
public:
    using masters::MasterWindow::MasterWindow;

    void FelelosValasztas();

    QLineEdit* FirstField = nullptr;
    QLineEdit* FelelosEdit = nullptr;
    QToolButton* FelelosButton = nullptr;

protected:
    // Adds the "Név:" and "Felelős:" rows.
    void addNevFelelosRows();
};

// "Folyamat blokk törzs".
class Tfolyamat_def_blokkForm : public FolyamatNevFelelosWindow {
    Q_OBJECT
public:
    explicit Tfolyamat_def_blokkForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // Opens in pick mode on block `kod`: the filter panel open, the edit
    // panel closed.
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    QComboBox* HosszCombo = nullptr;
};

// "Folyamat definiciós törzs": the templates and, in the edit panel, the
// steps of the current one.
class Tfolyamat_defForm : public FolyamatNevFelelosWindow {
    Q_OBJECT
public:
    Tfolyamat_defForm(TDM& dm, QString userId, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    void setBlokkValaszto(BlokkValaszto valaszto);

    FolyamatLepesLista* Lepesek = nullptr;

protected:
    void FormShow() override;
};

// "Folyamatok tára".
class TfolyamatForm : public FolyamatNevFelelosWindow {
    Q_OBJECT
public:
    TfolyamatForm(TDM& dm, QString userId, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // The template picker of a new process (the shell points it at the
    // template window in pick mode); extras "nev" and "felelos_kod".
    BlokkValaszto sablonValaszto;
    // "Blokkok karbantartása": the step window on a process.
    std::function<void(int folyamatKod)> blokkokAblak;

    void SzuroFelelosValasztas();
    void SzuroFelelosTorles();
    void BlokkokKarbantartasa();
    void SzuresTorlese();
    crm::FolyamatListaSzuro szuro() const;

    QDateEdit* DatumEdit = nullptr;
    QLineEdit* IdoEdit = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QLineEdit* SzuroFelelosEdit = nullptr;
    QToolButton* SzuroFelelosButton = nullptr;
    QCheckBox* FolyamatbanCheck = nullptr;
    QDateTimeEdit* FolyamatbanEdit = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_user;
    int m_szuroFelelos = 0;
    bool m_superuser = false;
    bool m_elsoNyitas = true;
};

// "Folyamat blokkok": the steps of one process.
class Tfolyamat_blokkokForm : public LumaroForm {
    Q_OBJECT
public:
    Tfolyamat_blokkokForm(TDM& dm, platform::db::Connection& db, QString userId, QWidget* parent = nullptr);

    int FolyamatKod = 0; // set by the caller before showing
    void setBlokkValaszto(BlokkValaszto valaszto);

    QLineEdit* FolyamatEdit = nullptr;
    FolyamatLepesLista* Lepesek = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    platform::db::Connection& m_db;
};
