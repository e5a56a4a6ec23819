#pragma once

// "Teljesítés dátum meghatározása során alkalmazott szabály": works out the
// VAT fulfilment date of an invoice made from delivery notes and writes it,
// with the rule applied, into the document's header. The rule itself lives
// on the document session; this window shows it, lets the user change the
// period and the continuous-supply check box, and runs also without being
// shown (load, work out, write).

#include <QtWidgets/QDialog>
#include "documents/entry/window/widget_names.h"

namespace documents::entry {
class DocumentSession;
}

class Traktarmozgas_teljesites_datum_adatlapForm : public QDialog {
    Q_OBJECT
public:
    explicit Traktarmozgas_teljesites_datum_adatlapForm(documents::entry::DocumentSession& session,
                                                        QWidget* parent = nullptr);

    // Loads the period, the flag and the dates from the document.
    void betoltes();
    // Works out the rule (the "Frissítés" button).
    void frissites();
    // Writes the result into the document's header (the "Mentés" action).
    void rogzites();

    // Shows the session's dialog contents in the controls.
    void megjelenites();

    QAction* Mentes = nullptr;
    QAction* Kilepes = nullptr;
    QPushButton* Button_frissites = nullptr;
    QPushButton* Button_mentes = nullptr;
    QPushButton* Button_kilepes = nullptr;
    QDateEdit* DateEdit_idoszak1 = nullptr;
    QDateEdit* DateEdit_idoszak2 = nullptr;
    QCheckBox* CheckBox_folyamatos = nullptr;
    QDateEdit* DateEdit_kelte = nullptr;
    QDateEdit* DateEdit_fizhat = nullptr;
    QDateEdit* DateEdit_teljdatum = nullptr;
    QLabel* Label_szabaly = nullptr;
    QLabel* Label_kelte = nullptr;
    QLabel* Label_fizhat = nullptr;
    QLabel* Label_teljdatum = nullptr;
    QPlainTextEdit* Memo_szabaly = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The period and the check box as the user left them, into the session.
    void atvetel();

    documents::entry::DocumentSession& m_session;
};
