#pragma once

// A save check of a master window that failed: the message under "Tétel
// felviteli hiba", the focus on the field's control, nothing written.

#include "data/windows/master_editor.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"

namespace partners {

[[noreturn]] inline void RefuseField(master::MasterEditor& ed, const QString& field, const QString& text)
{
    platform::ui::showMessage(text, QStringLiteral("Tétel felviteli hiba"));
    emit ed.focusField(field);
    throw platform::db::SilentAbort();
}

} // namespace partners
