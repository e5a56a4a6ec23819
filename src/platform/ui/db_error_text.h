#pragma once

#include <exception>
#include <functional>

#include <QtCore/QString>

namespace platform::ui {

// Turns a database refusal into a sentence for the user (empty: none known
// for it). The data layer, which knows the schema's named constraints,
// installs one; the action boundary's error box then shows that sentence
// and the server's text goes to the log only.
using DbErrorTranslator = std::function<QString(const std::exception& error)>;
void setDbErrorTranslator(DbErrorTranslator translator);

} // namespace platform::ui
