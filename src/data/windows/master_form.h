#pragma once

// The window of the master-table editor: a grid of the table's rows, an edit
// panel under it, the standard actions with their captions, keys and the
// grid's pop-up menu, and (for row-limited tables) the filter panel with the
// page buttons. Every rule lives in the MasterEditor; a window of one table
// derives from MasterForm, gives the profile and hooks, and adds its edit
// controls with addEditRow().

#include <functional>
#include <memory>

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include "data/windows/lumaro_form.h"
#include "data/windows/master_editor.h"
#include "data/pick_contract.h"

class QAction;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

namespace platform::ui {
class DatasetModel;
}

namespace master {

class MasterForm : public LumaroForm {
    Q_OBJECT
public:
    // `dm`: the data module its wire file gave the window.
    MasterForm(TDM& dm, MasterProfile profile, MasterHooks hooks = {}, QWidget* parent = nullptr,
               platform::db::Connection* conn = nullptr);
    ~MasterForm() override;

    MasterEditor& editor() const { return *m_editor; }

    // -- the pick-mode protocol of callers --------------------------------------
    // Sets KeresettKod, the presets (filter values by parameter name) and
    // pick mode, shows the window modally and returns the pick.
    virtual pick::PickResult pickRow(const pick::PickRequest& request);

    // -- the window's parts (named as the program names them) ------------------
    QFrame* PanelFej = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QFrame* Panel_Also = nullptr;       // the edit panel
    QFrame* Panel_Szures = nullptr;     // filter panel (row-limited tables)
    QFrame* Panel_SzuresSav = nullptr;  // its bar
    QLabel* Label_limit = nullptr;
    QLabel* Label_Of_No = nullptr;
    QToolButton* ElsoLap = nullptr;
    QToolButton* ElozoLap = nullptr;
    QToolButton* KovetkezoLap = nullptr;
    QToolButton* UtolsoLap = nullptr;
    QToolButton* SzuresTorles = nullptr;
    QPushButton* RogzitesButton = nullptr;
    QMenu* PopupMenu = nullptr;

    QAction* Ujtetel = nullptr;
    QAction* Torles = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kivalaszt = nullptr;
    QAction* Kinyit = nullptr;
    QAction* Becsuk = nullptr;
    QAction* Frissit = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Export = nullptr;
    QAction* Import = nullptr;       // only for tables that import

    platform::ui::DatasetModel* model() const { return m_model; }
    bool isEditPanelOpen() const;
    bool isFilterPanelOpen() const;
    // Filter edits by parameter name.
    QLineEdit* filterEdit(const QString& param) const { return m_filterEdits.value(param); }
    // The image index of the Frissit action: 22 while the filters are not
    // applied yet, 7 otherwise.
    int frissitImageIndex() const;
    // The bar's colour is the highlight colour (a hidden filter blinks).
    bool isBarHighlighted() const { return m_barHighlighted; }
    // One step of the 500 ms blink timer.
    void blinkStep();

protected:
    // Adds a labelled control of the edit panel bound to `field` (the
    // mandatory-field check focuses it). The first one added is FirstField.
    void addEditRow(const QString& label, QWidget* control, const QString& field);
    // The name row of the edit panel: an edit bound to `field`, named
    // `editName`, and the "..." button of the multilingual data sheet on the
    // current record, whose language columns are named by `languagePrefix`
    // (empty: the record's own name columns). With `opensPanel` entering the
    // edit opens the panel.
    QLineEdit* addNameRow(const QString& label, QToolButton*& languageButton,
                          const QString& field = QStringLiteral("lang_0000040e"),
                          const QString& languagePrefix = QString(),
                          const QString& editName = QStringLiteral("FirstField"), bool opensPanel = true);
    // The multilingual data sheet on the current record: the columns named
    // by `prefix`, under `title` (empty: the window's title); the sheet
    // stores and gives up the record as the window's own actions do.
    void showLanguageSheet(const QString& prefix, const QString& title = QString());
    QFormLayout* editLayout() const { return m_editLayout; }

    // After the common set-up of a show: the editor opens its list.
    void FormShow() override;
    // Closing: the editor leaves pick mode and closes its list.
    void FormClose() override;
    // Esc gives up an edit; otherwise the later form leaves the window.
    bool EscapeKey() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether a filter narrows the list: the collapsed filter bar blinks
    // then. The editor's filters, unless the window keeps its own.
    virtual bool filterActive() const;

public:
    // Closing: refused while an open change is not given up.
    void done(int result) override;

private:
    void buildActions();
    void buildWidgets();
    void buildFilterPanel(QWidget* host);
    // The filter bar's height: what its controls need, at least the design's
    // (the bar is given it).
    int barHeight();
    void updateActions();
    void updatePaging();
    void updateSortIndicator();
    void openEditPanel(bool open);
    void toggleFilterPanel();
    void paintBar(bool highlighted);
    void focusFirstField();
    void gridKey(QKeyEvent* event, bool& handled);
    void checkDeactivation();

    std::unique_ptr<MasterEditor> m_editor;
    platform::ui::DatasetModel* m_model = nullptr;
    QFormLayout* m_editLayout = nullptr;
    QWidget* m_editHost = nullptr;
    QHash<QString, QWidget*> m_fieldWidgets;
    QString m_firstField;
    QHash<QString, QLineEdit*> m_filterEdits;
    QTimer* m_blink = nullptr;
    QToolBar* m_leftBar = nullptr;
    QToolBar* m_rightBar = nullptr;
    bool m_barHighlighted = false;
    bool m_filterOpen = false;
    bool m_editPanelOpen = true;

public:
    // Opens the filter panel to its design height or collapses it to its
    // bar, as a click on the bar does (a window that opens it on showing).
    void setFilterPanelOpen(bool open);
};

// The one picker over any master window: the window named by the slot is
// shown in pick mode and its pick returned.
class FormPicker : public pick::Picker {
public:
    explicit FormPicker(std::function<MasterForm*()> form) : m_form(std::move(form)) {}
    pick::PickResult pick(const pick::PickRequest& request) override;

private:
    std::function<MasterForm*()> m_form;
};

} // namespace master
