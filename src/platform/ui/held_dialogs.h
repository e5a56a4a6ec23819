#pragma once

#include <vector>

#include "platform/ui/dialog_service.h"

namespace platform::ui {

// Holds the boxes shown while a transaction is open, for showing once it
// has ended: a message, warning or error waits; a question is not asked and
// gets its escape answer, as a run without a window takes it. Log entries go
// on to the service that was in use when the holder was made.
class HeldDialogs : public DialogService {
public:
    HeldDialogs();
    DialogButton show(const DialogRequest& request) override;
    int choose(const ChoiceRequest& request) override;
    void logged(const QString& entry) override;
    // The held boxes, oldest first; the holder is empty afterwards.
    std::vector<DialogRequest> take();
    // Shows the held boxes through the service in use, and forgets them.
    void showHeld();

private:
    DialogService& m_next;
    std::vector<DialogRequest> m_held;
};

} // namespace platform::ui
