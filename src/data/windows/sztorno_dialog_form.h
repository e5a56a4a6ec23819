#pragma once

#include <QtWidgets/QDialog>

class TDM;

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// What the storno dialog and the modifying document's dialog share: a
// question naming the document, a memo the caller may pre-fill, and the
// record, exit and help actions. The caller gives the number and the
// pre-filled text (Start), shows the window modally and reads OkMemo
// afterwards. Both windows are fixed in size, stay on top and centre on
// their owner.
class TBizonylatOkDialogForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    // The document's number and the text the memo starts with (empty: an
    // empty memo). The memo is filled at once and again when the window is
    // shown; the pre-filled text is forgotten when the window closes.
    void Start(const QString& bizonylatszam, const QString& elotoltott);

    QPlainTextEdit* OkMemo = nullptr;
    QLabel* Label_biztkerdes = nullptr;
    // The same label under its earlier name.
    QLabel* Label_bizonylat = nullptr;
    // Closes the window with OK.
    QAction* Rogzites = nullptr;
    // Closes the window with Cancel.
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    // The buttons of the record and exit actions.
    QPushButton* RogzitesButton = nullptr;
    QPushButton* MegsemButton = nullptr;

    // The text the memo starts with until the window closes.
    const QString& ElotoltottSzoveg() const { return m_elotoltott; }

protected:
    // `kerdesVege` follows the number in the question label; the controls
    // between the explanation and the memo come from the window.
    TBizonylatOkDialogForm(TDM& dm, QWidget* parent, const QString& name, const QString& title, const QString& magyarazat,
                           const QString& kerdesVege, const QString& rogzitesSzoveg);
    // Where a window adds its own controls, between the memo and the buttons.
    QVBoxLayout* Torzs() const { return m_torzs; }
    // Fills the memo from the pre-filled text, the caret at its start.
    virtual void MemoToltes();
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    QString m_elotoltott;
    QString m_kerdesVege;
    QVBoxLayout* m_torzs = nullptr;
};

// "Bizonylat sztornózás": the reason of a storno, and whether the payments of
// the document are revoked (CheckBox_penzugy, kept as the caller set it) and
// the storno dated now (CheckBox_jelen, cleared at every start and show).
class TSztorno_dialogForm : public TBizonylatOkDialogForm {
    Q_OBJECT
public:
    explicit TSztorno_dialogForm(TDM& dm, QWidget* parent = nullptr);

    void Start(const QString& bizonylatszam, const QString& elotoltottOk);

    QCheckBox* CheckBox_penzugy = nullptr;
    QCheckBox* CheckBox_jelen = nullptr;

protected:
    void MemoToltes() override;
};
