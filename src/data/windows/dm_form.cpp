/*
 * Passes the data module to the base window and keeps a reference.
 */
#include "data/windows/dm_form.h"

DmForm::DmForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
}
