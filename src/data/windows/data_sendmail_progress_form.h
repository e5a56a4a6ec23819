#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// The e-mail sending indicator: shows recipient, subject and attachment and
// runs its bar from 1 to 100 (one step every 2 ms), then closes itself. It
// is an animation; it does not follow the real sending.
class Tdata_sendmail_progressForm : public QDialog {
    Q_OBJECT
public:
    explicit Tdata_sendmail_progressForm(QWidget* parent = nullptr);

    QString Cimzett;
    QString Targy;
    QString Csatolmany;

    QLabel* Label_cimzett = nullptr;
    QLabel* Label_targy = nullptr;
    QLabel* Label_csatolmany = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int result) override;
};

// The one indicator of the program (made on first use).
Tdata_sendmail_progressForm& data_sendmail_progressForm();
