#pragma once

// "Raktár mozgás bizonylat készítés": the one window in which every kind of
// stock-movement document is made. The rules live in its DocumentSession;
// the window shows the session's document and profile, runs its timers and
// passes the user's keys and clicks on.

#include <functional>
#include <memory>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtWidgets/QDialog>

#include "documents/entry/session/document_session.h"
#include "documents/entry/window/widget_names.h"

class TAboutBox;

class TRaktarmozgasForm : public QDialog {
    Q_OBJECT
public:
    // FormCreate: reports "Ablak létrehozása: " + caption to the splash when
    // one is given.
    explicit TRaktarmozgasForm(TDM& dm, QWidget* parent = nullptr, TAboutBox* splash = nullptr);
    ~TRaktarmozgasForm() override;

    documents::entry::DocumentSession& session() { return *m_session; }
    // The selling-price review a saved goods receipt opens (modal, for its
    // key); the window registers set it at start-up. Unset: none opens.
    static std::function<void(int kod)>& egysegarEllenorzoAblak();
    // The hand-over paper of a saved work sheet, for its key; the shell sets
    // it at start-up (this window does not print). Unset: nothing prints.
    static std::function<void(int kod)>& munkalapAtvetelNyomtatas();

    // -- type buttons
    QToolButton* typeButton(int kind) const { return m_typeButtons.value(kind, nullptr); }
    // Sets a type button down without a click (menu entries, callers).
    void pressTypeButton(int kind);
    void SpeedButton_17Click(int kind);
    void ChangeProfile(int kind = 0) { m_session->ChangeProfile(kind); }
    void ClearTempTable() { m_session->ClearTempTable(); }
    // Cancels the pending line.
    void VisszavonasExecute();
    void FormShow();
    void Timer5Timer() { m_session->Timer5Timer(); }
    // Focus on the first field the user fills (only while on screen).
    void StartSetFocus();

    // Loads the user's grid layout of a kind; IniFunct::LoadGridLayout unless
    // another is set.
    using GridLayoutLoader = std::function<void(const QString& formName, QTableView* grid)>;
    void setGridLayoutLoader(GridLayoutLoader loader) { m_gridLayoutLoader = std::move(loader); }
    // The layout key loaded last ("RaktarmozgasForm" + kind).
    const QString& gridLayoutKey() const { return m_gridLayoutKey; }

    // -- controls, by their names
    QWidget* control(const QString& name) const;
    QAction* action(const QString& name) const { return m_actions.value(name, nullptr); }
    QTableView* DBGridMAIN = nullptr;
    QWidget* Panel_top = nullptr;
    QLabel* PanelMindigFej = nullptr;
    QWidget* Panel_bizonylat = nullptr;
    QWidget* Panel_fej = nullptr;
    QWidget* Panel_fej2 = nullptr;
    QWidget* Panel_megjegyzes_csak_komissio = nullptr;
    QWidget* Panel_csak_munkalap = nullptr;
    QWidget* Panel_elozmeny = nullptr;
    QWidget* Panel_vegosszeg = nullptr;
    QLabel* Label_elozmeny_bizonylat = nullptr;
    QLabel* Label_elozmeny_bizonylat_fajta = nullptr;
    QLabel* Label_partner_kod = nullptr;
    QLineEdit* DBEdit_partner_nev = nullptr;
    QComboBox* DBLookupComboBox_mn = nullptr;
    QComboBox* DBLookupComboBox_forras = nullptr;
    QComboBox* DBLookupComboBox_cel = nullptr;
    QLineEdit* DBEdit_Osszeg = nullptr;
    QList<QLabel*> totalLabels; // DBText1 .. DBText4
    QTimer* Timer5 = nullptr;
    QTimer* Timer_bizonylat = nullptr;
    QTimer* Timer_Foglalas = nullptr;
    QTimer* Timer_Rendeles = nullptr;
    QTimer* Timer_szallito = nullptr;
    // The action bars: document (bottom left), window (bottom right), line
    // and undo; the grid's popup menu.
    QToolBar* ActionToolBar1 = nullptr;
    QToolBar* ActionToolBar2 = nullptr;
    QToolBar* ActionToolBar3 = nullptr;
    QToolBar* ActionToolBar4 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // The temporary second window while it is open.
    std::unique_ptr<TRaktarmozgasForm> UjAblak;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void buildActions(QVBoxLayout* root);
    void applyButtonStates();
    // Delete and F5 on the grid; true when the key was used.
    bool DBGridMAINKeyDown(QKeyEvent* e);
    void DBGridMAINTitleBtnClick(int column);
    void openUjAblak(int kind);
    // The label, total and focus handlers; true when the event was used.
    bool labelAndFocusEvent(QObject* watched, QEvent* e);
    QWidget* tagged(QWidget* w);
    void applyProfile();
    void applyActions();
    void bindTotals(const QStringList& fields);
    void updateColumns();
    void layMemos();
    void Timer_bizonylatTimer();
    void openStrip();
    void blink(QAction* action);
    void FormKeyPress(QKeyEvent* e);
    void FormClose();

    std::unique_ptr<documents::entry::DocumentSession> m_session;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QAction*> m_actions;
    QHash<int, QToolButton*> m_typeButtons;
    QButtonGroup* m_typeGroup = nullptr;
    QList<QWidget*> m_tagged;
    platform::ui::DatasetModel* m_model = nullptr;
    GridLayoutLoader m_gridLayoutLoader;
    QString m_gridLayoutKey;
    bool m_closing = false;
    bool m_closeAfterSave = false; // a saved document closes without the question
};
