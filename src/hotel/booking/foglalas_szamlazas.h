#pragma once

// An invoice from a booking, without a window: the booking document's
// header and lines handed to the document-entry window through the
// document-building interface, linked back to the booking, for the user to
// check and save there. The bookings register and the room chart both use it.

#include <functional>

#include <QtCore/QString>

#include "data/bizonylat.h"

class TDM;
namespace docbuild {
class DocumentBuilder;
}

namespace hotel {

// The refusal of an invoice without a movement type: the user's invoice
// movement type is unset (or set but not in use), and which setting to fill in.
QString szamlaMozgasnemHianyzik(bool nincsHasznalatban);

class FoglalasSzamlazas {
public:
    explicit FoglalasSzamlazas(TDM& dm);

    // Shows the filled invoice for the user to finish; unset: the
    // document-entry window modally.
    std::function<TBizonylat(docbuild::DocumentBuilder&)> befejezes;
    // The progress window: shown with a heading and maximum, moved, hidden.
    std::function<void(const QString& heading, int maximum)> folyamatMutat;
    std::function<void(int position)> folyamatLepes;
    std::function<void()> folyamatRejt;

    // Invoices booking document `fejKod`. A booking with a live invoice asks
    // first (default No). The invoice saved (kod 0: not saved or stopped).
    TBizonylat Szamlazas(int fejKod);

private:
    TDM& m_dm;
};

} // namespace hotel
