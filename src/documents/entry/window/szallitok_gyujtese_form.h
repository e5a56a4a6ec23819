#pragma once

// "Szállítólevelek gyűjtése": the partner's open delivery notes, project
// hand-overs, advance invoices or work sheets, filtered and chosen for the
// document on screen. The rules are the session's SzallitokGyujtese; this
// window binds them.

#include <QtWidgets/QDialog>

#include "documents/entry/session/delivery_collection.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::entry {

class TSzallitok_gyujteseForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    TSzallitok_gyujteseForm(TDM& dm, SzallitokGyujtese& adatok, QWidget* parent = nullptr);

    SzallitokGyujtese& adatok;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QListWidget* ListBox_partner_nev = nullptr;
    QToolButton* SpeedButton_Partner = nullptr;
    QComboBox* RxLookupEdit_mn = nullptr;
    QLineEdit* Edit_Megjegyzes = nullptr;
    QLineEdit* Edit_deviza = nullptr;
    QLineEdit* Edit_projekt_nev = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QToolButton* SpeedButton_szallito = nullptr;
    QToolButton* SpeedButton_pszallito = nullptr;
    QToolButton* SpeedButton_eszamla = nullptr;
    QToolButton* SpeedButton_munkalapok = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QPushButton* KivalasztButton = nullptr;
    QPushButton* MindenButton = nullptr;
    QPushButton* FrissitButton = nullptr;
    QPushButton* FobizonylatButton = nullptr;
    QPushButton* RaktarbizonylatButton = nullptr;
    QPushButton* KilepesButton = nullptr;

    void KivalasztExecute();
    void Kivalasztas_minden_tetelExecute();
    void FrissitExecute();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showFilters();
    void readFilters();
    void showList();
    void setLista(SzallitokGyujtese::Lista lista);
    void partnerValasztas();
    void nezet(bool fobizonylat);
    bool m_filling = false;
    platform::ui::DatasetModel* m_model = nullptr;
};

} // namespace documents::entry
