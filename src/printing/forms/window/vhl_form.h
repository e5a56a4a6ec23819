#pragma once

// "Nyomtatvány": the variables of a printed form typed in before its print,
// one row per variable in position order, each with the input of its type.

#include <QtCore/QList>
#include <QtWidgets/QDialog>

#include "printing/forms/vhl_valtozok.h"

class QLineEdit;
class QPushButton;
class TDM;

namespace printing::forms {

class TVHLForm : public QDialog {
    Q_OBJECT
public:
    explicit TVHLForm(TDM& dm, QWidget* parent = nullptr);

    int NyomtatvanyKod = 0;
    int PartnerKod = 0;
    int CimkeSzelesseg = 100;

    // Builds the rows (on every showing); false when a caption is too long
    // (the message has been shown and the window closes with cancel).
    bool Epit();
    // "Rögzítés <F10>": stores the values and closes with OK.
    void Rogzites();
    // The input controls in creation order (null for a new-line row).
    const QList<QWidget*>& Inputok() const { return m_inputok; }
    // The value an input stores.
    QString Ertek(int i) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDM& m_dm;
    QWidget* m_sorok = nullptr;
    QPushButton* m_rogzites = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QList<VhlValtozo> m_valtozok;
    QList<QWidget*> m_inputok;
};

} // namespace printing::forms
