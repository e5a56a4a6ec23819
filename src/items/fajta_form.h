#pragma once

// "Fajtatörzs": the item categories in six independent levels, side by
// side, and at the same time the category picker of the item windows. A
// category of a lower level may be chained under one category of a higher
// level: it is offered only while that category is current above it.

#include <array>
#include <functional>
#include <memory>

#include <QtCore/QString>

#include "data/windows/lumaro_form.h"
#include "data/pick_contract.h"

class TDM;

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableView;
class QToolButton;
class TZQuery;
class Tfajta_adatlapForm;
class Tfajta_tulajdonsagok_adatlapForm;

namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db
namespace platform::report {
class Report;
}
namespace platform::ui {
class DatasetModel;
}

class TFajtaForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    static constexpr int Szintek = 6;

    explicit TFajtaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TFajtaForm() override;

    // -- the pick interface ------------------------------------------------------
    bool KivalasztoMod = false;
    std::array<int, Szintek> KeresettFajtaKod{};       // 0: none
    std::array<QString, Szintek> KivalasztottFajtaKod; // all empty: nothing picked
    // Sets the codes to start from and pick mode, shows the window modally
    // and returns the pick.
    pick::PickResult pickFajtak(const pick::PickRequest& request);

    // -- levels (n = 1 … 6) --------------------------------------------------------
    TZQuery& Fajta(int n) const { return *m_szint[size_t(n - 1)].query; }
    QTableView* DBGrid(int n) const { return m_szint[size_t(n - 1)].grid; }
    QLineEdit* FirstField(int n) const { return m_szint[size_t(n - 1)].firstField; }
    QLabel* PanelFej(int n) const { return m_szint[size_t(n - 1)].panelFej; }
    QAction* Ujtetel(int n) const { return m_szint[size_t(n - 1)].ujtetel; }
    QAction* Torles(int n) const { return m_szint[size_t(n - 1)].torles; }
    QAction* Visszavonas(int n) const { return m_szint[size_t(n - 1)].visszavonas; }
    QAction* Rogzites(int n) const { return m_szint[size_t(n - 1)].rogzites; }
    QAction* WebboltAdatlap(int n) const { return m_szint[size_t(n - 1)].webbolt; }
    QAction* Tulajdonsagok(int n) const { return m_szint[size_t(n - 1)].tulajdonsagok; }
    // Chains level n's row under level m's (m < n).
    QAction* Lancolas(int n, int m) const { return m_szint[size_t(n - 1)].lancolas[size_t(m - 1)]; }
    QAction* Lancbontas(int n) const { return m_szint[size_t(n - 1)].lancbontas; }
    // The level's names in every language (the multilingual sheet).
    QToolButton* SpeedButton(int n) const { return m_szint[size_t(n - 1)].speedButton; }
    QMenu* PopupMenu(int n) const { return m_szint[size_t(n - 1)].menu; }
    platform::ui::DatasetModel* model(int n) const { return m_szint[size_t(n - 1)].model; }

    QAction* Kivalaszt = nullptr;
    QAction* Frissit = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Importlsklsfjlbl1 = nullptr;

    Tfajta_adatlapForm& fajta_adatlapForm();
    Tfajta_tulajdonsagok_adatlapForm& fajta_tulajdonsagok_adatlapForm();

    // -- rules (run whether or not the window is on screen) ---------------------
    // Reloads one list keeping its current row; a reload that finds the row
    // again reloads the levels below it in turn.
    void DataFrissit(int n);
    // Reloads every level (F12).
    void FrissitExecute();
    // The levels below n reloaded in their order (5, 6, 4, 3, 2 from level 1).
    void Kaszkad(int n);
    void UjtetelExecute(int n);
    void TorlesExecute(int n);
    void RogzitesExecute(int n);
    void VisszavonasExecute(int n);
    // Puts level n's current row into edit state (Enter outside pick mode).
    void ModositasExecute(int n);
    void LancolasClick(int n, int m);
    void LancbontasExecute(int n);
    bool KivalasztExecute();
    // Whether the window may close: a pending change is given up after the
    // question is answered Yes.
    bool KilepesEngedelyezett();
    // Some level has a pending change.
    bool Folyamatban() const;
    // The category tree report: run number from the sequence, the work table
    // filled, the report previewed modally, the run's rows removed again.
    void NyomtatasExecute();
    // The run number of the last print (0 before the first).
    int UtolsoAlkalom() const { return m_alkalom; }
    platform::report::Report& QuickRep_temp_tetel_fajtak();

    // The placeholder row of a level is current.
    bool UresSor(int n) const;
    // The current row is chained under a higher level's row.
    bool Lancolt(int n) const;
    // The code of a level's current row; 0 when its list is empty.
    int AktualisKod(int n) const;

protected:
    void FormShow() override;
    void FormClose() override;
    // Esc gives up the open changes of every level.
    bool EscapeKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    void done(int result) override;

private:
    struct Szint {
        TZQuery* query = nullptr;
        QTableView* grid = nullptr;
        platform::ui::DatasetModel* model = nullptr;
        QLabel* panelFej = nullptr;
        QLineEdit* firstField = nullptr;
        QPushButton* postButton = nullptr;
        QToolButton* speedButton = nullptr;
        QAction* ujtetel = nullptr;
        QAction* torles = nullptr;
        QAction* visszavonas = nullptr;
        QAction* rogzites = nullptr;
        QAction* webbolt = nullptr;
        QAction* tulajdonsagok = nullptr;
        QAction* export_ = nullptr;
        std::array<QAction*, Szintek> lancolas{};
        QAction* lancbontas = nullptr;
        QMenu* menu = nullptr;
    };
    void buildLevel(int n, QWidget* host);
    void wireLevel(int n);
    void afterScroll(int n);
    void MenuAllapot(int n);
    void FreshActions();
    void requireRight(const char* op) const;
    bool hasRight(const char* op) const;
    int levelOf(const QObject* grid) const;
    void gridKey(int n, QKeyEvent* event, bool& handled);
    void buildReport();

    platform::db::Connection* m_conn;
    std::array<Szint, Szintek> m_szint;
    QScrollArea* m_box = nullptr;
    QWidget* m_gridPanel = nullptr;
    std::unique_ptr<platform::report::Report> m_report;
    std::unique_ptr<Tfajta_adatlapForm> m_adatlap;
    std::unique_ptr<Tfajta_tulajdonsagok_adatlapForm> m_tulajdonsagok;
    QString m_tulajdonosLine;
    int m_alkalom = 0;
};

// The picker over the category window.
class FajtaFormPicker : public pick::Picker {
public:
    explicit FajtaFormPicker(std::function<TFajtaForm*()> form) : m_form(std::move(form)) {}
    pick::PickResult pick(const pick::PickRequest& request) override;

private:
    std::function<TFajtaForm*()> m_form;
};
