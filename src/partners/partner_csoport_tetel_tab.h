#pragma once

// "Tételre vonatkozó egyedi ár": the item-price lines of the current group,
// with the item filter ("Tétel:" / "Kód:"), the campaign filter and
// "inaktívak elrejtése", the line editor on a new or double-clicked line
// and "Tétel törlés".

#include <QtWidgets/QWidget>

#include "partners/rules/partner_csoport_rules.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class TZQuery;

class TDM;

namespace platform::db {
class Connection;
}
namespace platform::ui {
class DatasetModel;
}

namespace partners {

class ItemPriceTab : public QWidget {
    Q_OBJECT
public:
    ItemPriceTab(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    // Reopens the lines of `csoportKod` (Frissit_tetel).
    void setGroup(int csoportKod);
    void refresh();
    void close();
    // The filters as the controls hold them.
    csoport::ItemTabFilter filter() const;

    // "Új tétel felvitele" and a double click: the line editor.
    void UjTetel();
    void Szerkesztes();
    // "Tétel törlés": the delete right and the question first.
    void TetelTorles();
    // "Importálás XLS-ből": the spreadsheet import into the current group's
    // lines; "Exportálás": the export window on the list's statement.
    void Importalas();
    void Exportalas();
    // The label switches the item filter between "Tétel:" and "Kód:".
    void KeresesValtas();
    // F2 or the button: the campaign picker on the filter's campaign; Del
    // clears the filter.
    void KampanySzuroValasztas();
    void KampanySzuroTorles();

    TZQuery* query() const { return m_query; }
    platform::ui::DatasetModel* model() const { return m_model; }

    QTableView* RxDBGrid_partner_csoport_tetel = nullptr;
    QLabel* Label_kereses = nullptr;
    QLineEdit* Edit_tetel_kereso = nullptr;
    QLineEdit* Edit_kampany_szuro = nullptr;
    QToolButton* KampanySzuroButton = nullptr;
    QCheckBox* CheckBox_kifutottak_elrejtese = nullptr;
    QToolButton* SpeedButton_ujtetel = nullptr;
    QMenu* TetelMenu = nullptr;
    QAction* TetelTorlesAction = nullptr;
    QAction* ImportAction = nullptr;
    QAction* ExportAction = nullptr;
    int KampanySzuroKod = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openEditor(int arSorKod);
    void showCampaignName();
    TDM& m_dm;
    platform::db::Connection& m_conn;
    TZQuery* m_query = nullptr;
    platform::ui::DatasetModel* m_model = nullptr;
    int m_csoport = 0;
    bool m_kodMod = false;
};

} // namespace partners
