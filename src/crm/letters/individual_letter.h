#pragma once

// The individual letter ("Egyedi levél"): a letter to one partner, started
// from the default letter, edited in the outside word processor, filed in
// the partner's event log and printed from what was filed.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class TDM;
namespace printing {
class PrintOutput;
}

namespace crm {

class EgyediLevel {
public:
    explicit EgyediLevel(TDM& dm) : m_dm(dm) {}

    int partnerKod = 0;
    QString targy;
    QByteArray level;

    // A fresh start (showing, "Visszavonás"): the default letter, no subject.
    void kezdes();
    // The letter in the word processor; true when it came back changed.
    bool szerkeszt();
    // "Rögzítés": files the letter as an event of the partner (note: the
    // subject; description: the postal address block) and returns its key.
    int rogzit();
    // Prints the filed letter. The entry stands whatever the printer says.
    bool nyomtat(int esemenyKod, printing::PrintOutput& out, const QString& printer, QString* error);

private:
    TDM& m_dm;
};

} // namespace crm
