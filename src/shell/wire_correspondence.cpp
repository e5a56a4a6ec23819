/*
 * Registers the mail and letter windows and fills the callbacks that join them to each other, to
 * the print preview and to the partner window. The forms know nothing of the registry; they call
 * hooks set here, and each hook looks its target window up by class name when it runs, not when it
 * is wired. Choices go through pickFrom, which returns the picked row, and windows that need input
 * get it before ShowModal. A name used in a lookup must therefore equal the string it was
 * registered under.
 */
#include "shell/wire_correspondence.h"

#include <QtWidgets/QApplication>

#include "crm/letters/envelope_print.h"
#include "crm/letters/letter_masters.h"
#include "crm/letters/letter_print.h"
#include "crm/letters/window/letter_forms.h"
#include "crm/mail/window/emailkuldes_form.h"
#include "crm/mail/window/emailtar_bejegyzes_form.h"
#include "crm/mail/window/explorer_form.h"
#include "crm/mail/window/mail_master_forms.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_office.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "partners/partner_actions.h"
#include "platform/core/user_error.h"
#include "printing/print_settings.h"
#include "printing/window/preview_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

namespace {

// Gives null when the registry returns no window or one of another class, since qobject_cast
// passes null through. Callers must test the result before use.
template <typename Form>
Form* window(const char* className)
{
    return qobject_cast<Form*>(Windows().Window(QLatin1String(className)));
}

// Shared hook of the template and compose windows. It does nothing when the browser window can't
// be had.
void previewHtml(const QString& html)
{
    if (auto* b = window<TexplorerForm>("TexplorerForm")) b->previewHtml(html);
}

// Returns while the preview is still open, because show() doesn't wait as exec() would.
void previewDocument(const platform::report::Document& doc)
{
    // Static because the preview keeps a reference to the settings and outlives this call; a local
    // would leave that reference dangling. The values are read again for each preview, so a
    // changed printer setup takes effect on the next one.
    static printing::PrintSettings settings;
    settings = printing::machinePrintSettings();
    // The active modal window becomes the parent, since Qt blocks input to windows that aren't
    // descendants of the modal one. With no modal window open the parent is null and the preview
    // stands alone.
    auto* preview = new printing::TPreviewForm(doc, settings, QApplication::activeModalWidget());
    preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
    preview->show();
}

// The workstation's printer for letters; empty: the user chooses.
QString levelNyomtato() { return IniFunct::MainTable.Printer; }

// Opens the named window in pick mode, with the current code passed as the one to look for. A
// window that is absent or isn't a MasterForm gives an empty result.
pick::PickResult pickFrom(const char* className, int current)
{
    auto* f = window<master::MasterForm>(className);
    if (!f) return {};
    pick::PickRequest req;
    req.KeresettKod = current;
    return f->pickRow(req);
}

} // namespace

// The hooks outside the registry (preview mail, RTF editor, partner window) are shared objects, so
// wiring again replaces what they held.
void wireCorrespondence(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEmail_listaForm"), OnDataModule<TEmail_listaForm>);
    reg.RegisterWindow(QStringLiteral("TFax_listaForm"), OnDataModule<TFax_listaForm>);
    reg.RegisterWindow(QStringLiteral("Tsms_listaForm"), OnDataModule<Tsms_listaForm>);
    reg.RegisterWindow(QStringLiteral("TexplorerForm"), OnDataModule<TexplorerForm>);
    reg.RegisterWindow(QStringLiteral("Temail_sablon_torzsForm"), [] {
        auto* f = new Temail_sablon_torzsForm(shell::dataModule());
        f->previewHtml = previewHtml;
        return f;
    });
    reg.RegisterWindow(QStringLiteral("TemailkuldesForm"), [] {
        auto* f = new TemailkuldesForm(shell::dataModule());
        f->previewHtml = previewHtml;
        // The picker's code is all that is used of its result; the name is looked up afterwards
        // from the partner's data. No pick returns nullopt, which keeps it apart from a partner
        // with an empty name.
        f->pickPartner = [](int current) -> std::optional<std::pair<int, QString>> {
            pick::PickRequest req;
            req.KeresettKod = current;
            const pick::PickResult r = pick::PartnerPicker::pick(req);
            if (!r.picked()) return std::nullopt;
            TPartnerInfo info;
            lookupsOf(shell::dataModule()).GetPartnerInfo(r.KivalasztottKod.toInt(), 0, 0, info);
            return std::make_pair(r.KivalasztottKod.toInt(), info.nev);
        };
        // The template's name and HTML travel in the pick result's extras, so these keys must
        // match those the template window fills in. A key that isn't there gives an empty string.
        f->pickSablon = [](int current) -> std::optional<crm::SablonValasztas> {
            const pick::PickResult r = pickFrom("Temail_sablon_torzsForm", current);
            if (!r.picked()) return std::nullopt;
            return crm::SablonValasztas{r.KivalasztottKod.toInt(), r.extras.value(QStringLiteral("KivalasztottNev")).toString(),
                                        r.extras.value(QStringLiteral("html")).toString()};
        };
        return f;
    });
    // A preview's mail goes to the compose window, its PDF attached.
    printing::previewMailRoute() = [](const printing::PreviewMail& m) {
        // True means that the compose window was shown, not that a mail was sent: what the user
        // did in it isn't reported back. False means that there was no window to show.
        auto* f = window<TemailkuldesForm>("TemailkuldesForm");
        if (!f) return false;
        f->fromPreview(m.subject, m.body, m.attachment, m.partnerKod);
        ShowModal(f);
        return true;
    };
    reg.RegisterWindow(QStringLiteral("TEmailtar_bejegyzesForm"), [] {
        auto* f = new TEmailtar_bejegyzesForm(shell::dataModule());
        // A result without a usable code becomes 0 through toInt().
        f->pickLista = [](int current) { return pickFrom("TEmail_listaForm", current).KivalasztottKod.toInt(); };
        return f;
    });

    // Letters: the outside word processor edits the bodies.
    crm::rtfSzerkeszto() = [](const QString& name, const QByteArray& rtf) -> std::optional<QByteArray> {
        // The editor changes its argument in place, so it works on a copy. Only the return value 2
        // hands the edited text back; any other drops it and returns nullopt.
        QByteArray text = rtf;
        if (IniFunct::EditRtfBytesInWordPad(name, text) != 2) return std::nullopt;
        return text;
    };
    reg.RegisterWindow(QStringLiteral("TKorlevelForm"), [] {
        auto* f = new TKorlevelForm(shell::dataModule());
        // Sample view of a form letter: only the letter's code is set, no partner. A document
        // without pages opens no preview.
        f->mintaMegjelenites = [](int levelKod) {
            crm::KorlevelNyomtatas ny(shell::dataModule());
            ny.levelKod = levelKod;
            const platform::report::Document doc = ny.kep();
            if (doc.pageCount() > 0) previewDocument(doc);
        };
        return f;
    });
    // Used by both the envelope window and the partner window. Both capture it by copy, because
    // this local is gone by the time they call it.
    auto boritekNyomtatas = [](int boritekKod, int partnerKod) {
        QString error;
        const bool ok = crm::boritekNyomtatas(mainConnectionOf(shell::dataModule()), boritekKod, partnerKod,
                                              printing::machinePrintSettings(), printing::defaultPrintOutput(), &error);
        // A failure with a message becomes a UserError; one without a message just returns false.
        if (!ok && !error.isEmpty()) throw platform::UserError(error);
        return ok;
    };
    reg.RegisterWindow(QStringLiteral("TBoritekForm"), [boritekNyomtatas] {
        auto* f = new TBoritekForm(shell::dataModule());
        f->nyomtat = boritekNyomtatas;
        return f;
    });
    reg.RegisterWindow(QStringLiteral("Tpartner_egyedilevelForm"), [] {
        auto* f = new Tpartner_egyedilevelForm(shell::dataModule());
        // Here the error text goes back through the caller's pointer instead of being thrown. The
        // printer name is read at each print, so a changed setting counts at once.
        f->nyomtat = [](int partnerKod, int esemenyKod, QString* error) {
            crm::KorlevelNyomtatas ny(shell::dataModule());
            ny.partnerKod = partnerKod;
            ny.esemenyKod = esemenyKod;
            return ny.nyomtat(printing::defaultPrintOutput(), levelNyomtato(), error);
        };
        return f;
    });

    // The partner window's roads.
    partners::PartnerAblakok& a = partners::partnerAblakok();
    // The partner is set on the window's letter before the window is shown.
    a.egyediLevel = [](int partnerKod) {
        auto* f = window<Tpartner_egyedilevelForm>("Tpartner_egyedilevelForm");
        if (!f) return;
        f->level().partnerKod = partnerKod;
        ShowModal(f);
    };
    // Opens the pick with 0, so no letter is sought beforehand. Without a pick a default-made
    // KorlevelValasztas goes back.
    a.korlevelValaszt = [] {
        const pick::PickResult r = pickFrom("TKorlevelForm", 0);
        if (!r.picked()) return partners::KorlevelValasztas{};
        return partners::KorlevelValasztas{r.KivalasztottKod.toInt(), r.extras.value(QStringLiteral("nev")).toString(),
                                           r.extras.value(QStringLiteral("leiras")).toString()};
    };
    // Prints one letter for one partner and reports the outcome together with the address and the
    // RTF body. Those two are filled in even when elfogadva is false, so the caller must check
    // that flag first.
    a.korlevelNyomtat = [](int partnerKod, int levelKod) {
        crm::KorlevelNyomtatas ny(shell::dataModule());
        ny.partnerKod = partnerKod;
        ny.levelKod = levelKod;
        partners::KorlevelNyomat n;
        n.elfogadva = ny.nyomtat(printing::defaultPrintOutput(), levelNyomtato(), &n.hiba);
        n.cimzett = ny.tartalom().postacim;
        n.level = ny.tartalom().rtf;
        return n;
    };
    a.boritekValaszt = [] { return pickFrom("TBoritekForm", 0).KivalasztottKod.toInt(); };
    // The success flag is dropped here; the partner window learns of a failure only through the
    // UserError.
    a.boritekNyomtat = [boritekNyomtatas](int boritekKod, int partnerKod) { boritekNyomtatas(boritekKod, partnerKod); };
    // The input has to be set before ShowModal, which takes nothing but the window.
    a.emailtar = [](int partnerKod, int emailKod, const QString& fejlec) {
        auto* f = window<TEmailtar_bejegyzesForm>("TEmailtar_bejegyzesForm");
        if (!f) return;
        f->setInput(partnerKod, emailKod, fejlec);
        ShowModal(f);
    };
}

} // namespace shell
