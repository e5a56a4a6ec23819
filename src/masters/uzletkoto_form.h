#pragma once

#include "masters/master_window.h"

class QLineEdit;
class TDM;
class QToolButton;

// "Üzletkötő törzs": the sales agents; row 0 stands for "no agent", is
// listed and cannot be deleted. Also the agent picker.
class TUzletkotoForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TUzletkotoForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks(TDM& dm);
    // Address completion on the query's fields: a postal code fills an empty
    // settlement and a settlement an empty postal code, never back again.
    // Attached whenever the query's fields are (re)built.
    static void attachAddressCompletion(platform::db::Dataset& query, TDM& dm,
                                        const QString& iszamField = QStringLiteral("iranyitoszam"),
                                        const QString& telepulesField = QStringLiteral("telepules"));

    // "Munkatárs törzs" / F2: the staff picker's choice into munkatars_kod;
    // Del in the staff box clears it.
    void MunkatarsValasztas();
    void MunkatarsTorles();

    QLineEdit* FirstField = nullptr;
    QLineEdit* IranyitoszamEdit = nullptr;
    QLineEdit* TelepulesEdit = nullptr;
    QLineEdit* CimEdit = nullptr;
    QLineEdit* TelefonEdit = nullptr;
    QLineEdit* MegjegyzesEdit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* MunkatarsEdit = nullptr;
    QToolButton* MunkatarsButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
