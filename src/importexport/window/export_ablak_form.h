#pragma once

// "Export": the common query export of master and list windows. The caller
// hands over its statement; the memo shows it, "Futtatás" reads its rows,
// and the rows go to the clipboard, a CSV file or a spreadsheet.

#include <memory>

#include <QtWidgets/QDialog>

#include "data/windows/rules/master_editor.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TDM;
namespace platform::db {
class Connection;
}

namespace platform::ui {
class DatasetModel;
}
namespace importexport {
class ExportService;
}

class TForm_export_ablak : public QDialog {
    Q_OBJECT
public:
    TForm_export_ablak(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TForm_export_ablak() override;

    // The statement to export, with its parameters (set before showing).
    void setRequest(const master::ExportRequest& request);
    QString SQLText;

    QPlainTextEdit* Memo_lekerdezes = nullptr;
    QPushButton* Execute_table = nullptr;
    QTableView* DBGrid_tabla = nullptr;
    QCheckBox* CheckBox_headinsert = nullptr;
    QPushButton* Button_csv = nullptr;
    QPushButton* Button_odt = nullptr;
    QPushButton* Button_clipboard = nullptr;
    QPushButton* Abort_button = nullptr;
    QPushButton* Kilepes = nullptr;
    QLabel* Label_sorszam = nullptr;
    QProgressBar* ProgressBar_odt = nullptr;

    importexport::ExportService& service() { return *m_service; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Execute_tableClick();
    void exportTo(int target);
    void setExportButtons(bool on);
    bool progress(int row, int total);

    TDM& m_dm;
    std::unique_ptr<importexport::ExportService> m_service;
    platform::ui::DatasetModel* m_model = nullptr;
    bool m_stop = false;
};
