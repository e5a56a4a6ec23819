#pragma once

// The layout the migration windows share: the source folder, the note, the
// "Vezérlő" group with its check boxes, the current row, the progress bar
// and the log, and the start and help buttons. A run shows no box while it
// writes; a refusal is shown after the run has rolled back.

#include <functional>

#include <QtWidgets/QDialog>

#include "importexport/migrations/migration_core.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;
class TDM;

namespace importexport::migrations {

class MigrationForm : public QDialog {
    Q_OBJECT
public:
    MigrationForm(TDM& dm, const QString& title, const QString& folderCaption, QWidget* parent = nullptr);

    QLineEdit* DirectoryEdit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* Vezerlo = nullptr;
    QLabel* Label_txt = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Inditas = nullptr;
    QPushButton* Segitseg = nullptr;

    // Runs the ticked steps (the start button's action).
    void InditasExecute();
    bool running() const { return m_running; }

protected:
    // A check box of the control group, clear.
    QCheckBox* addCheck(const QString& caption);
    // A spin edit of the control group with its caption, without limits.
    QSpinBox* addSpin(const QString& caption);
    QGridLayout* controls() { return m_controls; }
    // The run of the window's migration with the hooks bound to the window.
    virtual void runMigration(const MigrationHooks& hooks) = 0;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    TDM& m_dm;

private:
    void browse();
    // The controls are off while a run writes; closing the window stops it.
    void setRunning(bool on);

    QGridLayout* m_controls = nullptr;
    QToolButton* m_pick = nullptr;
    int m_nextRow = 0;
    bool m_running = false;
    bool m_cancel = false;
};

// A migration window of an old dBase or Paradox program: the boxes of the
// steps those migrations share (the first four added here, the invoices'
// and the stock's by the window where it wants them) and the opening
// stock's four spin edits.
class ProgramMigrationForm : public MigrationForm {
    Q_OBJECT
public:
    ProgramMigrationForm(TDM& dm, const QString& title, const QString& folderCaption, QWidget* parent = nullptr);

    QCheckBox* TeljesTorles = nullptr;
    QCheckBox* Alaptorzsek = nullptr;
    QCheckBox* Partnerek = nullptr;
    QCheckBox* Tetelek = nullptr;
    QCheckBox* Szamlak = nullptr;
    QCheckBox* Keszlet = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit_rk2000_rk_kod = nullptr;
    QSpinBox* SpinEdit_rk2007_rk_kod = nullptr;
    QSpinBox* SpinEdit_rk2007_mn_kod = nullptr;

protected:
    // "Kezdő tétel:" and the old and new warehouse and movement type.
    void addStockSpins();
    QList<QSpinBox*> stockSpins() const;
    // The folder and the shared steps' ticks.
    void readSteps(MigrationSteps& o) const;
    // The spin edits start at 1 every time the window shows.
    void showEvent(QShowEvent* e) override;
};

} // namespace importexport::migrations
