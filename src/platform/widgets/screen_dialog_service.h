#pragma once

#include "platform/ui/dialog_service.h"

namespace platform::widgets {

// QMessageBox on screen, Hungarian button texts.
class ScreenDialogService : public platform::ui::DialogService {
public:
    platform::ui::DialogButton show(const platform::ui::DialogRequest& request) override;
    int choose(const platform::ui::ChoiceRequest& request) override;
    void beep() override;
};

// Makes the on-screen service the default one (see setDefaultDialogService).
// Every program linking this library runs it before main.
void installScreenDialogs();

} // namespace platform::widgets
