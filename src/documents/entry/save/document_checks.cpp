// The save as the window runs it: the checks (SaveChecks), the writer and
// what follows a save.

#include <utility>

#include <QtCore/QScopeGuard>

#include "data/courier_imports.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "documents/entry/save/document_save.h"
#include "documents/entry/save/save_checks.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/header_access.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

using platform::ui::DialogButton;

bool szerkesztes(const platform::db::MemTable& t)
{
    return t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert;
}

} // namespace

// ---- the checks and the save ----------------------------------------------------------------

bool DocumentSession::Ellenorzes_es_Rogzites(int Prev, bool Tranz, TBizonylat& Bizonylat)
{
    Bizonylat = TBizonylat{};
    SaveChecks::Environment env;
    env.interactive = m_interactive;
    env.owner = [this]() -> const owners::OwnerSwitches& { return owner(); };
    env.partner = [this] { return m_lines.partnerAdat(); };
    env.partnerCountry = [this] { return m_partner.PartnerOrszagKod; };
    env.hidden = [this](const QString& control) { return m_profile.hiddenControls.contains(control); };
    env.enabled = [this](const QString& control) { return controlEnabled(control); };
    // A control gets the focus only on screen, and only when the window
    // shows it enabled.
    env.focus = [this](const QString& control) {
        if (m_interactive && !m_profile.hiddenControls.contains(control) && controlEnabled(control))
            m_lines.FokuszKeres = control;
    };
    env.workSheetStatus = m_writer.mentesDialogusok.munkalapStatusz;
    env.notice = [this](const QString& text, const QString& caption) { showInfo(text, caption); };
    env.rateKnown = [this] { return ArfolyamRendben(); };
    env.predecessor = ElozmenyKod;
    env.consignment = BizomanyosMod;
    env.stockDirection = RaktarIrany;
    env.projects = m_settings.projektkezeles == 1;
    if (!SaveChecks(m_dm, m_model, m_limits, std::move(env)).pass(Prev)) return false;

    // What the follow-ups need is read before the writer runs.
    const int kind = headerInt(m_model.FejMemoryTable, "bizonylat_fajta");
    const int helyszin = headerInt(m_model.FejMemoryTable, "munkalap_helyszin_kod");
    const int szallitasmod = headerInt(m_model.FejMemoryTable, "szallitasmod_kod");
    const int celRaktar = headerInt(m_model.FejMemoryTable, "cel_raktar_kod");
    const int mozgasnem = headerInt(m_model.FejMemoryTable, "mozgasnem_kod");
    if (m_interactive) platform::ui::beep();
    if (szerkesztes(m_model.FejMemoryTable)) m_model.FejMemoryTable.post();
    if (ellenorzesHorgok.rogzito) ellenorzesHorgok.rogzito(Prev, Tranz, Bizonylat);
    else m_writer.AdatokRogzitese(Prev, Tranz, Bizonylat);

    // After the commit the key stands: each follow-up that fails is reported
    // as its own failure and the save still answers with its document. A
    // save made inside the caller's transaction is not kept yet: its prints,
    // files and boxes wait for the caller's commit (and go with its
    // rollback), so each keeps copies of what it needs.
    if (Bizonylat.kod != 0 && Prev == 0) {
        const TBizonylat mentett = Bizonylat;
        const bool outer = m_writer.holdAfterCommitSteps(mainConnectionOf(m_dm).inTransaction());
        auto restore = qScopeGuard([&] { m_writer.holdAfterCommitSteps(outer); });
        // The acceptance receipt of a work sheet done at the customer's.
        if (kind == Fajta::Munkalap && helyszin == 2)
            m_writer.afterCallersCommit(QStringLiteral("Átvételi elismervény nyomtatása"), [this, kod = mentett.kod] {
                if (platform::ui::askQuestionIf(m_interactive, QStringLiteral("Átvételi elismervényt nyomtatunk?"),
                                                DialogButton::No)
                        == DialogButton::Yes
                    && ellenorzesHorgok.munkalapAtvetelNyomtatas)
                    ellenorzesHorgok.munkalapAtvetelNyomtatas(kod);
            });
        // The courier's label file.
        if (kind == Fajta::Szallito || kind == Fajta::Szamla)
            m_writer.afterCallersCommit(QStringLiteral("Futárszolgálati import fájl"), [this, szallitasmod, kod = mentett.kod] {
                TSzallitasmodInfo sm;
                lookupsOf(m_dm).GetSzallitasmodInfo(szallitasmod, QString(), sm);
                const int pont = sm.atadasi_pont_valaszto;
                CourierImportService courier = courierImportsOf(m_dm);
                if (pont == 11) courier.GLS_Import_fajl(kod);
                else if (pont == 2 || pont == 10 || pont == 13) courier.MPL_Import_fajl(kod);
                else if (pont == 14) courier.Expressone_Import_fajl(kod);
            });
        if (owner().invoiceSummaryMessage && kind == Fajta::Szamla && mentett.szamla_kuldese_emailban == 3)
            m_writer.afterCallersCommit(QStringLiteral("Bizonylat elkészült"), [this, mentett] {
                showInfo(QStringLiteral("Számla száma: ") + mentett.bizonylatszam + QStringLiteral("\r\r")
                             + QStringLiteral("Fizetésmód: ") + mentett.fizetesmod + QStringLiteral("\r\r")
                             + QStringLiteral("Végösszeg: ") + mentett.vegosszeg,
                         QStringLiteral("Bizonylat elkészült"));
            });
        // The review window is for a user on screen.
        if (kind == Fajta::RaktariBevet && celRaktar != 0 && mozgasnem == 1 && owner().reviewPricesAfterReceipt
            && m_interactive && ellenorzesHorgok.egysegarEllenorzes)
            m_writer.afterCallersCommit(QStringLiteral("Egységár ellenőrzés"), [this, kod = mentett.kod] {
                if (ellenorzesHorgok.egysegarEllenorzes) ellenorzesHorgok.egysegarEllenorzes(kod);
            });
        // The window is emptied for the next document now: it holds nothing
        // of the saved one, whatever the caller does with its transaction.
        m_writer.afterCommitStep(QStringLiteral("Ideiglenes táblák ürítése"), [this] { MentesUtaniUrites(); });
        m_writer.MentesiLepes.clear();
        Bizonylat = mentett;
    }
    if (m_interactive) emit startSetFocusRequested();
    return Bizonylat.kod != 0;
}

} // namespace documents::entry
