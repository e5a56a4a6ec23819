#pragma once

// "Szállítói számlanyilvántartás": the filter panel of the supplier invoice
// register; the statement, the calculated fields and the layouts are
// SzallitoiSzamlaNyilvantartas's.

#include <memory>

#include "analyses/registers/szallitoi_szla_nyilv.h"
#include "data/windows/lumaro_form.h"

class TDM;

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class Connection;
}

namespace analyses {

class Tszallitoi_szla_nyilv_listazasaForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit Tszallitoi_szla_nyilv_listazasaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Tszallitoi_szla_nyilv_listazasaForm() override;

    SzallitoiSzamlaNyilvantartas& nyilvantartas() { return *m_lista; }
    SzallitoiSzamlaSzuro szuro() const;

    void FormShow() override;
    void NyomtatasExecute();
    void ListaFajtaValasztas(int kind);
    void SorrendValasztas(int order);

    int PartnerKod = 0;
    int FizetesmodKod = 0;
    int ProjektKod = 0;

    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QDateTimeEdit* DateTimePicker3 = nullptr;
    QDateTimeEdit* DateTimePicker4 = nullptr;
    QDateTimeEdit* DateTimePicker5 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QCheckBox* CheckBox_lejart = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QLineEdit* Edit_Fizetesmod_kod = nullptr;
    QLineEdit* Edit_deviza_nev = nullptr;
    QLineEdit* Edit_fokonyviszam = nullptr;
    QLineEdit* Edit_projekt_kod = nullptr;
    QPushButton* SpeedButton_projekt = nullptr;
    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_penzugyitr = nullptr;
    QCheckBox* CheckBox_partn_reszossz = nullptr;
    QCheckBox* CheckBox_megjegyzes = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString lookup(const QString& sql, const QVariant& value) const;
    void valaszt(QLineEdit* e);
    void torol(QLineEdit* e);

    platform::db::Connection* m_conn;
    std::unique_ptr<SzallitoiSzamlaNyilvantartas> m_lista;
    bool m_footer = false;
};

} // namespace analyses
