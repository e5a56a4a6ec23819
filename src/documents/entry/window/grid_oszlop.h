#pragma once

// One shown column of a dialog's grid: field, Hungarian title, width,
// place and, when the field's own is not wanted, a display format.

#include "platform/widgets/dataset_model.h"

namespace documents::entry {

inline platform::ui::GridColumn oszlop(const QString& mezo, const QString& cim, int szelesseg, int hely,
                                       const QString& formatum = {})
{
    platform::ui::GridColumn c;
    c.fieldName = mezo;
    c.title = cim;
    c.width = szelesseg;
    c.position = hely;
    c.displayFormat = formatum;
    return c;
}

} // namespace documents::entry
