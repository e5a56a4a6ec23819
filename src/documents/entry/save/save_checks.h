#pragma once

// The checks a document passes before it is written: the partner and what
// the kind takes of it, the payment method, the tax number, the credit quota
// and the cash limit, the lines, the dates, the rate and the project. A part
// of the session's save: it reads the document's tables, the partner's
// limits and what its Environment hands over, nothing else of the window.
//
// Every refusal shows its message and answers false with nothing written, so
// the in-memory document stays as it was (the focus aside) and the user can
// correct it and save again.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_info_records.h"

class TDM;
namespace owners {
struct OwnerSwitches;
}

namespace documents::entry {

class DocumentModel;
class PartnerLimits;

class SaveChecks {
public:
    // What the checks read of the window besides the tables and the limits.
    struct Environment {
        // The window is on screen: confirmations are asked and the focus
        // moves only then; refusals are shown always.
        bool interactive = false;
        std::function<const owners::OwnerSwitches&()> owner;
        // The header's partner's record (read when first asked).
        std::function<TPartnerInfo()> partner;
        // The partner's country code as taken over (empty: Hungarian).
        std::function<QString()> partnerCountry;
        // Whether the window hides a control, and whether it shows it
        // enabled.
        std::function<bool(const QString& control)> hidden;
        std::function<bool(const QString& control)> enabled;
        // Puts the focus on a control (on screen, shown and enabled).
        std::function<void(const QString& control)> focus;
        // The work-sheet status dialog of a saved work sheet saved again;
        // unset: refused.
        std::function<bool()> workSheetStatus;
        // A notice that is shown on screen only.
        std::function<void(const QString& text, const QString& caption)> notice;
        // A foreign-currency header has a positive rate.
        std::function<bool()> rateKnown;
        int predecessor = 0;    // the saved document this one replaces (0: none)
        bool consignment = false;
        int stockDirection = 0; // RaktarIrany
        bool projects = false;  // project keeping on
    };

    SaveChecks(TDM& dm, DocumentModel& model, PartnerLimits& limits, Environment environment);

    // Runs every check on the document (`preview` 1: only shown, not
    // saved); false when one refuses, its message shown. The line and the
    // header being edited are posted first.
    bool pass(int preview);

private:
    void focus(const char* control) const;
    // Shows the refusal (caption "Rögzítési hiba" unless given); false.
    bool refuse(const QString& text) const;
    bool refuse(const QString& text, const QString& caption) const;
    // A date the document must have: refused with `missing` when empty and
    // with `tooEarly` before 2010-01-01, the focus put on `control`.
    bool requiredDate(const QDate& date, const char* control, const QString& missing, const QString& tooEarly) const;
    bool confirm(const QString& text, const QString& caption = QString()) const;
    // The user's restriction of payment methods on sales documents.
    int paymentMethodsAllowed() const;

    TDM& m_dm;
    DocumentModel& m_model;
    PartnerLimits& m_limits;
    Environment m_env;
};

} // namespace documents::entry
