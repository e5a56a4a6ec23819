#pragma once

// The small controls the register and uninvoiced-list windows share: a date
// (or date and time) editor in the program's form, a read-only look-up edit
// with its "..." button on a form row, and the look-up edits' keys (F2 picks,
// Delete clears).

#include <functional>

class QDateTimeEdit;
class QEvent;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

#include "analyses/lista_alap.h"

namespace analyses {

QDateTimeEdit* datumSzerkeszto(QWidget* parent, const QString& name, bool idovel = false);

// A row "caption [edit][...]" on `form`; the edit is read-only and sends its
// keys to `parent`'s event filter; the button runs `pick` at the action
// boundary. Returns the button.
QPushButton* keresoSor(QWidget* parent, QFormLayout* form, QLineEdit*& edit, const QString& name,
                       const QString& buttonName, const QString& caption, std::function<void()> pick);

// For an event filter: F2 runs `pick`, Delete runs `clear`; true when the
// event was one of them.
bool keresoBillentyu(QEvent* event, const std::function<void()>& pick, const std::function<void()>& clear);

// Runs `futtat` (the statement) under the hourglass, gives the report its
// page footer once (`lablec` remembers it), and hands it with `rows` to the
// list-report engine.
void elonezetAtad(platform::report::Report& r, platform::db::Dataset& rows, int reportNumber, bool& lablec,
                  const std::function<void()>& futtat, const QString& header = QStringLiteral("HeaderBand2"),
                  const QString& detail = QStringLiteral("QRBand_Detail2"),
                  const QString& summary = QStringLiteral("QRBand_Summary2"));

} // namespace analyses
