#pragma once

// "Címke karbantartó": the label designer. The window draws the model of
// printing/labels/designer_model.h and hands it its pointer events; the
// object data, save and page set-up dialogs are here too.

#include <functional>
#include <vector>

#include <QtWidgets/QDialog>

#include "data/windows/lumaro_form.h"
#include "printing/labels/designer_model.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TDM;
namespace platform::db {
class Connection;
}

namespace printing::labels {

class DesignerObject;
class DesignerLabel;
class DesignerPaper;

class TDesignerForm : public LumaroForm {
    Q_OBJECT
public:
    TDesignerForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TDesignerForm() override;

    TDesignerModel& model() { return m_model; }
    QString LabelName() const { return m_model.LabelName; }

    // The layout chosen in the picker (0: none); unset: the layout picker.
    std::function<int()> chooseLayout;

    QAction* NEWPage = nullptr;
    QAction* LOAD = nullptr;
    QAction* SAVE = nullptr;
    QAction* ZOOMIN = nullptr;
    QAction* ZOOMOUT = nullptr;
    QAction* FULLSCR = nullptr;
    QAction* PAGEPROP = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Torles = nullptr;
    QAction* Tulajdonsagok = nullptr;

    QToolButton* SpeedButton_Arrow = nullptr;
    std::vector<QToolButton*> ToolButtons; // one per object kind

    QComboBox* EditFontName = nullptr;
    QSpinBox* EditFontSize = nullptr;
    QToolButton* BoldButton = nullptr;
    QToolButton* ItalicButton = nullptr;
    QToolButton* UnderlineButton = nullptr;
    QToolButton* StrikeOutButton = nullptr;
    QToolButton* AlignLeftButton = nullptr;
    QToolButton* AlignCenterButton = nullptr;
    QToolButton* AlignRightButton = nullptr;
    QDoubleSpinBox* EditX = nullptr;
    QDoubleSpinBox* EditY = nullptr;
    QDoubleSpinBox* EditWidth = nullptr;
    QDoubleSpinBox* EditHeight = nullptr;
    QCheckBox* CheckAutoSize = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QMenu* ObjectMenu = nullptr;

    // The on-screen objects and the designed label (tests press on them).
    QWidget* labelWidget() const;
    QWidget* objectWidget(int index) const;

    // Redraws: the sheet, the objects (-1: all), the property bar.
    void RefreshDisplay();
    void RefreshObjects(int index);
    void RefreshPanelProperties();

    // Edits an object's data (the object data dialog, or a picture file for
    // a static picture); true when something was stored.
    bool ObjectData(int index);

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class DesignerObject;
    friend class DesignerLabel;
    friend class DesignerPaper;
    void buildActions();
    void buildPropertyBar(QWidget* bar);
    void syncObjects();
    void selectTool(const QString& kind);
    void pageProperties();
    void editSelected(const std::function<void(TRD_Objects_Properties&)>& change);

    TDM& m_dm;
    TDesignerModel m_model;
    DesignerPaper* m_paper = nullptr;
    DesignerLabel* m_label = nullptr;
    std::vector<DesignerObject*> m_objects;
    bool m_filling = false;
    platform::db::Connection& m_conn; // the connection its creator gave it
};

// "Objektum adat": the text, field or barcode type of one object.
class TReportDesigner_CimkeAdatDialogForm : public QDialog {
    Q_OBJECT
public:
    TReportDesigner_CimkeAdatDialogForm(TDM& dm, QWidget* parent = nullptr);
    // Shows the rows the kind needs, with the current values.
    void Prepare(const TRD_Objects_Properties& o);
    // The values after "Rögzít".
    void Apply(TRD_Objects_Properties& o) const;

    QLineEdit* EditSzoveg = nullptr;
    QComboBox* ComboVonalkod = nullptr;
    QComboBox* ComboMezo = nullptr;

private:
    TDM& m_dm;
    QString m_kind;
    QWidget* m_szovegSor = nullptr;
    QWidget* m_vonalkodSor = nullptr;
    QWidget* m_mezoSor = nullptr;
};

// "Címke adatok mentése": the name to save under; a stored name is
// replaced only when the user agrees.
class TReportDesigner_CimkeSaveDialogForm : public QDialog {
    Q_OBJECT
public:
    TReportDesigner_CimkeSaveDialogForm(platform::db::Connection& conn, QWidget* parent = nullptr);
    QLineEdit* NevEdit = nullptr;
    // "Mentés": closes with OK unless the user keeps a stored name.
    void Mentes();

private:
    platform::db::Connection& m_conn;
};

// "Lap beállítások": the ten page values.
class TFormDesigner_PageSetup : public QDialog {
    Q_OBJECT
public:
    explicit TFormDesigner_PageSetup(QWidget* parent = nullptr);
    void setValues(const TCimkeLap& lap);
    TCimkeLap values(const TCimkeLap& base) const;
    std::vector<QDoubleSpinBox*> Edits; // in the order of the captions
};

// The fields offered for data objects: field name and what the dialog
// shows for it (its display label, or its name).
std::vector<std::pair<QString, QString>> offeredFields(TDM& dm);

} // namespace printing::labels
