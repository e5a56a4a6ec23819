#pragma once

// The payable total of a just saved document in large letters, for a few
// seconds, without blocking: the caller sets amount, currency and seconds
// and shows it. Each second the window comes to the front again and counts
// down; at 0 it closes itself. A click or Esc closes it at once.

#include <QtWidgets/QDialog>

#include "platform/decimal/decimal.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::entry {

class Traktarmozgas_osszeg_dlgForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    explicit Traktarmozgas_osszeg_dlgForm(TDM& dm, QWidget* parent = nullptr);

    // What the caller sets before showing the window.
    platform::Decimal Osszeg;
    QString Deviza;
    int Masodperc = 0;

    // Sets the three values and shows the window. A count of 0 seconds or
    // less would never reach its end, so such a window is not shown at all;
    // false then.
    bool Megjelenit(const platform::Decimal& osszeg, const QString& deviza, int masodperc);

    QLabel* VegosszegPanel = nullptr;
    QLabel* LabelTimeLeft = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

} // namespace documents::entry
