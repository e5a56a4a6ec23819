#pragma once

// The filter panel both invoice registers share: the dates, the partner,
// payment-method and currency look-ups, the list kind and order, the
// " EGYÉB " switches and the button row. The customer and supplier windows
// add their own look-ups and switches.

#include <initializer_list>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/registers/szamla_nyilvantartas.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateTimeEdit;
class QFormLayout;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace platform::db {
class Connection;
}

namespace analyses {

class SzamlaNyilvantartasForm : public LumaroForm {
    Q_OBJECT
public:
    ~SzamlaNyilvantartasForm() override;

    virtual void ListaFajtaValasztas(int kind) = 0;
    void SorrendValasztas(int order);
    virtual void NyomtatasExecute() = 0;

    int PartnerKod = 0;
    int FizetesmodKod = 0;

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
    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_penzugyitr = nullptr;
    QCheckBox* CheckBox_partn_reszossz = nullptr;
    QCheckBox* CheckBox_megjegyzes = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    SzamlaNyilvantartasForm(TDM& dm, QWidget* parent, platform::db::Connection* conn, const QString& name, const QString& title);

    // The date panel on `form`; `bizonylatCimke` captions the document dates.
    void datumok(QFormLayout* form, const QString& bizonylatCimke);
    struct Kapcsolo {
        QCheckBox** box;
        const char* name;
        QString caption;
    };
    // The list kinds and orders on the left, the " EGYÉB " switches (the
    // common three where their names say) on the right.
    void valasztok(QVBoxLayout* outer, const QStringList& fajtak, const QStringList& sorrendek,
                   std::initializer_list<Kapcsolo> kapcsolok);
    // "Lista előnézet", "Segítség" (F1), "Kilépés".
    void gombsor(QVBoxLayout* outer);
    // The dates a fresh panel starts with: 2000 to the year's end, settled now.
    void datumAlaphelyzet();
    // The payments only for the settled list, the order and the partner
    // subtotal only for the lists.
    void listaFajtaAlap(int kind);
    void szuroAlap(SzamlaSzuroAlap& sz) const;

    platform::db::Connection* m_conn;
};

} // namespace analyses
