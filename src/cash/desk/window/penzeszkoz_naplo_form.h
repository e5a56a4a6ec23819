#pragma once

#include <QtCore/QList>

#include "cash/desk/penzeszkoz_naplo.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace cash {

// The choice of one cash means shared by the journal and the summary: the
// default forint bank account unless chosen, the site-bound user's cash
// desk locked in.
class PenzeszkozValaszto {
public:
    int kod = 0;
    bool zarolt = false;
    int effective(TDM& dm) const;
    QString nev(TDM& dm) const;
    void onShow(TDM& dm);
    // onShow, then the button locked with the choice and the name in the box.
    void show(TDM& dm, QToolButton* button, QLineEdit* edit);
    // The picker button puts the chosen cash means into the name box.
    void wirePicker(QObject* owner, QToolButton* button, QLineEdit* edit, TDM& dm);
    // A key pressed in the name box unless the choice is locked: F2 opens the
    // picker, Delete goes back to the default. True when the key was used.
    bool key(int key, QToolButton* button, QLineEdit* edit, TDM& dm);
};

// "Pénzeszköz napló": the journal of a cash desk or bank account with its
// opening and running balance and the denomination breakdown.
class TPenzeszkoz_naploForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TPenzeszkoz_naploForm(TDM& dm, QWidget* parent = nullptr);

    QDateEdit* Datum1 = nullptr;
    QDateEdit* Datum2 = nullptr;
    QLineEdit* PenzeszkozEdit = nullptr;
    QToolButton* PenzeszkozButton = nullptr;
    QRadioButton* TetelSzint = nullptr;
    QRadioButton* BizonylatSzint = nullptr;
    QCheckBox* PillanatnyiEgyenleg = nullptr;
    QAction* ListaElonezet = nullptr;
    QAction* Kilepes = nullptr;

    PenzeszkozValaszto penzeszkoz;
    Naplo naplo;

    void ListaElonezetExecute();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM& m_dm;
};

// "Pénzeszköz változás összesítő": the changes summed by ledger account,
// optionally by partner.
class TCashFlow_fokonyviszamosForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TCashFlow_fokonyviszamosForm(TDM& dm, QWidget* parent = nullptr);

    QDateEdit* Datum1 = nullptr;
    QDateEdit* Datum2 = nullptr;
    QLineEdit* PenzeszkozEdit = nullptr;
    QToolButton* PenzeszkozButton = nullptr;
    QLineEdit* FokonyviszamEdit = nullptr;
    QListWidget* PartnerLista = nullptr;
    QToolButton* PartnerButton = nullptr;
    QRadioButton* FokonyviszamonkentRadio = nullptr;
    QRadioButton* PartnerenkentRadio = nullptr;
    QAction* ListaElonezet = nullptr;
    QAction* Kilepes = nullptr;

    PenzeszkozValaszto penzeszkoz;
    QString fokonyviszam;
    QList<int> partnerKodok;
    QStringList partnerNevek;
    std::vector<OsszesitoSor> sorok;

    void ListaElonezetExecute();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPartners();
    TDM& m_dm;
};

// "Címletező": forint banknotes and coins counted or worked out from an amount.
class TcimletezoForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TcimletezoForm(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* OsszegEdit = nullptr;
    QSpinBox* Darab[12] = {};
    QLabel* Ertek[12] = {};
    QLabel* Osszesen = nullptr;

    void CimletezoExecute();
    void Szamol();

protected:
    void FormShow() override;
};

} // namespace cash
