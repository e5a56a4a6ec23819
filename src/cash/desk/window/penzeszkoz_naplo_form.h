#pragma once

#include <QtCore/QList>

#include "cash/desk/penzeszkoz_naplo.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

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

// The journal and the summary alike: "Pénzmozgás dátuma:" and "Pénzeszköz:"
// on top of their filters, "Lista előnézet" and "Kilépés" below them; F2
// and Delete in the cash means box pick and reset it.
class PenzeszkozListaForm : public LumaroForm {
    Q_OBJECT
public:
    QDateEdit* Datum1 = nullptr;
    QDateEdit* Datum2 = nullptr;
    QLineEdit* PenzeszkozEdit = nullptr;
    QToolButton* PenzeszkozButton = nullptr;
    QAction* ListaElonezet = nullptr;
    QAction* Kilepes = nullptr;

    PenzeszkozValaszto penzeszkoz;

    virtual void ListaElonezetExecute() = 0;

protected:
    PenzeszkozListaForm(TDM& dm, QWidget* parent, const QString& name, const QString& title);
    // The filter rows, the date range and the cash means first.
    QFormLayout* filters() const { return m_filters; }
    // Lays the filters and the buttons out; the actions and the cash means
    // picker wired. The window's own rows are in filters() by then.
    void addButtons();
    // Shows the cash means (locked to the site's cash desk where bound).
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDM& m_dm;

private:
    QVBoxLayout* m_root;
    QFormLayout* m_filters;
};

// "Pénzeszköz napló": the journal of a cash desk or bank account with its
// opening and running balance and the denomination breakdown.
class TPenzeszkoz_naploForm : public PenzeszkozListaForm {
    Q_OBJECT
public:
    explicit TPenzeszkoz_naploForm(TDM& dm, QWidget* parent = nullptr);

    QRadioButton* TetelSzint = nullptr;
    QRadioButton* BizonylatSzint = nullptr;
    QCheckBox* PillanatnyiEgyenleg = nullptr;

    Naplo naplo;

    void ListaElonezetExecute() override;

protected:
    void FormShow() override;
};

// "Pénzeszköz változás összesítő": the changes summed by ledger account,
// optionally by partner.
class TCashFlow_fokonyviszamosForm : public PenzeszkozListaForm {
    Q_OBJECT
public:
    explicit TCashFlow_fokonyviszamosForm(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* FokonyviszamEdit = nullptr;
    QListWidget* PartnerLista = nullptr;
    QToolButton* PartnerButton = nullptr;
    QRadioButton* FokonyviszamonkentRadio = nullptr;
    QRadioButton* PartnerenkentRadio = nullptr;

    QString fokonyviszam;
    QList<int> partnerKodok;
    QStringList partnerNevek;
    std::vector<OsszesitoSor> sorok;

    void ListaElonezetExecute() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPartners();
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
