#pragma once

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// What the storno dialog and the modifying document's dialog share: a
// heading naming the document, a memo pre-filled by the caller, and the
// record and cancel buttons. The caller gives the number and the pre-filled
// text (Start), shows the window and reads OkMemo afterwards.
class TBizonylatOkDialogForm : public QDialog {
    Q_OBJECT
public:
    // What the window does when it is shown: the memo holds the pre-filled
    // text and the heading names the document.
    void Start(const QString& bizonylatszam, const QString& elotoltott);

    QPlainTextEdit* OkMemo = nullptr;
    QLabel* Label_bizonylat = nullptr;
    // The record action: closes the window with OK.
    QPushButton* RogzitesButton = nullptr;
    QPushButton* MegsemButton = nullptr;

protected:
    // `fejlecVege` follows the number in the heading.
    TBizonylatOkDialogForm(QWidget* parent, const QString& name, const QString& title, const QString& memoLabel,
                           const QString& fejlecVege);
    // Where a window adds its own controls, between the memo and the buttons.
    QVBoxLayout* Torzs() const { return m_torzs; }
    void done(int result) override;

private:
    QString m_elotoltott;
    QString m_fejlecVege;
    QVBoxLayout* m_torzs = nullptr;
};

// "Bizonylat sztornózás": the reason of a storno, and whether the payments of
// the document are revoked (CheckBox_penzugy, kept as the caller set it) and
// the storno dated now (CheckBox_jelen, cleared at every start).
class TSztorno_dialogForm : public TBizonylatOkDialogForm {
    Q_OBJECT
public:
    explicit TSztorno_dialogForm(QWidget* parent = nullptr);

    void Start(const QString& bizonylatszam, const QString& elotoltottOk);

    QCheckBox* CheckBox_penzugy = nullptr;
    QCheckBox* CheckBox_jelen = nullptr;
};
