#pragma once

// What the writer's own files share: the settings one save reads, the abort
// of a step with what the user is to be told, and the line writer.

#include <stdexcept>
#include <utility>
#include <vector>

#include <QtCore/QString>

#include "documents/entry/save/document_writer.h"
#include "documents/entry/session/document_model.h"
#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Dataset;
class Query;
} // namespace platform::db

namespace documents::entry {

struct SaveRun;

namespace mentes {

// The session and its document as the writer's steps reach them.
inline WriterHost& host(DocumentWriter& w) { return w.writerHost(); }
inline DocumentModel& doc(DocumentWriter& w) { return w.writerHost().model(); }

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

// A step stopped the save for a reason the user is to be told. The failure
// handling rolls back first, then shows the boxes in order (none when a
// service told the user already), then logs `uzenet` unless told not to: no
// box waits for a user while the document's rows and number counters are
// locked.
class Megszakitas : public std::runtime_error {
public:
    struct Doboz {
        QString text;
        QString caption;
    };
    explicit Megszakitas(const QString& uzenet, std::vector<Doboz> dobozok = {}, bool naplo = true)
        : std::runtime_error(uzenet.toStdString()), m_uzenet(uzenet), m_dobozok(std::move(dobozok)), m_naplo(naplo)
    {
    }
    const QString& uzenet() const { return m_uzenet; }
    const std::vector<Doboz>& dobozok() const { return m_dobozok; }
    bool naplo() const { return m_naplo; }

private:
    QString m_uzenet;
    std::vector<Doboz> m_dobozok;
    bool m_naplo = true;
};

// Stops the save; `text` is shown under `caption` once it is rolled back.
[[noreturn]] void megszakit(const QString& text, const QString& caption);

// The lines of the save with their unit, shelf and fee rows, line
// texts, delivery-note settlement, last purchase prices and average prices.
void tetelekRogzitese(DocumentWriter& s, SaveRun& run, const Beallitasok& b);
// The referenced delivery notes in the header's remark.
void hivatkozottSzallitokMegjegyzes(DocumentWriter& s, SaveRun& run, const Beallitasok& b);

} // namespace mentes
} // namespace documents::entry
