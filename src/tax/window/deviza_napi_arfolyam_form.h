#pragma once

// "Deviza árfolyam frissítés (tárgyéves)": as soon as it is shown, downloads
// the central bank's rates of the last 365 days for every currency the firm
// keeps and stores those not stored yet, then closes itself a few seconds
// after showing "Kész.".

#include <functional>

#include <QtCore/QDateTime>

#include "data/windows/dm_form.h"

class TDM;

class QLabel;
class QProgressBar;
class QTimer;

namespace tax {

class Tdeviza_napi_arfolyamForm : public DmForm {
    Q_OBJECT
public:
    explicit Tdeviza_napi_arfolyamForm(TDM& dm, QWidget* parent = nullptr);

    QLabel* Label_date = nullptr;
    QLabel* Label_kesz = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    QTimer* Timer1 = nullptr;   // starts the refresh after the show
    QTimer* Timer2 = nullptr;   // closes the window after the refresh

    // The clock of the period asked for (tests fix it).
    std::function<QDateTime()> clock;

    // The refresh (Timer1's handler): asks the bank, stores what is missing.
    void Timer1Timer();
    bool Running() const { return m_running; }
    // What the last refresh stored, and why it failed (empty: it did not).
    int LastInserted() const { return m_inserted; }
    const QString& LastError() const { return m_error; }

protected:
    void FormShow() override;
    void FormClose() override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool m_running = false;
    int m_inserted = 0;
    QString m_error;
};

} // namespace tax
