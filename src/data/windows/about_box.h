#pragma once

#include <QtWidgets/QWidget>

#include "data/dm_windows.h"

class QLabel;
class QProgressBar;

// "Névjegy": the splash window during start-up (on screen from its
// creation, reporting each step) and the about box later.
class TAboutBox : public QWidget, public StartupSplash {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The database line under the version.
    void SetDatabase(const QString& database, const QString& host) override;
    // Shows `text` in blue and moves the bar on by one.
    void IncProgress(const QString& text) override;
    // Shows `text` in black without moving the bar; empty clears it.
    void SetTableName(const QString& text) override;
    // A long operation's status: shown (if hidden) with `text` as the detail.
    void ShowStatus(const QString& text) override;

    QLabel* Label_Version = nullptr;
    QLabel* Label_Database = nullptr;
    QLabel* Label_Data = nullptr;
    QWidget* StatusPanel = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
