#pragma once

// "Összekészítés listák keresése": the current user's preparation lists of
// the document's kind, with the lines of the current one; the chosen list
// is loaded by the document window. The rules are the session's
// KesziteslistakGyujtese; this window binds them.

#include <QtWidgets/QDialog>

#include "documents/entry/session/preparation_lists.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::entry {

class TKesziteslistak_gyujteseForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    TKesziteslistak_gyujteseForm(TDM& dm, KesziteslistakGyujtese& adatok, const QString& fajtaNev, QWidget* parent = nullptr);

    KesziteslistakGyujtese& adatok;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLabel* Label_fajta = nullptr;
    QLabel* Label_felhasznalo = nullptr;
    QCheckBox* CheckBox_meg_nem = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QTableView* DBGridTetel = nullptr;
    QPushButton* KivalasztButton = nullptr;
    QPushButton* FrissitButton = nullptr;
    QPushButton* TorlesButton = nullptr;
    QPushButton* KilepesButton = nullptr;

    void KivalasztExecute();
    void FrissitExecute();
    void TorlesExecute();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace documents::entry
