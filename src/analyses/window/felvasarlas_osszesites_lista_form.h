#pragma once

// "Felvásárlás összesítő": item, partners, list kind, period, warehouses and
// categories; "A partner-ISO adatlap feltöltése" for the partner-and-item
// kind. The statement, the report and the datasheets are FelvasarlasLista's.

#include <array>

#include "analyses/lista_alap.h"
#include "analyses/purchases/felvasarlas_osszesites.h"
#include "analyses/window/lista_szuro_ablak.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace analyses {

class Tfelvasarlas_osszesites_listaForm : public TListaSzuroAblak {
    Q_OBJECT
public:
    explicit Tfelvasarlas_osszesites_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Tfelvasarlas_osszesites_listaForm() override;

    FelvasarlasLista& lista() { return *m_lista; }
    FelvasarlasKeres keres() const;
    void Nyomtatas_() override;
    void partner_iso_();
    void PartnerValasztas();
    void TetelValasztas();

    int TetelKod = 0;

    QLineEdit* Edit_tetel_kod = nullptr;
    QListWidget* ListBox_partner_nev = nullptr;
    QButtonGroup* RadioGroup_Lista = nullptr;
    QAction* partner_iso = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool raktarVan(const FelvasarlasKeres& k);

    std::unique_ptr<FelvasarlasLista> m_lista;
    PartnerListaResz m_partnerek;
    std::array<QString, 6> m_fajtaNevek;
};

} // namespace analyses
