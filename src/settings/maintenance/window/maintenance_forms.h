#pragma once

// The maintenance windows. Each takes the data module from its wire file;
// the work is done by the rules of settings/maintenance.

#include <memory>

#include "data/windows/lumaro_form.h"

class QAction;
class QDateEdit;
class QLabel;
class QComboBox;
class QCheckBox;
namespace platform::db {
class Query;
}
namespace platform::ui {
class DatasetModel;
}
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace platform::db {
class Connection;
class Result;
}

namespace settings {
class SqlService;
class AverageCostCheck;
}

// "Adatok mentése".
class Tbackup_Form : public LumaroForm {
    Q_OBJECT
public:
    explicit Tbackup_Form(TDM& dm, QWidget* parent = nullptr);
    void Mentes_();
    // The archiving item: a compressed backup into the temporary folder under
    // the owner's tax number, without the window.
    static void Archivalas(TDM& dm);

    QLineEdit* FilenameEdit = nullptr;
    QRadioButton* FormatSql = nullptr;
    QRadioButton* FormatSajat = nullptr;
    QRadioButton* FormatTar = nullptr;
    QAction* Mentes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;

private:
    TDM& m_dm;
};

// "Adatok visszatöltése".
class Trestore_Form : public LumaroForm {
    Q_OBJECT
public:
    explicit Trestore_Form(TDM& dm, QWidget* parent = nullptr);
    void Betoltes_();

    QLineEdit* FilenameEdit = nullptr;
    QLabel* JogLabel = nullptr;
    QLineEdit* AdatbazisEdit = nullptr;
    QAction* Betoltes = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool EscapeKey() override;

private:
    void Kilepes_();
    TDM& m_dm;
    bool m_running = false;
    bool m_cancel = false;
};

// "Szervíz ablak": the administrator's SQL console.
class TSQLForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TSQLForm(TDM& dm, QWidget* parent = nullptr);
    ~TSQLForm() override;

    void sc_open_();
    void Open_table_();
    void Sequences_refresh_();
    void szamlaszam_hiba_kereses_();
    void Import_();
    void Export_();

    QTabWidget* Tabs = nullptr;
    QPlainTextEdit* HelyiVagolap = nullptr;
    QPlainTextEdit* WindowsVagolap = nullptr;
    QComboBox* TablaCombo = nullptr;
    QCheckBox* IrasvedettTabla = nullptr;
    QAction* Open_table = nullptr;
    // The table opened by "Tábla megnyitása" (null: a statement's rows).
    std::unique_ptr<platform::db::Query> Tabla;
    platform::ui::DatasetModel* TablaModel = nullptr;
    QPlainTextEdit* Memo[7] = {};
    QRadioButton* IrasvedettMod = nullptr;
    QRadioButton* ModosithatoMod = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* Eredmeny = nullptr;
    QAction* sc_open = nullptr;
    QAction* sc_load = nullptr;
    QAction* Sequences_refresh = nullptr;
    QAction* szamlaszam_hiba_kereses = nullptr;
    QAction* Import = nullptr;
    QAction* Export = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    settings::SqlService& service();
    void showResult(const platform::db::Result& r);
    void closeTable();
    void reopenTable();
    void updateActions();
    TDM& m_dm;
    std::unique_ptr<settings::SqlService> m_service;
    QString m_statement;  // the statement whose rows the grid shows
    QString m_tableName;  // the table opened, when one is
};

// The closing and opening documents tool.
class TZarasNyitasForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TZarasNyitasForm(TDM& dm, QWidget* parent = nullptr);
    void BitBtn1_();
    void BitBtn2_();

    QDateEdit* DateEdit1 = nullptr;
    QAction* BitBtn1 = nullptr;
    QAction* BitBtn2 = nullptr;
    QLabel* Label_cnt = nullptr;
    QAction* Kilepes = nullptr;

private:
    TDM& m_dm;
};

// "Átalagár kezelő ellenőrzése".
class TSQL_atlagar_ellenorzoForm : public LumaroForm {
    Q_OBJECT
public:
    TSQL_atlagar_ellenorzoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TSQL_atlagar_ellenorzoForm() override;
    void Valasztas_();
    // Shows the document of the grid's line `row` (a double click).
    void showDocument(int row);
    void Frissites_();

    QLineEdit* TetelEdit = nullptr;
    QTableView* Grid = nullptr;
    QStandardItemModel* Sorok = nullptr;
    QAction* Valasztas = nullptr;
    QAction* Frissites = nullptr;
    QAction* Kilepes = nullptr;

private:
    void showLines();
    TDM& m_dm;
    std::unique_ptr<settings::AverageCostCheck> m_check;
    platform::db::Connection& m_conn; // the connection its creator gave it
};
