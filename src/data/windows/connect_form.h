#pragma once

#include <QtWidgets/QDialog>

#include "data/dm_windows.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Adatbázis kapcsolódás": lets the user correct the connection settings
// after the connection failed. Rogzit ("Kapcsolódás") accepts, Megszakit
// ("Mégsem") rejects. Enter moves to the next field.
class TConnectForm : public QDialog {
    Q_OBJECT
public:
    explicit TConnectForm(QWidget* parent = nullptr);

    void SetValues(const TConnectValues& v);
    TConnectValues Values() const;

    QLineEdit* Edit_host = nullptr;
    QLineEdit* Edit_DataBase = nullptr;
    QLineEdit* Edit_UserId = nullptr;
    QLineEdit* Edit_Pass = nullptr;
    QLineEdit* Edit_port = nullptr;
    QComboBox* ComboBox_protocol = nullptr;
    QLineEdit* Edit_IP = nullptr;
    QPlainTextEdit* Hiba_leirasa = nullptr;
    QPushButton* Alapertelmezett_host = nullptr;
    QPushButton* Alapertelmezett_port = nullptr;
    QPushButton* Alapertelmezett_protocol = nullptr;
    QPushButton* Rogzit = nullptr;
    QPushButton* Megszakit = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
