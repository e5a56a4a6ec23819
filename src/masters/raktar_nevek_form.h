#pragma once

#include "masters/master_window.h"

class TDM;

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TZQuery;

// "Raktárak / Telephelyek": the firm's warehouses and sites, with their
// type, the partner that stands for the site, the linked main warehouse and
// the default warehouse; also the warehouse picker of other windows.
class Traktar_nevekForm : public masters::MasterWindow {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit Traktar_nevekForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();

    // The type filter: 0 "Minden raktár", 1 "Csak a saját felügyeletű
    // raktárak", 2 "Csak a bizományos raktárak" (kept between showings).
    int RaktarTipusSzuro = 0;
    // The status filter: 0 "Használatban", 1 "Inaktív", 2 "Mind" (back to
    // "Használatban" on every show).
    int StatuszSzuro = 0;
    void setRaktarTipusSzuro(int index);
    void setStatuszSzuro(int index);

    // Whether the current row's main-warehouse link may be changed: types 1
    // to 3, and a superuser or no per-site invoice or delivery-note numbering.
    bool KapcsoltRaktarSzerkesztheto();
    // "Partner törzs" / F2 on the partner box: the partner picker, typed by
    // the warehouse's type, its choice put on the row with a warning when
    // the partner's type does not fit.
    void PartnerValasztas();
    // Del on the partner box and on the main-warehouse box.
    void PartnerTorles();
    void KapcsoltRaktarTorles();

    // The Code 128 label strip of the printed list, printed when the
    // "Vonalkód" column is chosen.
    static void addLabelStrip(platform::report::Report& report);

    QToolButton* MindenRaktarButton = nullptr;
    QToolButton* SajatRaktarButton = nullptr;
    QToolButton* BizomanyosRaktarButton = nullptr;
    QComboBox* StatuszCombo = nullptr;

    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QComboBox* TipusCombo = nullptr;
    QLineEdit* PartnerEdit = nullptr;
    QToolButton* PartnerButton = nullptr;
    QComboBox* KapcsoltRaktarCombo = nullptr;
    QCheckBox* HasznalatbanCheck = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
    // The main-warehouse box's list: own warehouses without a link.
    TZQuery* KapcsoltRaktarZQuery = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    master::MasterHooks hooks();
    void buildFilterPanel();
    void buildEditPanel();
    void updateKapcsoltRaktar();
    void putRowIntoEdit();

    QButtonGroup* m_tipusGroup = nullptr;
    bool m_partnerChanged = false;
    bool m_newRow = false;
    bool m_editingRow = false;
};
