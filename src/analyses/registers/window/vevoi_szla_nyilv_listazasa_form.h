#pragma once

// "Vevői számlanyilvántartás": the filter panel of the customer invoice
// register. The statement, the calculated fields and the two layouts are
// VevoiSzamlaNyilvantartas's; the balance-letter automaton drives this
// window unshown through its filter fields and direct actions.

#include <memory>

#include "analyses/registers/vevoi_szla_nyilv.h"
#include "analyses/registers/window/direkt_riport.h"
#include "analyses/registers/window/szamla_nyilv_ablak.h"

class QCheckBox;
class QLineEdit;

namespace platform::db {
class Connection;
}
namespace printing {
class PrintOutput;
}

namespace analyses {

class TVevoi_szla_nyilv_listazasaForm : public SzamlaNyilvantartasForm {
    Q_OBJECT
public:
    explicit TVevoi_szla_nyilv_listazasaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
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
    void NyomtatasExecute() override;
    bool direkt_nyomtatas();
    bool direkt_preview();
    bool Pdf_export();
    // Where direct prints go (tests record them); nullptr: the printers.
    void setPrintOutput(printing::PrintOutput* out) { m_output = out; }

    void ListaFajtaValasztas(int kind) override;
    void PartnerValasztas();
    void MozgasnemValasztas();
    void UzletkotoValasztas();
    void FizetesmodValasztas();
    void DevizaValasztas();

    // Filter state set by the window's pickers or by a caller.
    int MozgasnemKod = 0;
    int UzletkotoKod = -1;
    QString PdfFajlNev;

    QLineEdit* Edit_Mozgasnem_kod = nullptr;
    QLineEdit* Edit_Uzletkoto_kod = nullptr;
    QCheckBox* CheckBox_sztornozott = nullptr;
    QCheckBox* CheckBox_sztornozo = nullptr;
    QCheckBox* CheckBox_csak_reszosszeg = nullptr;
    QCheckBox* CheckBox_csak_vegosszeg = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool direkt(DirektMod mod);
    void szurokTorlese();

    std::unique_ptr<VevoiSzamlaNyilvantartas> m_lista;
    printing::PrintOutput* m_output = nullptr;
    bool m_footer = false;
};

} // namespace analyses
