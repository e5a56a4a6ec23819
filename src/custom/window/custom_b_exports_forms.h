#pragma once

// The windows of the customer exports: the purchase tickets to the
// clipboard, the zipped dBase price list, and the monthly manufacturer
// statistics mail. Their rules are in custom/exports and custom/analysers.

#include <memory>

#include "analyses/sales/ertekesites_szuro.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace platform::db {
class Connection;
}

namespace custom {

struct JegyTabla;

// "Felvásárlási jegyek exportalás (Sopar Kft.)".
class TEGYEDI_71_felvasarloi_jegy_exporterForm : public LumaroForm {
    Q_OBJECT
public:
    TEGYEDI_71_felvasarloi_jegy_exporterForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEGYEDI_71_felvasarloi_jegy_exporterForm() override;

    void FormShow() override;
    void NyomtatasExecute();
    QList<int> raktarak() const;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QCheckBox* CheckBox_headinsert = nullptr;
    QProgressBar* ProgressBar_odt = nullptr;
    QLabel* Label_sorszam = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

private:
    platform::db::Connection& m_conn;
    QList<analyses::JeloltSor> m_raktarak;
};

// "Tovik Sarlen fájl készítés".
class Ttoviksarlen_fajl_exportForm : public LumaroForm {
    Q_OBJECT
public:
    Ttoviksarlen_fajl_exportForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    void FormShow() override;
    void StartExecute();

    QLineEdit* DirectoryEdit_Mini_Fajl = nullptr;
    QPushButton* KonyvtarValaszto = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QAction* Start = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

private:
    platform::db::Connection& m_conn;
};

// "Havi Sorvane statisztika a Dunel-Volt Kft.től".
class T_68_adatok_kuldese_sorvaneForm : public LumaroForm {
    Q_OBJECT
public:
    T_68_adatok_kuldese_sorvaneForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click();

    QDateEdit* DateEdit1 = nullptr;
    QDateEdit* DateEdit2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

private:
    platform::db::Connection& m_conn;
};

} // namespace custom
