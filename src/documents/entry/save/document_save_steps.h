#pragma once

// What the writer's own files share: the settings one save reads, the abort
// of a step with what the user is to be told, and the line writer.

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QtCore/QString>

#include "documents/entry/save/document_writer.h"
#include "documents/entry/session/document_model.h"
#include "platform/db/connection.h"
#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Connection;
class Dataset;
class Query;
} // namespace platform::db

namespace documents::entry {

struct SaveRun;

namespace savesteps {

// The session and its document as the writer's steps reach them.
inline WriterHost& host(DocumentWriter& w) { return w.writerHost(); }
inline DocumentModel& doc(DocumentWriter& w) { return w.document(); }

// The settings a save reads, in one round trip.
struct SaveSettings {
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

    static SaveSettings read(TDM& dm, const QString& userId);
};

// A step stopped the save for a reason the user is to be told. The failure
// handling rolls back first, then shows the boxes in order (none when a
// service told the user already), then logs `uzenet` unless told not to: no
// box waits for a user while the document's rows and number counters are
// locked.
class SaveAbort : public std::runtime_error {
public:
    struct Box {
        QString text;
        QString caption;
    };
    explicit SaveAbort(const QString& uzenet, std::vector<Box> boxes = {}, bool naplo = true)
        : std::runtime_error(uzenet.toStdString()), m_message(uzenet), m_boxes(std::move(boxes)), m_logged(naplo)
    {
    }
    const QString& message() const { return m_message; }
    const std::vector<Box>& boxes() const { return m_boxes; }
    bool logged() const { return m_logged; }

private:
    QString m_message;
    std::vector<Box> m_boxes;
    bool m_logged = true;
};

// Points one write dataset at its table (or the preview copy under
// `prefix`) and opens it; an open dataset already on that table is kept.
void irasraNyit(TZQuery& q, platform::db::Connection& conn, const QString& prefix, const char* tabla, const char* nev);
// What irasraNyit of that dataset would read and the session does not know
// yet (the table's empty read, its catalogue description), added to `batch`
// to be sent along with other statements; `utana` takes each answer.
void irasraElore(TZQuery& q, platform::db::Connection& conn, const QString& prefix, const char* tabla,
                 std::vector<platform::db::BatchStatement>& batch,
                 std::vector<std::function<void(const platform::db::Result&)>>& utana);

// Stops the save; `text` is shown under `caption` once it is rolled back.
[[noreturn]] void abortSave(const QString& text, const QString& caption);

// The save walks the document's lines: the window, which follows the current
// line (its controls, the unit on show), is told once, when the walk ends, of
// the line it left current, not of every line it passed.
class SorKovetesEgyszer {
public:
    // A unit row being typed is posted first, as the walk's first move
    // would post it.
    explicit SorKovetesEgyszer(DocumentModel& document);
    ~SorKovetesEgyszer();
    SorKovetesEgyszer(const SorKovetesEgyszer&) = delete;
    SorKovetesEgyszer& operator=(const SorKovetesEgyszer&) = delete;

private:
    platform::db::MemTable& m_sorok;
    platform::db::Dataset::Event m_kovetes;
};

// The lines of the save with their unit, shelf and fee rows, line
// texts, delivery-note settlement, last purchase prices and average prices.
void tetelekRogzitese(DocumentWriter& s, SaveRun& run, const SaveSettings& b);
// The referenced delivery notes in the header's remark.
void hivatkozottSzallitokMegjegyzes(DocumentWriter& s, SaveRun& run, const SaveSettings& b);

} // namespace savesteps
} // namespace documents::entry
