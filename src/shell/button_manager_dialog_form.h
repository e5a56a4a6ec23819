#pragma once

// "Gomb tulajdonság ablak": the caption and icon of one quick-start button.

#include <QtWidgets/QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

class TButtonManager_DialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TButtonManager_DialogForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit_GombAliras = nullptr;
    QToolButton* SpeedButton_minta = nullptr; // the preview
    QListWidget* ListView2 = nullptr;
    QAction* Rogzit = nullptr;
    QAction* Megszakit = nullptr;

    // Sets what the dialog edits: the menu item's caption as header, the
    // button's caption and icon.
    void SetButton(const QString& header, const QString& caption, int icon);
    QString Caption() const;
    int Icon() const { return m_icon; }
    // Puts the icon on the preview (a double click on it does the same).
    void ChooseIcon(int icon);

protected:
    void showEvent(QShowEvent* e) override;

private:
    int m_icon = 0;
};
