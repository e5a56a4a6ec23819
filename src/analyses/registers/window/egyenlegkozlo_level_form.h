#pragma once

// "Egyenlegközlő levelek létrehozása": every customer who owes money gets a
// balance letter, as a PDF attached to an e-mail through the mail queue, or
// printed when it has no address. The customer invoice register finds the
// debtors and writes the letters; this window drives it unshown.

#include <memory>

#include <functional>

#include <QtCore/QStringList>

#include "analyses/registers/vevoi_szla_nyilv.h"
#include "data/windows/dm_form.h"
#include "platform/db/mem_table.h"

class TDM;

class QAction;
class QCheckBox;
class QDateEdit;
class QProgressBar;
class QRadioButton;
class QTableView;
namespace platform::ui {
class DatasetModel;
}

namespace platform::db {
class Connection;
}

namespace analyses {

class TVevoi_szla_nyilv_listazasaForm;

class Tegyenlegkozlo_level_Form : public DmForm {
    Q_OBJECT
public:
    // `nyilvantartas`: the register window to drive; nullptr: one of its own.
    explicit Tegyenlegkozlo_level_Form(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr,
                                       TVevoi_szla_nyilv_listazasaForm* nyilvantartas = nullptr);
    ~Tegyenlegkozlo_level_Form() override;

    TVevoi_szla_nyilv_listazasaForm& nyilvantartas() { return *m_reg; }
    platform::db::MemTable& MemoryTable() { return m_partnerek; }

    void FormShow() override;
    void ErintettekMegjelenitese_();
    void Inditas_();
    void Elonezet_();
    void stop_() { m_stopKeres = true; }

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QDateEdit* DateTimePicker3 = nullptr;
    QDateEdit* DateTimePicker4 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QRadioButton* SpeedButton_csakkijelolt = nullptr;
    QRadioButton* SpeedButton_mindkuldese = nullptr;
    QRadioButton* SpeedButton_nyomtat = nullptr;
    QRadioButton* SpeedButton_atlep = nullptr;
    QCheckBox* CheckBox_megjegyzes = nullptr;
    QCheckBox* CheckBox_alap_email_is = nullptr;
    QProgressBar* ProgressBar_folyamat = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QAction* ErintettekMegjelenitese = nullptr;
    QAction* Inditas = nullptr;
    QAction* stop = nullptr;
    QAction* Elonezet = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // Called after each partner while the loop lets pending events run
    // (tests press "Leállítás" here).
    std::function<void(int row)> partnerUtan;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void valtozas();
    void levelBeallitas(bool megjegyzes);
    QString tulajdonosNev() const;

    platform::db::Connection* m_conn;
    std::unique_ptr<TVevoi_szla_nyilv_listazasaForm> m_sajat;
    TVevoi_szla_nyilv_listazasaForm* m_reg;
    platform::db::MemTable m_partnerek;
    platform::ui::DatasetModel* m_model = nullptr;
    VevoiSzamlaSzuro m_listaSzuro;
    bool m_stopKeres = false;
};

} // namespace analyses
