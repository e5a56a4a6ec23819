#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class QAction;
class QKeyEvent;
class QTableView;
class TDM;

// The pattern every window of the program follows: its creation is reported
// to the splash window; each show applies the user's look, opens the
// window's queries (by their tags) and restores the user's layout of its
// grids; each close closes the queries. A window class derives from it,
// builds its controls in its constructor, then calls FormCreate(). The data
// module (the user's settings, layouts and the main connection) comes from
// the window's creator.
class LumaroForm : public QDialog {
    Q_OBJECT
public:
    explicit LumaroForm(TDM& dm, QWidget* parent = nullptr);

    // Reports "Ablak létrehozása: " + the window's title to the splash.
    void FormCreate();
    // The grids whose layouts the window keeps (restored on show, stored by
    // SaveGridLayouts).
    void AddLayoutGrid(QTableView* grid);
    const QList<QPointer<QTableView>>& LayoutGrids() const { return m_grids; }
    // Stores the user's layout of every grid of the window (the action that
    // saves the columns).
    void SaveGridLayouts();
    // The window's name for the layouts (its object name).
    QString FormName() const { return objectName(); }
    // The data module the window was made with.
    TDM& formDataModule() const { return m_formDm; }

protected:
    // A window action named `name` (its object name, by which layouts and
    // tests find it) with `caption`, added to the window; stored in `action`.
    QAction* addWindowAction(QAction*& action, const char* name, const QString& caption);

    // Esc runs EscapeKey(); with SetEnterMovesFocus(true) Enter moves on to
    // the next control, as Tab would. Other keys go to the dialog.
    void keyPressEvent(QKeyEvent* e) override;
    // What Esc does; true when handled (false: the dialog's own, rejecting).
    virtual bool EscapeKey() { return false; }
    void SetEnterMovesFocus(bool on) { m_enterMovesFocus = on; }

    // The "Segítség" items of `window`: shown when the settings name the
    // maker's help address (the main page for an item with no page of its
    // own), hidden otherwise. Every showing of a form runs it.
    static void wireHelpItems(QWidget* window);

    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* e) override;
    // Handlers a window adds its own steps to (after the common ones).
    virtual void FormShow() {}
    virtual void FormClose() {}

private:
    void closeQueries();
    TDM& m_formDm;
    QList<QPointer<QTableView>> m_grids;
    bool m_open = false;
    bool m_enterMovesFocus = false;
};
