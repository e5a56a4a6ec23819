#pragma once

// "Termékdíj sorok karbantartása": the product-fee rows of one document line
// (category, fee code, quantity, rate, amount) and who takes the fee
// obligation over. The caller fills the inputs and the two tables, shows the
// window modally and, on OK, copies the rows back. Creating the window reads
// nothing from the database.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"
#include "documents/entry/window/widget_names.h"

class TDM;

class Traktarmozgas_termekdijForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    explicit Traktarmozgas_termekdijForm(TDM& dm, QWidget* parent = nullptr);

    // Inputs set before showing.
    int TetelKod = 0;
    int RmKod = 0;
    platform::Decimal Mennyiseg;
    QString BizonylatSor;

    // The rows of the line and its one take-over row.
    platform::db::MemTable TermekdijMemoryTable;
    platform::db::MemTable TermekdijAtvallalasMemoryTable;

    // The take-over codes and the texts the window shows for them.
    static const QStringList& atvallalasKodok();
    static const QStringList& atvallalasSzovegek();

    QAction* Ujsor = nullptr;
    QAction* TetelTorles = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    QLineEdit* Edit_bizonylat_sor = nullptr;
    QTableView* DBCtrlGrid = nullptr;
    QComboBox* DBComboBox_kategoria = nullptr;
    QComboBox* DBComboBox_egyseg = nullptr;
    QLineEdit* DBEdit_termekdij_kod = nullptr;
    QLineEdit* DBEdit_dijtetel = nullptr;
    QLineEdit* DBEdit_mennyiseg = nullptr;
    QLineEdit* DBEdit_osszeg = nullptr;
    QComboBox* DBComboBox_atvallalas = nullptr;
    QLineEdit* DBEdit_atvallalt_osszeg = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void UjsorExecute();
    void TetelTorlesExecute();
    void RogzitesExecute();
};
