#pragma once

#include <functional>

#include <QtGui/QColor>

#include "masters/master_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// "Munkalap státuszok törzs": the statuses of work sheets with their
// display colour, whether they are offered, and the default status.
class TMunkalapStatuszokForm : public masters::MasterWindow {
    Q_OBJECT
public:
    // Made before the database is reached: the constructor reads nothing.
    explicit TMunkalapStatuszokForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    // `szin` is kept as stored: blue, green, red from the high byte down
    // (255 is red).
    static QColor colorFromSzin(qlonglong szin);
    static qlonglong szinFromColor(const QColor& color);

    // The colour dialog, replaceable for tests: the chosen colour, or an
    // invalid one when the user cancelled.
    using ColorChooser = std::function<QColor(const QColor& initial, QWidget* parent)>;
    static void setColorChooser(ColorChooser chooser);

    // A click on the swatch: the colour dialog, and its choice into `szin`.
    void SzinValasztas();

    QLineEdit* FirstField = nullptr;
    QLabel* SzinSwatch = nullptr;
    QCheckBox* HasznalatbanCheck = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
    // The colour the swatch shows.
    QColor swatchColor() const { return m_swatch; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSwatch(const QColor& color);
    QColor m_swatch;
};
