#pragma once

// "Projektek": the project master. The master-table editor over the projects
// with its own filter panel (partner, classification, status, schedule and
// checker codes, the site, description and remark texts, a code), the names
// of the look-ups and the fifteen balance columns of a page, read at once.
// It is also the project picker of the whole program.

#include <functional>
#include <map>

#include <QtCore/QHash>

#include "crm/projects/project_list_report.h"
#include "crm/projects/project_master.h"
#include "data/pick_contract.h"
#include "data/projekt_info.h"
#include "masters/master_window.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TZQuery;

class TProjektekForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TProjektekForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TProjektekForm() override;

    static master::MasterProfile Profile();

    // Pick mode: the preset "partner_kod" fixes the partner filter for this
    // showing; the pick returns the project's code.
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    // The filters to their saved defaults, the texts and the code emptied.
    void ClearFilters();
    // The filters as they stand.
    crm::ProjectFilters filters() const;
    // The list window's options from this window's filters and their names.
    crm::ProjectListOptions listOptions() const;

    void ProjektAblakExecute();
    void IdoTablazatNezetExecute();
    void KapcsoltFajlokExecute();
    void NyomtatasExecute();

    // Windows of other parts, wired by the shell (unwired: the shared notice).
    std::function<void(int projektKod)> openProject;
    std::function<void()> openSummary;
    std::function<void(int partnerKod, int projektKod)> openLinkedFiles;
    std::function<void(const crm::ProjectListOptions&)> openList;

    // Window state.
    int PartnerSzuro = 0, BesorolasSzuro = 0, StatuszSzuro = 0, UtemezesSzuro = 0, EllenorziSzuro = 0;
    int ElofeltoltottPartner = 0; // the preset partner of pick mode
    bool Projekt_egyenleg_oszlopok = false; // the balance columns are read
    int BalanceReads = 0;                    // turnover statements run (one a page)

    // Filter panel.
    QLineEdit* Edit_partner_szuro = nullptr;
    QToolButton* PartnerSzuroButton = nullptr;
    QLineEdit* Edit_kod = nullptr;
    QLineEdit* Edit_helyszin = nullptr;
    QLineEdit* Edit_leiras = nullptr;
    QLineEdit* Edit_megjegyzes = nullptr;
    QLineEdit* Edit_besorolas_szuro = nullptr;
    QToolButton* BesorolasSzuroButton = nullptr;
    QLineEdit* Edit_statusz_szuro = nullptr;
    QToolButton* StatuszSzuroButton = nullptr;
    QLineEdit* Edit_utemezes_szuro = nullptr;
    QToolButton* UtemezesSzuroButton = nullptr;
    QLineEdit* Edit_ellenorzi_szuro = nullptr;
    QToolButton* EllenorziSzuroButton = nullptr;

    // Edit panel.
    QLineEdit* KodEdit = nullptr;
    QCheckBox* HasznalatbanCheck = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheet_adatok = nullptr;
    QWidget* TabSheet_megjegyzes = nullptr;
    QLineEdit* PartnerEdit = nullptr;
    QToolButton* PartnerButton = nullptr;
    QLineEdit* RogzitesEdit = nullptr;
    QLineEdit* HelyszinEdit = nullptr;
    QDateEdit* Datum1Edit = nullptr;
    QDateEdit* Datum2Edit = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QLineEdit* BesorolasEdit = nullptr;
    QToolButton* BesorolasButton = nullptr;
    QLineEdit* StatuszEdit = nullptr;
    QToolButton* StatuszButton = nullptr;
    QLineEdit* UtemezesEdit = nullptr;
    QToolButton* UtemezesButton = nullptr;
    QLineEdit* BejelentoEdit = nullptr;
    QLineEdit* KiadtaEdit = nullptr;
    QToolButton* KiadtaButton = nullptr;
    QLineEdit* EllenorziEdit = nullptr;
    QToolButton* EllenorziButton = nullptr;
    QLineEdit* VegziEdit = nullptr;
    QToolButton* VegziButton = nullptr;
    QCheckBox* ForditottAdozasCheck = nullptr;
    QComboBox* ForditottAdozasAfakulcs = nullptr;
    QPlainTextEdit* MegjegyzesMemo = nullptr;

    QAction* ProjektAblak = nullptr;
    QAction* IdoTablazatNezet = nullptr;
    QAction* KapcsoltFajlok = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    bool filterActive() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A look-up of the edit panel or a code filter: its picker.
    using Lookup = crm::ProjectLookup;
    struct LookupField {
        QString field;      // the projektek column
        QString name;       // the computed name column
        Lookup kind;
        QLineEdit* edit;
        QToolButton* button;
    };
    struct CodeFilter {
        int TProjektekForm::*code;
        Lookup kind;
        QLineEdit* edit;
        QToolButton* button;
    };
    void buildFilterPanel();
    void buildEditPanel();
    void buildActions();
    // Runs the picker of `kind` from `current`: the chosen code, or -1.
    int pickCode(Lookup kind, int current);
    QString nameOf(Lookup kind, int code);
    void pickLookup(const LookupField& l);
    void clearLookup(const LookupField& l);
    void setLookup(const LookupField& l, int code);
    void pickFilter(const CodeFilter& f);
    void clearFilter(const CodeFilter& f);
    void showFilterNames();
    void filterChanged();
    void focusFilter(QWidget* edit, bool pick);
    void refreshforditott_adozas();
    void forditottAdozasChanged();
    void editMemo();
    void calcRow(platform::db::Dataset& ds);
    void beforeOpen(master::MasterEditor& e, platform::db::Query& q);
    bool balanceColumnsShown() const;
    bool statusRight();

    std::vector<LookupField> m_lookups;
    std::vector<CodeFilter> m_filters;
    std::map<int, TProjektForgalomInfo> m_balances;
    QHash<QString, QHash<int, QString>> m_names;
    std::unique_ptr<TZQuery> m_afaKulcsok;
    bool m_firstOpen = false;
    bool m_editing = false;
    int m_statusRight = -1;
};
