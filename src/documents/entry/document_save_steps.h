#pragma once

// What the writer's own files share: the settings one save reads, the abort
// of a step that has told the user why, the rounding of a row to its
// columns' scales, and the line writer.

#include <stdexcept>

#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Dataset;
class Query;
} // namespace platform::db

namespace documents::entry {

class DocumentSession;
struct SaveRun;

namespace mentes {

// The settings a save reads, in one round trip.
struct Beallitasok {
    int arazasimod = 0;
    int egysegarTizedes = 0;
    int bizatadasTetelazonositassal = 0;
    int szamlaTelephelyenkent = 0;
    int exportszamlaTelephelyenkent = 0;
    int szallitoTelephelyenkent = 0;
    int szamlaHivatkozasSzallito = 0;
    int szamlaHivatkozasProjektszallito = 0;
    int szamlaHivatkozasMunkalap = 0;
    int exportszamlaHivatkozasProjektszallito = 0;
    int exportszamlaHivatkozasMunkalap = 0;
    int idoszakFeltuntetese = 0;     // szallitobol_szamlazaskor_idoszak_feltuntetese
    int visszadatumozas = 0;         // the user's bizonylat_visszadatumozas
    QString tulajdonosAdoszam;

    static Beallitasok olvas(TDM& dm, const QString& userId);
};

// A step stopped the save after showing its own message (or after a
// service showed one): the failure handling rolls back and logs, and shows
// no second box. `uzenet` is what the user was told (empty when a service
// told it), for the log.
class Megszakitas : public std::runtime_error {
public:
    explicit Megszakitas(const QString& uzenet) : std::runtime_error(uzenet.toStdString()), m_uzenet(uzenet) {}
    const QString& uzenet() const { return m_uzenet; }

private:
    QString m_uzenet;
};

// Shows `text` under `caption` and stops the save.
[[noreturn]] void megszakit(const QString& text, const QString& caption);

// Rounds every exact-number field of the record being written to its
// column's scale, halves to the even neighbour (the server would round them
// away from zero). The scales are read from the catalogue once per session.
void oszlopSkalara(platform::db::Query& ds);

// Step 18 of the save: the lines with their unit, shelf and fee rows, line
// texts, delivery-note settlement, last purchase prices and average prices.
void tetelekRogzitese(DocumentSession& s, SaveRun& run, const Beallitasok& b);
// Step 20: the referenced delivery notes in the header's remark.
void hivatkozottSzallitokMegjegyzes(DocumentSession& s, SaveRun& run, const Beallitasok& b);

} // namespace mentes
} // namespace documents::entry
