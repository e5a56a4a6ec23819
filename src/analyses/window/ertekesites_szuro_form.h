#pragma once

// The sales filter panel as the analysis windows carry it: warehouses,
// movement types, document kinds, the document and the item filters, their
// look-ups and keys. Each window adds its own choices above the lists
// (m_valasztok) and its run; the differences between the windows are
// panelAdat()'s.

#include <array>

#include "analyses/lista_alap.h"
#include "analyses/window/lista_szuro_ablak.h"
#include "data/pick_contract.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QBoxLayout;
class QTabWidget;
class QVBoxLayout;

namespace pick {
// Sales agents.
struct UzletkotoTag;
using UzletkotoPicker = PickSlot<UzletkotoTag>;
} // namespace pick

class TDM;

namespace analyses {

class TErtekesitesSzuroForm : public TListaSzuroAblak {
    Q_OBJECT
public:
    TErtekesitesSzuroForm(TDM& dm, PanelValtozat valtozat, QWidget* parent, platform::db::Connection* conn);
    ~TErtekesitesSzuroForm() override;

    // The data module whose permitted-warehouse rule narrows the warehouse
    // list (its wire file gives it); without one every warehouse is listed.
    void setDataModule(TDM* dm) { m_dm = dm; }

    // The filters as the controls and the kept codes hold them.
    ErtekesitesSzuro szuro() const;
    // Look-ups.
    void UzletkotoValasztas();
    void DevizaValasztas();
    void FizetesmodValasztas();
    void SzallitasmodValasztas();
    void MunkatarsValasztas();
    void PartnerValasztas();
    void TetelValasztas();
    void BeszallitoValasztas();
    // The postal-code register searching the typed text; the picked code
    // replaces it.
    void IranyitoszamValasztas();

    // Kept codes.
    int TetelKod = 0;
    int FizetesmodKod = 0;
    int SzallitasmodKod = 0;
    int UzletkotoKod = -1;
    int JellemzoBeszallitoKod = 0;
    QString DevizaNev;
    QString MunkatarsUserId;
    QList<JeloltSor> Mozgasnemek;

    QListWidget* CheckListBox_Mozgasnem_kod = nullptr;
    QListWidget* CheckListBox_biz = nullptr;          // the sales windows
    QListWidget* CheckListBox_hasznalatban = nullptr; // the sales windows
    QTabWidget* Lapok = nullptr;
    QLineEdit* Edit_uzletkoto_kod = nullptr;
    QLineEdit* Edit_deviza_kod = nullptr;
    QLineEdit* Edit_fizetesmod_kod = nullptr;
    QLineEdit* Edit_szallitasmod_kod = nullptr;
    QLineEdit* Edit_munkatars_userid = nullptr; // the sales windows (staff code in the profit analysis)
    int MunkatarsKod = 0;
    QListWidget* ListBox_partner_nev = nullptr;
    QLineEdit* Edit_iranyitoszam_kod = nullptr;
    QLineEdit* Edit_tetel_kod = nullptr;
    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2 = nullptr;
    QLineEdit* Edit_sor3 = nullptr;
    QLineEdit* Edit_sor4 = nullptr;
    QLabel* Label_sor2 = nullptr;
    QLabel* Label_sor3 = nullptr;
    QLabel* Label_sor4 = nullptr;
    QLineEdit* Edit_Tetel_azonosito_kod = nullptr;
    QLineEdit* Edit_Besorolas = nullptr;
    QLineEdit* Edit_Kapcsolt_fokonyviszam = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    platform::db::Connection& db() const;
    // The run's first step: false (with the message where the window gives
    // one) when no warehouse is ticked.
    bool raktarEllenorzes(const ErtekesitesSzuro& sz);
    // The settings' captions of the name lines and category levels.
    virtual void beallitasok();

    PanelValtozat m_valtozat;
    TDM* m_dm = nullptr;
    QVBoxLayout* m_valasztok = nullptr; // the window's own choices
    QString m_sor2Cim, m_sor3Cim, m_sor4Cim;
    std::array<QString, 6> m_fajtaNevek;

private:
    PartnerListaResz m_partnerek;

    void raktarakFeltolt();
    void mozgasnemekFeltolt();
};

// Hands a laid-out list report over `rows` to the list-report engine (the
// shared notice when none is wired); its bands are found by their names.
void listaRiportAtad(platform::report::Report& r, platform::db::Dataset& rows, int reportNumber,
                     const QString& header = QStringLiteral("HeaderBand2"),
                     const QString& detail = QStringLiteral("QRBand_Detail2"),
                     const QString& summary = QStringLiteral("QRBand_Summary2"));

// A captioned radio group added to `into`, the first button chosen.
QButtonGroup* addRadioGroup(QWidget* parent, QBoxLayout* into, const QString& title, const QString& name,
                            const QStringList& items, int columns = 1);
// The item lists' radio groups, as their windows name and read them:
// " Tétel típus " (RadioGroup_teteltipus, `feliratok` in two columns),
// " Akciós tétel " (RadioGroup_akcios), " Engedély köteles "
// (RadioGroup_engkot) and " Választott értlékelési mód "
// (RadioGroup_ertekelesmod, `feliratok`).
QButtonGroup* tetelTipusCsoport(QWidget* parent, QBoxLayout* into, const QStringList& feliratok);
QButtonGroup* ertekelesCsoport(QWidget* parent, QBoxLayout* into, const QStringList& feliratok);
// " Lista sorrend " (RadioGroup_sorrend): "Megnevezés", "Sor2", "Sor3", "Sor4".
QButtonGroup* nevsorCsoport(QWidget* parent, QBoxLayout* into);
QButtonGroup* akciosCsoport(QWidget* parent, QBoxLayout* into);
QButtonGroup* engedelyCsoport(QWidget* parent, QBoxLayout* into);

} // namespace analyses
