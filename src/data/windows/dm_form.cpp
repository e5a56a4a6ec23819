#include "data/windows/dm_form.h"

DmForm::DmForm(TDM& dm, QWidget* parent)
    : LumaroForm(parent)
    , m_dm(dm)
{
}
