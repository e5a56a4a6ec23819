#pragma once

// "Importálás XLS / ODT -forrásból": the spreadsheet import into the
// dataset a caller hands over (ImportDataSet), with the field grid, the
// load mode, the per-row log and the stop action.

#include <memory>

#include <QtWidgets/QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;
class TDM;

namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db
namespace platform::ui {
class DatasetModel;
}
namespace importexport {
class SpreadsheetImport;
}

class Tuniverzalis_import_xlsbolForm : public QDialog {
    Q_OBJECT
public:
    explicit Tuniverzalis_import_xlsbolForm(TDM& dm, QWidget* parent = nullptr);
    ~Tuniverzalis_import_xlsbolForm() override;

    // The caller's dataset (open, positioned), the connection it writes on
    // and the fields it never imports; set before showing.
    platform::db::Dataset* ImportDataSet = nullptr;
    platform::db::Connection* ImportConnection = nullptr;
    QStringList NeverImported;

    QLineEdit* Edit_fajlnev = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QTableWidget* StringGrid_mezok = nullptr;
    QComboBox* ComboBox_mode = nullptr;
    QPushButton* Betoltes = nullptr;
    QPushButton* Stop = nullptr;
    QPushButton* Kilepes = nullptr;
    QPushButton* Segitseg = nullptr;
    QToolButton* SpeedButton_torles = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLineEdit* Edit_recordcount = nullptr;
    QPlainTextEdit* Memo_naplo = nullptr;
    QProgressBar* ProgressBar_betoltes = nullptr;
    QTableView* DataGrid = nullptr;

    // The rules of the showing (for tests).
    importexport::SpreadsheetImport* import() const { return m_import.get(); }
    // Loads `path` as if chosen in the dialog.
    void chooseFile(const QString& path);
    void BetoltesExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildGrid();
    void showRecordCount();
    void setRunning(bool on);

    TDM& m_dm;
    std::unique_ptr<importexport::SpreadsheetImport> m_import;
    platform::ui::DatasetModel* m_model = nullptr;
    bool m_stop = false;
};
