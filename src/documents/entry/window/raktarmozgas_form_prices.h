#pragma once

// The price dialogs of the document-entry window: the price picker behind
// the line's price button, the total modifier behind the header's totals
// and the shipping-cost split, put on the session's hooks.

#include <QtCore/QString>

class TRaktarmozgasForm;

namespace documents::entry {

// Sets the session's price, split, item-pick and barcode hooks, connects
// the price and item buttons and the offers' blinking.
void attachPriceDialogs(TRaktarmozgasForm& form);
// The total modifier for the header's total field `mezo`, modal.
void openTotalModifier(TRaktarmozgasForm& form, const QString& mezo);
// The shipping-cost split, modal; the action's image follows the cost.
void openShippingSplit(TRaktarmozgasForm& form);

} // namespace documents::entry
