#pragma once

// The linked-item picker "Tételtörzs": a second, complete item window that
// the item window opens to choose the item of a linked-item row. It behaves
// as the item window except where it holds less: no product-fee tab, the
// properties tab always shown, the packaging unit as an editable list of
// the values in use, and a side grid of the warehouses with free stock only.

#include "items/tetel_form.h"

class QComboBox;

namespace items {

class TTetelForm_ : public TTetelForm {
    Q_OBJECT
public:
    explicit TTetelForm_(TDM& dm, QWidget* parent = nullptr);

    // The pick of a linked item: the row's current linked item in, the
    // chosen one out (empty: none). Only the code is needed.
    QString kapcsoltValasztas(const QString& kod);

    QComboBox* DBComboBox_csomagolasi_egyseg = nullptr;

protected:
    void FormShow() override;

private:
    void fulak();
    TDM& m_dm;
};

} // namespace items
