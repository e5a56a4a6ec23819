#pragma once

// The current user's menu: which items of the main menu they see.

#include <QtCore/QString>
#include <QtCore/QStringList>

class TMenuForm;

namespace Ini_MenuManager {

// Applies the current user's states to the whole main menu; false (after
// "Menü betöltés megszakadt!") when the database failed.
bool ActivateMenu(TMenuForm& form);
// Applies them to one item and everything under it.
void ActivateMenuItem(TMenuForm& form, const QString& name);
// The items every user sees, whatever is stored.
const QStringList& ForcedItems();
// A caption without its accelerator marks.
QString PlainCaption(const QString& caption);

} // namespace Ini_MenuManager
