#pragma once

// "NAV kommunikációs napló": the online-invoice sender's log of reported
// documents. The user filters and searches it, previews the reported
// document, looks at the three XML texts, copies the transaction id, prints
// the list and hides a transaction so that the sender reports the invoice
// again.

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QDateTime>

#include "data/windows/dm_form.h"
#include "tax/nav_log.h"

class TDM;

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTemporaryFile;
class QToolButton;

namespace platform::db {
class Connection;
class ReadOnlyQuery;
}
namespace platform::ui {
class DatasetModel;
}

namespace tax {

class Tnav_invoicesForm : public DmForm {
    Q_OBJECT
public:
    // `conn`: the connection the log is read on.
    Tnav_invoicesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~Tnav_invoicesForm() override;

    platform::db::ReadOnlyQuery* nav_invoices_ZQuery = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_bizonylatszam = nullptr;
    QRadioButton* RadioButton_mind = nullptr;
    QRadioButton* RadioButton_hibas = nullptr;
    QRadioButton* RadioButton_eredmenyes = nullptr;
    QRadioButton* RadioButton_uton = nullptr;
    QRadioButton* RadioButton_toroltek_igen = nullptr;
    QRadioButton* RadioButton_toroltek_nem = nullptr;
    QCheckBox* CheckBox_csak_kerdeses_sorok = nullptr;
    QToolButton* SzuresTorles = nullptr;
    QMenu* PopupMenu = nullptr;

    QAction* Frissit = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Bizonylat = nullptr;
    QAction* kuldemeny_megjelenitese = nullptr;
    QAction* nyugta_megjelenitese = nullptr;
    QAction* valasz_megjelenitese = nullptr;
    QAction* Torles = nullptr;
    QAction* Elnyomas = nullptr;
    QAction* ActionTransIdCopyClip = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // The sort: a key of NavLogSortExpression and 1 descending, 2 ascending.
    QString RendezoMezo = QStringLiteral("bizonylatszam");
    int RendezesIrany = 2;

    // The clock the filter defaults are taken from (tests fix it).
    std::function<QDateTime()> clock;
    // Opens an XML copy with the desktop's program for XML files.
    std::function<bool(const QString& path)> openFile;

    // Sets the filter controls (the main window's warning panels); the list
    // is read at the next show or refresh.
    void Preset(const NavLogFilter& filter);
    // The filter the controls hold.
    NavLogFilter CurrentFilter() const;
    // The filter defaults, then a refresh.
    void SzuresTorlesClick();

    void FrissitExecute();
    // True while a filter change waits for a refresh.
    bool RefreshPending() const { return m_pending; }
    // A click on the title of a grid column (by its field name).
    void SortByField(const QString& fieldName);
    void NyomtatasExecute();
    void BizonylatExecute();
    // Writes the column's object of the current row into a file of its own
    // in the temporary folder and opens it; the file goes when the window
    // closes. Returns its path (empty when nothing was shown).
    QString ShowXml(const QString& column);
    void TorlesExecute();
    void ElnyomasExecute();
    void ActionTransIdCopyClipExecute();

    // The current row as the list read it; key 0 when the list is empty.
    NavLogRow CurrentRow() const;
    // Paths of the XML copies shown since the window was opened.
    QStringList XmlCopies() const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void markPending();
    void applyDefaults();
    void updateActions();
    QDateTime now() const;

    platform::db::Connection& m_conn;
    platform::ui::DatasetModel* m_model = nullptr;
    std::vector<std::unique_ptr<QTemporaryFile>> m_xmlFiles;
    bool m_pending = false;
    bool m_syncing = false;
};

} // namespace tax
