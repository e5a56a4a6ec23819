#pragma once

// "Projektek listája": the printed project list with its filters, its order
// and the per-partner options; the rows and figures come from the rules'
// one turnover statement over the listed projects.

#include "crm/projects/project_list_report.h"
#include "crm/projects/project_master.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TDM;

namespace platform::db {
class Connection;
}

class Tprojektek_listaForm : public LumaroForm {
    Q_OBJECT
public:
    // `conn`: the connection the list is read on.
    Tprojektek_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    // Every filter cleared (code 0, texts empty).
    void ClearFilters();
    // Takes the filters and their shown names (the project master's print).
    void setFilters(const crm::ProjectListOptions& options);
    // The options as the controls hold them.
    crm::ProjectListOptions options() const;
    // "Lista előnézet": the list to the list-report dialog (report 49).
    void ListaElonezetExecute();

    QLineEdit* Edit_helyszin = nullptr;
    QLineEdit* Edit_leiras = nullptr;
    QLineEdit* Edit_megjegyzes = nullptr;
    QLineEdit* Edit_kod = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QToolButton* PartnerButton = nullptr;
    QLineEdit* Edit_besorolas = nullptr;
    QToolButton* BesorolasButton = nullptr;
    QLineEdit* Edit_statusz = nullptr;
    QToolButton* StatuszButton = nullptr;
    QLineEdit* Edit_utemezes = nullptr;
    QToolButton* UtemezesButton = nullptr;
    QLineEdit* Edit_ellenorzi = nullptr;
    QToolButton* EllenorziButton = nullptr;
    QRadioButton* RadioKod = nullptr;
    QRadioButton* RadioPartnerNev = nullptr;
    QCheckBox* CheckBox_lapdobas = nullptr;
    QCheckBox* CheckBox_reszosszeg = nullptr;

    QAction* ListaElonezet = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CodeFilter {
        int Tprojektek_listaForm::*code;
        crm::ProjectLookup kind;
        QLineEdit* edit;
        QToolButton* button;
    };
    void pick(const CodeFilter& f);
    void clear(const CodeFilter& f);
    void orderChanged();

    TDM& m_dm;
    platform::db::Connection& m_conn;
    int m_partner = 0, m_besorolas = 0, m_statusz = 0, m_utemezes = 0, m_ellenorzi = 0;
    std::vector<CodeFilter> m_filters;
};
