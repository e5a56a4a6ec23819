#pragma once

#include "masters/master_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;
class QToolButton;

// "Áfakulcs törzs": the VAT rates with their description, the VAT kind a 0 %
// rate stands for, the reverse-charge point and the one default rate.
class TAFAkulcsForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TAFAkulcsForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();
    // The five VAT-kind flags, in the order of their boxes.
    static const QStringList& JellegMezok();
    // The texts of the reverse-charge points 1 to 9.
    static const QStringList& FadPontNevek();
    // A rate other than 0 clears the VAT kind; attached whenever the
    // query's fields are (re)built.
    static void attachRateRule(platform::db::Dataset& query);

    // Enables the VAT-kind boxes on a 0 % row and the point list on a
    // reverse-charge row.
    void JellegEngedelyezes();
    // A click on a VAT-kind box: a ticked box clears the other kinds, and
    // the row is saved half a second later.
    void JellegValtas(int index);
    void Timer500Timer();

    QLineEdit* FirstField = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QToolButton* NyelvButton = nullptr;
    QCheckBox* JellegCheck[5] = {};
    QComboBox* FadPontCombo = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
    QTimer* Timer500 = nullptr;

protected:
    void FormShow() override;
};
