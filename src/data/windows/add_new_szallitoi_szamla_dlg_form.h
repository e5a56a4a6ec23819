#pragma once

#include <QtWidgets/QDialog>

#include "data/raktar_mozgas_fej_info.h"

class QLineEdit;
class QPushButton;

// "Szállítói számla automatikus rögzítése": shows the supplier invoice that
// a goods receipt is about to record; the user may correct the four totals
// and the ledger account, then records it or discards it.
class TAddNew_szallitoi_szamla_dlgForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddNew_szallitoi_szamla_dlgForm(QWidget* parent = nullptr);

    void setValues(const TAddNew_szallitoi_szamla_dlgValues& values);
    // The values as the user left them; a total that cannot be read keeps
    // its shown value.
    TAddNew_szallitoi_szamla_dlgValues values() const;

    // Shows the dialog modally; true when recorded.
    static bool Ask(TAddNew_szallitoi_szamla_dlgValues& values, QWidget* parent = nullptr);

    QLineEdit* nettoEdit() const { return m_netto; }
    QPushButton* rogzitesButton() const { return m_record; }
    QPushButton* eldobasButton() const { return m_discard; }

private:
    TAddNew_szallitoi_szamla_dlgValues m_values;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_currency = nullptr;
    QLineEdit* m_netto = nullptr;
    QLineEdit* m_brutto = nullptr;
    QLineEdit* m_nettoHuf = nullptr;
    QLineEdit* m_bruttoHuf = nullptr;
    QLineEdit* m_account = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_discard = nullptr;
};
