#pragma once

// "Ármódosítás képlet alapján történő árazás mellett": a wanted unit price of
// a price kind computed by formula turned back into the formula's input on
// the item window's current item (the last purchase price or one of the two
// margins). The change is stored by the item window's own Rögzítés.

#include "data/windows/lumaro_form.h"
#include "platform/decimal/decimal.h"

class QAction;
class QLineEdit;

namespace items {

class TetelTorzs;

// Sets the input of the formula of `automatikusErtek` on the item row of
// `torzs` (put into edit when it is not yet) so that the formula gives
// `ar`: "1" the last purchase price, "2" the margin, "3" the minimum
// margin. Any other kind, or a margin over a last purchase price of 0 (it
// has no result), changes nothing: false.
bool egysegarVisszaszamitas(TetelTorzs& torzs, const QString& automatikusErtek, const platform::Decimal& ar);

class TTetel_egysegarmodositoForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TTetel_egysegarmodositoForm(TetelTorzs& torzs, QWidget* parent = nullptr);

    // The wanted price shown in "Egységár:" when the window opens.
    platform::Decimal Egysegar;

    QLineEdit* Edit_egysegar = nullptr;
    QLineEdit* DBEdit_haszonkulcs = nullptr;
    QLineEdit* DBEdit_minimum_haszonkulcs = nullptr;
    QLineEdit* DBEdit_utolso_beszerzesi_ar = nullptr;
    QAction* Szamit = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool EscapeKey() override;

private:
    TetelTorzs& m_torzs;
};

} // namespace items
