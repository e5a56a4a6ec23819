#pragma once

// "Vevői számlanyilvántartás": the filter panel of the customer invoice
// register. The statement, the calculated fields and the two layouts are
// VevoiSzamlaNyilvantartas's; the balance-letter automaton drives this
// window unshown through its filter fields and direct actions.

#include <memory>

#include "analyses/registers/vevoi_szla_nyilv.h"
#include "analyses/registers/window/direkt_riport.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;

namespace platform::db {
class Connection;
}
namespace printing {
class PrintOutput;
}

namespace analyses {

class TVevoi_szla_nyilv_listazasaForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TVevoi_szla_nyilv_listazasaForm(QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TVevoi_szla_nyilv_listazasaForm() override;

    VevoiSzamlaNyilvantartas& nyilvantartas() { return *m_lista; }
    TZReadOnlyQuery& SzamlaZReadOnlyQuery() { return m_lista->szamlak(); }
    VevoiSzamlaSzuro szuro() const;
    // Sets the controls and filter fields as a caller driving the window
    // unshown wants them (names of the look-up filters included).
    void setSzuro(const VevoiSzamlaSzuro& sz);
    // When on, a direct action on an empty list returns false without the
    // engine's "Üres lista" message (the caller reports it its own way).
    bool CsendesUres = false;

    void FormShow() override;
    void Nyomtatas_elotti_szurobeallitasok();
    void NyomtatasExecute();
    bool direkt_nyomtatas();
    bool direkt_preview();
    bool Pdf_export();
    // Where direct prints go (tests record them); nullptr: the printers.
    void setPrintOutput(printing::PrintOutput* out) { m_output = out; }

    void ListaFajtaValasztas(int kind);
    void SorrendValasztas(int order);
    void PartnerValasztas();
    void MozgasnemValasztas();
    void UzletkotoValasztas();
    void FizetesmodValasztas();
    void DevizaValasztas();

    // Filter state set by the window's pickers or by a caller.
    int PartnerKod = 0;
    int MozgasnemKod = 0;
    int UzletkotoKod = -1;
    int FizetesmodKod = 0;
    QString PdfFajlNev;

    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QDateTimeEdit* DateTimePicker3 = nullptr;
    QDateTimeEdit* DateTimePicker4 = nullptr;
    QDateTimeEdit* DateTimePicker5 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QCheckBox* CheckBox_lejart = nullptr;
    QLineEdit* Edit_Mozgasnem_kod = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QLineEdit* Edit_Uzletkoto_kod = nullptr;
    QLineEdit* Edit_Fizetesmod_kod = nullptr;
    QLineEdit* Edit_deviza_nev = nullptr;
    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_penzugyitr = nullptr;
    QCheckBox* CheckBox_partn_reszossz = nullptr;
    QCheckBox* CheckBox_sztornozott = nullptr;
    QCheckBox* CheckBox_sztornozo = nullptr;
    QCheckBox* CheckBox_csak_reszosszeg = nullptr;
    QCheckBox* CheckBox_csak_vegosszeg = nullptr;
    QCheckBox* CheckBox_megjegyzes = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString lookup(const QString& sql, const QVariant& value) const;
    bool direkt(DirektMod mod);
    void szurokTorlese();

    platform::db::Connection* m_conn;
    std::unique_ptr<VevoiSzamlaNyilvantartas> m_lista;
    printing::PrintOutput* m_output = nullptr;
    bool m_footer = false;
};

} // namespace analyses
