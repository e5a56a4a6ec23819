#pragma once

#include "data/windows/sztorno_dialog_form.h"

// "Számlával egytekintet alá eső okirat létrehozása": the text of a document
// that modifies an invoice's dates without touching its lines and totals.
class TSzEgytekOkirat_dialogForm : public TBizonylatOkDialogForm {
    Q_OBJECT
public:
    explicit TSzEgytekOkirat_dialogForm(TDM& dm, QWidget* parent = nullptr);
};
