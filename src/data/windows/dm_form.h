#pragma once

// A window that reads and writes through the data module its wire file
// gives it: the common head of such windows (the base and the module they
// keep), so that each window declares only its own controls.

#include "data/windows/lumaro_form.h"

class TDM;

class DmForm : public LumaroForm {
    Q_OBJECT
protected:
    DmForm(TDM& dm, QWidget* parent);

    TDM& m_dm; // the data module its wire file gave it
};
