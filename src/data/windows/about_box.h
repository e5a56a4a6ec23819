#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;

// "Névjegy": the splash window during start-up (on screen from its
// creation, reporting each step) and the about box later.
class TAboutBox : public QWidget {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The database line under the version.
    void SetDatabase(const QString& database, const QString& host);
    // Shows `text` in blue and moves the bar on by one.
    void IncProgress(const QString& text);
    // Shows `text` in black without moving the bar; empty clears it.
    void SetTableName(const QString& text);

    QLabel* Label_Version = nullptr;
    QLabel* Label_Database = nullptr;
    QLabel* Label_Data = nullptr;
    QWidget* StatusPanel = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
