#pragma once

// "Adat import": a Paradox or dBase table copied into the table behind a
// caller's query (StorageZQuery), with the field mapping the user sets.

#include <functional>
#include <memory>

#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class TDM;

namespace platform::db {
class Connection;
class Query;
}
namespace platform::ui {
class DatasetModel;
}
namespace importexport {
class DesktopTableImport;
}

class TImport_dialogForm : public QDialog {
    Q_OBJECT
public:
    TImport_dialogForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TImport_dialogForm() override;

    // The caller's query; set before showing.
    platform::db::Query* StorageZQuery = nullptr;
    // The caller's master right to delete the rows of that query's table,
    // asked before "delete all"; unset, the table is never emptied.
    std::function<bool()> TorlesJog;

    QLabel* Panel_cim = nullptr;
    QLabel* Label_File = nullptr;
    QTableView* FieldGrid = nullptr;
    QProgressBar* Gauge = nullptr;
    QPushButton* Inditas = nullptr;
    QPushButton* Megszakitas = nullptr;
    QPushButton* Kilepes = nullptr;

    importexport::DesktopTableImport* import() const { return m_import.get(); }
    // Opens `path` as the source, as if chosen in the dialog.
    void openSource(const QString& path);
    void InditasExecute();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Timer1Timer();
    void chooseSource();
    std::function<void()> guardedTimer();
    void setRunning(bool on);

    TDM& m_dm;
    std::unique_ptr<importexport::DesktopTableImport> m_import;
    platform::ui::DatasetModel* m_model = nullptr;
    bool m_stop = true;
    platform::db::Connection& m_conn; // the connection its creator gave it
};
