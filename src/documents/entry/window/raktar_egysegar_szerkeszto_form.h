#pragma once

// The price picker of a line ("Egységár szerkesztő"): the base prices, the
// item's offers and a discount; OK hands the result to the caller. The
// rules are the session's EgysegarSzerkeszto; this window binds them.

#include <optional>

#include <QtWidgets/QDialog>

#include "documents/entry/session/price_dialogs.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::entry {

class TRaktar_EgysegarSzerkesztoForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    TRaktar_EgysegarSzerkesztoForm(TDM& dm, bool listaarrolIndul, QWidget* parent = nullptr);

    EgysegarSzerkeszto adatok;

    // Shows the picker modally for the item `tetelKod` with the list price,
    // the hidden total and the current value; the value chosen (nullopt:
    // cancelled).
    static std::optional<platform::Decimal> valaszt(TDM& dm, bool listaarrolIndul, const platform::Decimal& listaar,
                                                    const platform::Decimal& vegosszeg, int tetelKod,
                                                    const platform::Decimal& ertek, QWidget* parent);

    QRadioButton* RadioButton_alapert = nullptr;
    QRadioButton* RadioButton_jelenlegi = nullptr;
    QRadioButton* RadioButton_rejtett = nullptr;
    QRadioButton* RadioButton_valasztott = nullptr;
    QLineEdit* Edit_alapert = nullptr;
    QLineEdit* Edit_jelenlegi = nullptr;
    QLineEdit* Edit_jelenlegi_egyesegar_kedvezmeny = nullptr;
    QLineEdit* Edit_rejtett = nullptr;
    QLineEdit* RxCalcEdit_kedv = nullptr;
    QLineEdit* Edit_eredmeny = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* RogzitButton = nullptr;
    QPushButton* KilepesButton = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choiceChanged();
    void showResult();
    bool m_listaarrolIndul;
};

} // namespace documents::entry
