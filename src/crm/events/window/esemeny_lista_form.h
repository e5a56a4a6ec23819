#pragma once

// "Esemény listázó": the printed list of the partners' event log entries by
// date range, kind, partners, agent and text; the statement is the rules'.

#include "crm/events/event_list.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QToolButton;
class TDM;

namespace platform::db {
class Connection;
}

class Tesemeny_listaForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Tesemeny_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // The filters as the controls hold them.
    crm::EsemenyListaSzuro szuro() const;
    // "Lista előnézet": the list to the list-report dialog (report 107).
    void Nyomtatas_();

    QDateEdit* Datum1 = nullptr;
    QDateEdit* Datum2 = nullptr;
    QLineEdit* Edit_esemeny = nullptr;
    QToolButton* EsemenyButton = nullptr;
    QLineEdit* Edit_szoveg = nullptr;
    QListWidget* PartnerLista = nullptr;
    QToolButton* PartnerButton = nullptr;
    QLineEdit* Edit_uzletkoto = nullptr;
    QToolButton* UzletkotoButton = nullptr;
    QCheckBox* LeirasCheck = nullptr;

    QAction* Nyomtatas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickKind();
    void pickPartners();
    void pickAgent();

    TDM& m_dm;
    platform::db::Connection& m_conn;
    int m_esemeny = 0;
    int m_uzletkoto = -1;
    QList<int> m_partnerek;
};
