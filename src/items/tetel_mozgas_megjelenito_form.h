#pragma once

// "Forgalom megjelenítő": the movements of one item with their costs and the
// stock after each, the item's pricing panel below, and previews of a line's
// documents. Shown modally by the item window and the document-entry window.

#include <memory>

#include "data/windows/lumaro_form.h"
#include "items/rules/tetel_forgalom.h"

class TDM;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class QWidget;

namespace platform::ui {
class DatasetModel;
}

namespace items {

class Ttetel_mozgas_megjelenitoForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Ttetel_mozgas_megjelenitoForm(TDM& dm, QWidget* parent = nullptr);
    ~Ttetel_mozgas_megjelenitoForm() override;

    // Set by the caller before showing.
    int TetelKod = 0;
    int RaktarKod = 0;
    int PartnerKod = 0; // kept from the previous opening unless the caller clears it
    int HivoBizonylatFajta = 0;

    // Sets the inputs and shows the window modally.
    void megnyit(int tetelKod, int raktarKod, int partnerKod, int hivoBizonylatFajta);

    TetelForgalom& forgalom() { return *m_forgalom; }
    bool alsoPanelNyitva() const;

    QAction *Frissit = nullptr, *Bevet = nullptr, *Kiadas = nullptr, *Raktarak_kozotti_mozgas = nullptr,
            *FoglalasVisszaigazolas = nullptr, *KimenoMegrendeles = nullptr, *Mindenmozgas = nullptr,
            *Fobizonylat = nullptr, *Raktarbizonylat = nullptr, *komissio = nullptr, *Export = nullptr,
            *Rogzites = nullptr, *Kinyit = nullptr, *Becsuk = nullptr, *OszlopKarbantartas = nullptr,
            *OszlopMentes = nullptr, *Kilepes = nullptr, *Segitseg = nullptr;
    QToolButton *SpeedButton_felev = nullptr, *SpeedButton_ev = nullptr, *SpeedButton_osszes = nullptr;
    QLineEdit *Edit_raktar = nullptr, *Edit_partner = nullptr, *Edit_megjegyzes = nullptr, *Edit_tetel = nullptr;
    QToolButton *Button_raktar = nullptr, *Button_partner = nullptr;
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel_also = nullptr;
    QLineEdit *DBEdit_haszonkulcs = nullptr, *DBEdit_minimum_haszonkulcs = nullptr,
              *DBEdit_utolsobeszerzesiar = nullptr, *DBEdit_jellemzo_beszallito = nullptr;
    QLabel *Label_utolsobeszerzesiar = nullptr, *Label_utolsobeszerzesiardatuma = nullptr,
           *DBText_utolsobeszerzesiardatuma = nullptr, *Label_egysegarak = nullptr;
    QCheckBox *DBCheckBox_webboltban = nullptr, *DBCheckBox_webboltban_akcios = nullptr,
              *DBCheckBox_webboltban_kiemelt = nullptr;
    QTableView *DBGrid_egysegar = nullptr, *DBGrid_raktar = nullptr;
    // The stock grid's pop-up: the item's pending orders in the stock row's
    // warehouse.
    QMenu* PopupMenu_raktar = nullptr;
    QAction *FuggoSzallitoiRendelesek = nullptr, *FuggoVevoiRendelesek = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    bool EscapeKey() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildLayout();
    void frissites();
    void mozgasFrissites();
    void lathatosag();
    void dokumentumGombok();
    void arNezet(bool brutto);
    void rogzitesAllapot();
    void partnerValasztas();
    void raktarValasztas();
    void beszallitoValasztas();
    void szurokAtvetele();
    TDM& m_dm;
    std::unique_ptr<TetelForgalom> m_forgalom;
    platform::ui::DatasetModel* m_mozgasModel = nullptr;
    platform::ui::DatasetModel* m_arModel = nullptr;
    platform::ui::DatasetModel* m_raktarModel = nullptr;
    bool m_brutto = false;
    int m_panelMagassag = 180;
};

} // namespace items
