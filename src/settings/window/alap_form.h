/*
 * Declares a tabbed settings form whose state is split between its widgets and a few private
 * members. Text, switches and printer choices sit in the public widget pointers, while colours,
 * the label template and the look values are kept in private fields beside them. collect() returns
 * the settings as one IniFunct::TMainTable by value and, being const, cannot reassign the form's
 * own fields. Callers learn the outcome through isChanged() and restartNeeded(), which just read
 * flags.
 */
#pragma once

#include <functional>

#include <QtCore/QVariantMap>
#include <QtGui/QColor>

#include "data/ini_funct_settings.h"
#include "data/windows/lumaro_form.h"

// Forward declarations are enough here because these types appear only as pointers or references;
// a source file that calls their members must include the full headers.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDM;

// "Alap beállítások": this workstation's printers, switches, folders and
// database connection (the two ini files, written on saving with one audit
// row per change), the logged-in user's own look columns, and for an
// administrator the online-invoice sender's autostart.
class TAlapForm : public LumaroForm {
    Q_OBJECT
public:
    // The form keeps dm as a reference in m_dm, so the TDM object must outlive the form.
    explicit TAlapForm(TDM& dm, QWidget* parent = nullptr);

    void MentesExecute();
    void VisszavonasExecute();
    bool isChanged() const { return m_changed; }
    bool restartNeeded() const { return m_restart; }

    // Seams of the platform's dialogs and of the program's end (tests set them).
    std::function<QColor(const QColor& current)> chooseColour;
    // Calling an empty std::function throws std::bad_function_call, so a replacement for any of
    // these three must be a real callable.
    std::function<QString(const QString& caption)> chooseFolder;
    std::function<void()> endProgram;

    QTabWidget* PageControl = nullptr;
    QComboBox* ComboBoxPrinter = nullptr;
    QComboBox* ComboBoxKomissioPrinter = nullptr;
    QComboBox* ComboBoxPrinterNyugta = nullptr;
    QComboBox* ComboBoxPrinterPDF = nullptr;
    QComboBox* ComboBoxPrinterCimke = nullptr;
    QComboBox* ComboBoxPrinterBoritek = nullptr;
    QComboBox* ComboBoxPrinterSzamla = nullptr;
    // The empty braces set all five slots to nullptr. Passed to copiesChanged() or
    // mainPrinterChanged(), the array decays to a pointer to its first slot and its length is
    // lost, so a change of size here must be matched there and in ComboBoxPrinterSzallitoN.
    QComboBox* ComboBoxPrinterSzamlaN[5] = {};
    QComboBox* ComboBoxPrinterSzallito = nullptr;
    QComboBox* ComboBoxPrinterSzallitoN[5] = {};
    QWidget* PanelSzamlaPeldanyok = nullptr;
    QWidget* PanelSzallitoPeldanyok = nullptr;
    QComboBox* ComboBoxPrinterSzamlaFormat = nullptr;
    QCheckBox* CheckBox_MATRIX_PrinterSzamla = nullptr;
    QCheckBox* CheckBox_MATRIX_PrinterSzallito = nullptr;
    // Despite the name this is a combo box, so the choice is one current item, not a set of
    // buttons.
    QComboBox* RadioGroupBoritekHelye = nullptr;
    QComboBox* RadioGroupBoritekTalca = nullptr;
    QCheckBox* CheckBox_bizprint = nullptr;
    QPushButton* Shape_sorkiemeles = nullptr;
    QPushButton* Shape_sorkiemeles_bizonylaton = nullptr;
    QComboBox* ComboBox_komissio_forditas_automatikusan = nullptr;
    QComboBox* ComboBox_ping = nullptr;
    QComboBox* ComboBoxCimke_aut_nyomtatas = nullptr;
    QSpinBox* SpinEdit_komissiopolckezelesraktar = nullptr;
    QLineEdit* Edit_raktar_kod = nullptr;
    QLineEdit* Edit_abev_inditofajl = nullptr;
    QLineEdit* Edit_abev_import_konyvtar = nullptr;
    QLineEdit* Edit_tetel_kereses_sor2 = nullptr;
    QLineEdit* Edit_GLS_import_konyvtar = nullptr;
    QLineEdit* Edit_Posta_import_konyvtar = nullptr;
    QLineEdit* Edit_expressone_import_konyvtar = nullptr;
    QLineEdit* Edit_szamla_archivalas = nullptr;
    QCheckBox* CheckBox_Readonly = nullptr;
    QLineEdit* Edit_host = nullptr;
    QLineEdit* Edit_database = nullptr;
    QComboBox* ComboBox_protocol = nullptr;
    QLineEdit* Edit_user = nullptr;
    QLineEdit* Edit_password = nullptr;
    QLineEdit* Edit_port = nullptr;
    QPushButton* BitBtn_port = nullptr;
    QComboBox* LookColorMain = nullptr;
    QPushButton* Shape_color_sajat_bolt_keszlet = nullptr;
    QWidget* Panel_online = nullptr;
    QLabel* Label_online = nullptr;
    QPushButton* SpeedButton_online_ON = nullptr;
    QPushButton* SpeedButton_online_OFF = nullptr;
    QPushButton* SpeedButton_online_kezi = nullptr;
    QTreeWidget* TreeMatrix = nullptr;
    QAction* Mentes = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* onlineszamla = nullptr;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* buildPrinters();
    QWidget* buildOperation();
    QWidget* buildConnection();
    QWidget* buildTemplates();
    QComboBox* printerCombo(const char* name);
    QComboBox* choiceCombo(const char* name, const QStringList& items);
    // edit is a reference to a pointer, so the caller's own field can be filled in as well as a
    // pointer returned.
    QLineEdit* folderEdit(QWidget* parent, QLineEdit*& edit, const char* name, bool pickOnly);
    void ReadFromDisk();
    IniFunct::TMainTable collect() const;
    void setChanged(bool on);
    void setPrinter(QComboBox* combo, const QString& printer);
    void copiesChanged(QComboBox* main, QComboBox* const* copies);
    void mainPrinterChanged(QComboBox* main, QComboBox* const* copies);
    void setCopiesPanel(QWidget* panel, bool open);
    // colour is taken by reference so that the pick can be written straight into the caller's
    // field; showColour() gets a copy and cannot alter it.
    void pickColour(QPushButton* shape, int& colour, bool lightOnly);
    void showColour(QPushButton* shape, int colour);
    void pickLabelTemplate();
    void autostart(bool on);
    void showAutostart();
    void startSender();
    void openTemplate(QTreeWidgetItem* item);
    void lookChanged(const QString& column, const QVariant& value);

    TDM& m_dm;
    QVariantMap m_look;
    // A map holds one value per key, so a column changed twice takes up one entry, not two.
    QVariantMap m_lookChanged;
    // The hash stores plain pointers: removing an entry or clearing it does not delete the combo
    // box.
    QHash<QString, QComboBox*> m_lookCombos;
    int m_colourForms = 0;
    int m_colourDocuments = 0;
    int m_colourOwnStock = 0;
    int m_labelTemplate = 0;
    QString m_labelTemplateName;
    QTimer* m_timer = nullptr;
    bool m_loading = false;
    bool m_changed = false;
    bool m_restart = false;
};
