#pragma once

#include <QtWidgets/QDialog>

#include "data/raktar_mozgas_fej_info.h"

class TDM;

class QLineEdit;
class QPushButton;
class QToolButton;

// "Szállítói számla automatikus rögzítése": shows the supplier invoice that
// a goods receipt is about to record; the user may correct the four totals
// and the ledger account, then records it or discards it. For a forint
// invoice the forint totals follow the totals and cannot be typed.
class TAddNew_szallitoi_szamla_dlgForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    explicit TAddNew_szallitoi_szamla_dlgForm(TDM& dm, QWidget* parent = nullptr);

    void setValues(const TAddNew_szallitoi_szamla_dlgValues& values);
    // The values as the user left them; a total that cannot be read keeps
    // its shown value.
    TAddNew_szallitoi_szamla_dlgValues values() const;

    // Shows the dialog modally; true when recorded.
    static bool Ask(TDM& dm, TAddNew_szallitoi_szamla_dlgValues& values, QWidget* parent = nullptr);

    // "Szállítói számla eldobása": asks, and cancels on Yes only.
    void Megszakitas();
    // The ledger-account picker (button and F2), preset with the text.
    void FokonyviszamValasztas();

    QLineEdit* nettoEdit() const { return Edit_netto_vegosszeg; }
    QPushButton* rogzitesButton() const { return m_record; }
    QPushButton* eldobasButton() const { return m_discard; }

    QLineEdit* Edit_bizonylatszam = nullptr;
    QLineEdit* Edit_netto_vegosszeg = nullptr;
    QLineEdit* Edit_deviza = nullptr;
    QLineEdit* Edit_netto_vegosszeg_huf = nullptr;
    QLineEdit* Edit_brutto_vegosszeg = nullptr;
    QLineEdit* Edit_deviza2 = nullptr;
    QLineEdit* Edit_brutto_vegosszeg_huf = nullptr;
    QLineEdit* Edit_Fokonyviszam = nullptr;
    QToolButton* SpeedButton_Fokonyviszam = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool forint() const;
    TAddNew_szallitoi_szamla_dlgValues m_values;
    QPushButton* m_record = nullptr;
    QPushButton* m_discard = nullptr;
    bool m_eldobas = false;
};
