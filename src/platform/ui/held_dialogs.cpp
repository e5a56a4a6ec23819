/*
 * Queues messages, warnings and errors instead of showing them, and answers questions and choices
 * without asking.
 */
#include "platform/ui/held_dialogs.h"

#include <utility>

namespace platform::ui {

HeldDialogs::HeldDialogs()
    : m_next(dialogService())
{
}

DialogButton HeldDialogs::show(const DialogRequest& request)
{
    if (request.kind != DialogKind::Question) m_held.push_back(request);
    return escapeButton(request.buttons);
}

int HeldDialogs::choose(const ChoiceRequest&) { return -1; }

void HeldDialogs::logged(const QString& entry) { m_next.logged(entry); }

std::vector<DialogRequest> HeldDialogs::take() { return std::exchange(m_held, {}); }

// Must run once another service is in use: if this holder still were, show() would only queue the
// boxes again.
void HeldDialogs::showHeld()
{
    for (const DialogRequest& r : take()) dialogService().show(r);
}

} // namespace platform::ui
