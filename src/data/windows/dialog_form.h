#pragma once

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QPlainTextEdit;
class QPushButton;
class QGridLayout;
class QWidget;

// A question whose buttons are made at run time: the caller fills `Uzenet`
// and `Gombok` (one caption per button), optionally `AlapGomb`, calls
// ShowModal() and reads `ValasztottGomb`. The question goes through the
// dialog service, so tests and batch runs answer it; on screen the buttons
// are made when the window shows. Buttons with equal captions all report
// the index of the last of them. Closing empties `Gombok` and sets
// `AlapGomb` back to 0 for the next caller.
class TDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogForm(QWidget* parent = nullptr);

    QString Uzenet;
    QStringList Gombok;
    int ValasztottGomb = -1;
    int AlapGomb = 0;

    // QDialog::Accepted when a button was pressed, Rejected otherwise.
    int ShowModal();

    // The buttons of the current show, in the order of `Gombok`.
    const QList<QPushButton*>& Buttons() const { return m_buttons; }

    QPlainTextEdit* Memo = nullptr;
    QWidget* GridPanel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buttonClicked(QPushButton* button);
    void clearButtons();
    QGridLayout* m_grid = nullptr;
    QList<QPushButton*> m_buttons;
};

// The one question dialog of the program (made on first use).
TDialogForm& DialogForm();
