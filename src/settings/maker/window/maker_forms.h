#pragma once

// The maker's windows. Each takes the data module from its wire file; the
// work is done by the rules of settings/maker.

#include <vector>

#include "data/windows/lumaro_form.h"
#include "settings/maker/version_info.h"

namespace platform::db {
class Connection;
}

class QAction;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStandardItemModel;
class QTableView;

// "Verzió információ": the released versions, newest first, the selected
// one's description, its print, and the program update.
class TVerzioForm : public LumaroForm {
    Q_OBJECT
public:
    // `conn`: the firm's connection; `info`: the maker's information
    // database's, which the window connects and closes.
    TVerzioForm(TDM& dm, platform::db::Connection& conn, platform::db::Connection& info, QWidget* parent = nullptr);
    void PrintExecute();
    void FrissitesExecute();

    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* Verziok = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QAction* Print = nullptr;
    QAction* Frissites = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    const std::vector<settings::VersionRow>& rows() const { return m_rows; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void showDescription();
    void fillVersions();
    const settings::VersionRow* selected() const;
    TDM& m_dm;
    platform::db::Connection& m_conn;
    platform::db::Connection& m_info;
    std::vector<settings::VersionRow> m_rows;
};

// "Hibaüzenet küldése a gyártóhoz.": sends `HibaSzoveg` to the maker's
// mailbox shortly after it is shown.
class TErrorMessageSendForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TErrorMessageSendForm(TDM& dm, QWidget* parent = nullptr);
    void Send();

    QString HibaSzoveg;
    // The machine file the maker's account is read from; empty: this machine's.
    QString IniPath;
    QLabel* LabelStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
};

// "Tanúsítvány lekérése és nyomtatása": one button per year prints that
// year's declaration on the default printer.
class Ttanusitvany_letoltesForm : public LumaroForm {
    Q_OBJECT
public:
    // `conn`: the connection the owner firm and the date are read on.
    Ttanusitvany_letoltesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    void PrintYear(int year);

    QButtonGroup* ButtonGroup_tanusitvany_ev = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

private:
    TDM& m_dm;
    platform::db::Connection& m_conn;
};
