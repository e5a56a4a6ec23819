#pragma once

// A save check of a master window that failed: the message under "Tétel
// felviteli hiba", the focus on the field's control, nothing written.

#include "data/windows/master_editor.h"

namespace partners {

[[noreturn]] inline void RefuseField(master::MasterEditor& ed, const QString& field, const QString& text)
{
    emit ed.focusField(field);
    master::refuse(text, QStringLiteral("Tétel felviteli hiba"));
}

} // namespace partners
