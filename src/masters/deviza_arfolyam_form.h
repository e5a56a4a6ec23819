#pragma once

#include <functional>

#include "data/mnb_client.h"
#include "masters/master_window.h"

class TDM;

class QComboBox;
class QLineEdit;
class QToolButton;

// "Deviza árfolyam": the forint value of one unit of a currency from a day
// on, typed in, imported from a spreadsheet or taken from the central bank's
// daily rates. A row-limited list, newest first, filtered to EUR when made.
class TDeviza_arfolyamForm : public masters::MasterWindow {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TDeviza_arfolyamForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    // "MNB napi árfolyam": the daily import of the bank's current rates.
    // Runs also while the window is not on screen (no progress window then);
    // ends with the closing message in every case.
    mnb::ImportResult MNB1Execute();
    // "MNB árfolyam frissítés": the bank's yearly refresh window, then the
    // list read again.
    void MNBExecute();
    // Opens that window; the shell wires it (the window is the tax
    // services'). Unwired: the shared notice.
    static std::function<void()>& YearlyRefreshWindow();
    // "info": the bank service's information answer in a plain box.
    void InfoClick();
    // Reopens the list while it is open (page 1 when `resetPage`), keeping
    // the current row.
    void RefreshData(bool resetPage);

    // The date filter: empty, or a day typed as yyyy.mm.dd.
    void setDatumSzuro(const QDate& date);
    QDate datumSzuro() const;

    QAction* MNB1 = nullptr;
    QAction* MNB = nullptr;
    QComboBox* FirstField = nullptr;
    QLineEdit* DatumEdit = nullptr;
    QLineEdit* ErtekEdit = nullptr;
    QLineEdit* Edit_datum = nullptr;   // the date filter
    QToolButton* InfoButton = nullptr;
    TZQuery* DevizaListaZQuery = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyDateFilter();
};
