/*
 * Shows message boxes for the data code. ShowBox first offers the question to the boxAnswer hook
 * in the services and opens a dialog only when none is set; the remaining functions pass straight
 * on to the platform's dialog functions.
 */
#include "data/message_box.h"

#include "data/pick_contract.h"
#include "data/services.h"

namespace IniFunct {

platform::ui::DialogButton ShowBox(const QString& text, const QString& caption, platform::ui::DialogButtons buttons)
{
    using platform::ui::DialogButton;
    using platform::ui::DialogButtons;
    // The hook gets the buttons as passed, before the Ok default below is applied.
    if (const BoxAnswer& answer = app::services().boxAnswer) return answer(text, caption, buttons);
    platform::ui::DialogRequest request;
    // Either a Yes or a No button is enough to make it a question.
    request.kind = (buttons & (DialogButtons(DialogButton::Yes) | DialogButton::No))
                       ? platform::ui::DialogKind::Question
                       : platform::ui::DialogKind::Message;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons ? buttons : DialogButtons(DialogButton::Ok);
    return platform::ui::dialogService().show(request);
}

QString DialogCaption()
{
    return platform::ui::dialogCaption();
}

} // namespace IniFunct

namespace master {

void showNotYetAvailable()
{
    platform::ui::showMessage(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
}

} // namespace master

namespace pick {

void showPickerMissing() { master::showNotYetAvailable(); }

} // namespace pick
