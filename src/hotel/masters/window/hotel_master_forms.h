#pragma once

// The hotel's four master windows: guest categories, room kinds, rooms and
// meal kinds on the master-table editor, each with the status choice
// ("Aktív", "Inaktív", "Mind") of its filter.

#include "hotel/masters/hotel_masters.h"
#include "masters/master_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace hotel {

class HotelTorzsForm : public masters::MasterWindow {
    Q_OBJECT
public:
    HotelTorzsForm(TDM& dm, HotelTorzs torzs, QWidget* parent, platform::db::Connection* conn);

    QComboBox* StatuszCombo = nullptr;
    QLineEdit* FirstField = nullptr;
    QComboBox* HasznalatbanCombo = nullptr;

protected:
    void FormShow() override;
    void addHasznalatban();
};

} // namespace hotel

class TEGYEDI_57_szemely_fajtaForm : public hotel::HotelTorzsForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_szemely_fajtaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    QComboBox* IfaKotelesCombo = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
    QPlainTextEdit* LeirasMemo = nullptr;
};

class TEGYEDI_57_szoba_fajtaForm : public hotel::HotelTorzsForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_szoba_fajtaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
};

class TEGYEDI_57_szobakForm : public hotel::HotelTorzsForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_szobakForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    QLineEdit* LeirasEdit = nullptr;
    QLineEdit* FajtaEdit = nullptr;
    QToolButton* FajtaButton = nullptr;
    QLineEdit* AgySzamEdit = nullptr;
    // The room kind chosen through the picker (the "..." button, F2).
    void FajtaValasztas();
};

class TEGYEDI_57_etkezes_fajtaForm : public hotel::HotelTorzsForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_etkezes_fajtaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
};
