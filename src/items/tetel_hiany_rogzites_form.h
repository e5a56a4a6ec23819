#pragma once

// "Tétel hiány rögzítés": asks for the warehouse and the note of a shortage
// mark of one item. It only collects the two values; the item window stamps
// the time and stores the note on the item's stock row.

#include "data/windows/lumaro_form.h"

class TDM;
class QAction;
class QLineEdit;
class QPushButton;

namespace items {

class Ttetel_hiany_rogzitesForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Ttetel_hiany_rogzitesForm(TDM& dm, QWidget* parent = nullptr);

    int TetelKod = 0;
    // Kept from one opening to the next; 0: none chosen yet.
    int RaktarKod = 0;

    // Shows the window modally for `tetelKod`: true on "Rögzítés (F10)",
    // with the chosen warehouse (0 when none) and the note.
    bool rogzites(int tetelKod, int& raktarKod, QString& megjegyzes);

    QLineEdit* Edit_tetel_nev = nullptr;
    QLineEdit* Edit_raktar = nullptr;
    QPushButton* Button_raktar = nullptr;
    QLineEdit* Edit_megjegyzes = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;
    bool EscapeKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void raktarNev();
    TDM& m_dm;
};

} // namespace items
