#pragma once

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

// The one-line search popup of the lists' incremental search: accepted with
// Enter, rejected with Escape, the "Kilépés" button or when it loses the
// focus.
class TKeresesForm : public QDialog {
    Q_OBJECT
public:
    explicit TKeresesForm(QWidget* parent = nullptr);

    QLineEdit* Edit_kereses = nullptr;
    QPushButton* Kilepes = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool m_wasActive = false;
};

// The one search popup of the program (made on first use).
TKeresesForm& KeresesForm();
