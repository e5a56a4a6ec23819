// Every hook the shell must set is set once the shell has wired the
// program: the pick slots, the registries' runners, the window-opening hook
// tables, the windows' static hooks and the hooks of every window the
// registry makes. An unset one fails by its name. Hooks that are test seams
// with a real default when unset are listed apart, each with its default.

#include <functional>
#include <map>
#include <set>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include "crm/letters/letter_masters.h"
#include "data/dm_windows.h"
#include "data/mail_hooks.h"
#include "data/pick_contract.h"
#include "data/pick_documents.h"
#include "data/pick_events.h"
#include "data/pick_projects.h"
#include "data/pick_reference.h"
#include "partners/partner_csoport_kampany_form.h"
#include "data/services.h"
#include "data/windows/rules/master_editor.h"
#include "documents/entry/session/entry_windows.h"
#include "items/tetel_ablakok.h"
#include "items/vonalkod_bekeres.h"
#include "partners/partner_actions.h"
#include "printing/print_windows.h"
#include "printing/window/preview_form.h"
#include "shell/shell_main.h"
#include "shell/window_registry.h"
#include "shell_fixture.h"

#include "documents/entry/window/raktarmozgas_form.h"
#include "hotel/booking/window/rendeles_cr_form.h"
#include "hotel/requests/window/bejovo_form.h"
#include "masters/deviza_arfolyam_form.h"

#include "analyses/registers/window/egyenlegkozlo_level_form.h"
#include "analyses/uninvoiced/window/nemszlaszall_lista_form.h"
#include "cash/accounting_export/window/elektr_feladas_form.h"
#include "crm/contracts/window/szerzodesek_form.h"
#include "crm/events/window/esemenyek_form.h"
#include "crm/letters/window/letter_forms.h"
#include "crm/mail/window/emailkuldes_form.h"
#include "crm/mail/window/emailtar_bejegyzes_form.h"
#include "crm/mail/window/explorer_form.h"
#include "crm/mail/window/mail_master_forms.h"
#include "crm/messages/window/ip_messages_client_form.h"
#include "crm/processes/window/folyamat_forms.h"
#include "crm/projects/window/projekt_form.h"
#include "crm/projects/window/projekt_idorend_form.h"
#include "crm/projects/window/projekt_osszesito_form.h"
#include "crm/projects/window/projektek_form.h"
#include "custom/window/mozgas_cimke_form.h"
#include "documents/registers/raktarmozgas_bizonylatok_form.h"
#include "documents/registers/rendszeres_szamla_form.h"
#include "hotel/booking/window/rendelesek_form.h"
#include "hotel/chart/window/szobatukor_form.h"
#include "hotel/reports/window/etkezesi_igeny_form.h"
#include "importexport/window/arjegyzek_betoltes_form.h"
#include "importexport/window/import_kepek_form.h"
#include "importexport/window/tetel_import_form.h"
#include "items/egysegarak_form.h"
#include "lists/stock/window/elfekvo_lista_form.h"
#include "lists/trade/window/tetel_lista_egyedikod_form.h"
#include "partners/partner_csoport_form.h"
#include "planning/production/window/gyartas_inditas_form.h"
#include "planning/stocktaking/window/leltar_dunelvolt_form.h"
#include "printing/labels/window/cimke_forms.h"
#include "printing/labels/window/designer_form.h"
#include "printing/window/csekk_nyomtatas_form.h"
#include "settings/window/alap_form.h"
#include "settings/window/alap_main_form.h"
#include "shell/bm_form.h"
#include "shell/login_form.h"
#include "tax/window/abev_felvasarlasi_jegyek_form.h"
#include "tax/window/deviza_napi_arfolyam_form.h"
#include "tax/window/nav_invoices_form.h"

namespace {

using namespace analyses;
using namespace cash;
using namespace crm;
using namespace custom;
using namespace documents::registers;
using namespace hotel;
using namespace importexport;
using namespace lists;
using namespace partners;
using namespace planning::production;
using namespace planning::stocktaking;
using namespace printing;
using namespace printing::labels;
using namespace tax;

// Test seams: hooks a window or service works without, because it falls
// back on a real default of its own. Named "Class::hook" → the default.
const std::map<QString, QString>& SeamsWithDefaults()
{
    // A key must equal, character for character, the name a check builds, because both loops look
    // it up by string. HOOK(TDesignerForm, chooseLayout) gives "TDesignerForm::chooseLayout", with
    // no namespace, while HOOK_MAIL(queued) gives "dmmail::hooks().queued", with the accessor's
    // brackets. A mistyped key excuses nothing and is reported by the last loop of the test. The
    // value is for the reader only; no check uses it.
    static const std::map<QString, QString> seams = {
        {"partners::partnerAblakok().korlevelHaladas", "the program's progress window (korlevelHaladasAblak)"},
        {"TDesignerForm::chooseLayout", "the label-layout pick slot"},
        {"TEGYEDI_57_etkezesi_igeny_listaForm::elonezetMutat", "the report's own preview window"},
        {"TEGYEDI_57_rendelesekForm::elonezet", "the booking's print window (TEGYEDI_57_rendeles_crForm) previews"},
        {"TEGYEDI_57_rendelesekForm::foglalasiLap", "the booking sheet TEGYEDI_57_rendelesForm, modal"},
        {"TEGYEDI_57_rendelesekForm::szamlaBefejezes", "the document-entry window, shown modally"},
        {"TEGYEDI_57_szobatukorForm::elonezet", "the booking's print window (TEGYEDI_57_rendeles_crForm) previews"},
        {"TEGYEDI_57_szobatukorForm::foglalasiLap", "the booking sheet TEGYEDI_57_rendelesForm, modal"},
        {"TEGYEDI_57_szobatukorForm::szamlaBefejezes", "the document-entry window, shown modally"},
        {"TEGYEDI_57_szobatukorForm::nyomtatasMutat", "the report's own preview window"},
        {"TEgysegarakForm::AktualizalLepes", "no step reported: an observer of the price update's progress"},
        {"TElfekvo_listaForm::parameterek", "the parameter dialog TElfekvo_lista_dlgForm"},
        {"TPartner_csoportForm::sablonPick", "the template window in its pick mode"},
        {"Tegyenlegkozlo_level_Form::partnerUtan", "nothing: an observer of each partner's letter"},
        {"dmmail::hooks().queued", "set while this machine's settings name a mail server and its sending worker "
                                   "runs; without one this machine sends no mail"},
        {"Tnav_invoicesForm::clock", "the workstation's clock"},
        {"TAbev_felvasarlasi_jegyekForm::clock", "the workstation's clock"},
        {"Tdeviza_napi_arfolyamForm::clock", "the workstation's clock"},
        {"TNemszlaszall_listaForm::megujitas", "set by the window itself for the lists that renew (the supplier "
                                                "list); the others have no renewal"},
    };
    return seams;
}

// One hook that can be read without a window object. The name serves as the seam key, as the entry
// in the seen set and as the text of the failure.
struct Check {
    QString name;
    // Reads the hook at the moment it is called, not when the list is built, so it reports the
    // state after the fixture's constructor has wired the shell.
    std::function<bool()> set;
};

// A hook of a window class: checked on every window of that class.
struct WindowHook {
    // Links three places: the seam map, the count of windows found and the set of names seen.
    QString name;
    // Three values are needed rather than a bool: with only true and false, a widget of another
    // class would look like a window whose hook is unset, and nearly every widget would fail.
    std::function<int(QObject*)> state; // -1: not this class; 0: unset; 1: set
};

// Builds a WindowHook from a class and one of its public members that converts to bool. The name
// is the class as written here, so the using directives above keep namespaces out of it; writing a
// qualified class would change the key. The cast also accepts classes derived from Class, so their
// windows are checked too. For a TLoginForm whose Terminate is empty the result is 0, for one with
// it set 1, and for a plain button -1.
#define HOOK(Class, member)                                                                          \
    WindowHook                                                                                        \
    {                                                                                                 \
        QStringLiteral(#Class "::" #member), [](QObject* o) {                                         \
            auto* w = dynamic_cast<Class*>(o);                                                        \
            return w ? int(bool(w->member)) : -1;                                                     \
        }                                                                                             \
    }

// Asks the picker type itself, through its static isWired(), so no window has to exist for this
// check.
#define PICK_SLOT(Picker) Check{QStringLiteral("pick::" #Picker), [] { return pick::Picker::isWired(); }}
// The expression is pasted into the lambda and evaluated again on each call. The lambda captures
// nothing, so the expression can use only what is reachable without local variables, such as an
// accessor function. The name must be a string literal, or several side by side, since
// QStringLiteral joins them at compile time.
#define FIELD(expr, name) Check{QStringLiteral(name), [] { return bool(expr); }}

// Hooks that live in each window object, so they can be read only once a window of the class
// exists. An entry therefore also demands that the registry makes at least one such window. Seams
// with defaults belong here as well: TAbev_felvasarlasi_jegyekForm::clock may stay unset, but
// without its entry the seam map would name something checked nowhere. A new hook on a window is
// covered only after it gets a line here.
const QList<WindowHook>& WindowHooks()
{
    static const QList<WindowHook> hooks = {
        HOOK(TAbev_felvasarlasi_jegyekForm, chooseFolder),
        HOOK(TAbev_felvasarlasi_jegyekForm, clock),
        HOOK(TAlapForm, chooseColour),
        HOOK(TAlapForm, chooseFolder),
        HOOK(TAlapForm, endProgram),
        HOOK(TAlap_mainForm, choosePicture),
        HOOK(TAlap_mainForm, editRtf),
        HOOK(TAlap_mainForm, openAbevFields),
        HOOK(TBMForm, RunDialog),
        HOOK(TBoritekForm, chooseLogo),
        HOOK(TBoritekForm, nyomtat),
        HOOK(TCsekkNyomtatasForm, pickFizetesmod),
        HOOK(TCsekkNyomtatasForm, pickPartner),
        HOOK(TDesignerForm, chooseLayout),
        HOOK(TEGYEDI_57_etkezesi_igeny_listaForm, elonezetMutat),
        HOOK(TEGYEDI_57_rendelesekForm, elonezet),
        HOOK(TEGYEDI_57_rendelesekForm, foglalasiLap),
        HOOK(TEGYEDI_57_rendelesekForm, szamlaBefejezes),
        HOOK(TEGYEDI_57_szobatukorForm, elonezet),
        HOOK(TEGYEDI_57_szobatukorForm, foglalasiLap),
        HOOK(TEGYEDI_57_szobatukorForm, nyomtatasMutat),
        HOOK(TEGYEDI_57_szobatukorForm, szamlaBefejezes),
        HOOK(TEGYEDI_60_raktarmozgas_cimke_Form, mozgasnemCsere),
        HOOK(TEgysegarakForm, AktualizalLepes),
        HOOK(TElfekvo_listaForm, parameterek),
        HOOK(TEmailtar_bejegyzesForm, pickLista),
        HOOK(TEsemenyNaploForm, linkedFilesWindow),
        HOOK(TEsemenyNaploForm, linkedPagesWindow),
        HOOK(TForm_import_kepek_betoltese, chooseFolder),
        HOOK(TGyartas_inditasForm, szuksegletAblak),
        HOOK(TKorlevelForm, mintaMegjelenites),
        HOOK(TLoginForm, Terminate),
        HOOK(TNemszlaszall_listaForm, megujitas),
        HOOK(TPartner_csoportForm, sablonPick),
        HOOK(TProjekt_idorendForm, previewDocument),
        HOOK(TProjekt_osszesitoForm, openDataSheet),
        HOOK(TProjektekForm, openLinkedFiles),
        HOOK(TProjektekForm, openList),
        HOOK(TProjektekForm, openProject),
        HOOK(TProjektekForm, openSummary),
        HOOK(TReport_cimke_elokeszitestarForm, openImport),
        HOOK(TReport_cimke_elokeszitestarForm, openPrintWindow),
        HOOK(TSzerzodesekForm, openList),
        HOOK(Tarjegyzek_betoltesForm, chooseFile),
        HOOK(Tdeviza_napi_arfolyamForm, clock),
        HOOK(Tegyenlegkozlo_level_Form, partnerUtan),
        HOOK(Telektr_feladasForm, SaveDialog1),
        HOOK(Telektr_feladasForm, SaveDialog2),
        HOOK(Temail_sablon_torzsForm, previewHtml),
        HOOK(TemailkuldesForm, chooseAttachment),
        HOOK(TemailkuldesForm, pickPartner),
        HOOK(TemailkuldesForm, pickSablon),
        HOOK(TemailkuldesForm, previewHtml),
        HOOK(TexplorerForm, openOutside),
        HOOK(TfolyamatForm, blokkokAblak),
        HOOK(TfolyamatForm, sablonValaszto),
        HOOK(Tip_messages_clientForm, uzenetAblak),
        HOOK(Tleltar_dunelvoltForm, fileChooser),
        HOOK(Tnav_invoicesForm, clock),
        HOOK(Tnav_invoicesForm, openFile),
        HOOK(Tpartner_egyedilevelForm, nyomtat),
        HOOK(TprojektForm, openCustomerList),
        HOOK(TprojektForm, openDataSheet),
        HOOK(TprojektForm, openLinkedFiles),
        HOOK(Traktarmozgas_bizonylatok_Form, egysegarEllenorzoAblak),
        HOOK(Traktarmozgas_bizonylatok_Form, mozgasnemCsereAblak),
        HOOK(Trendszeres_szamlaForm, openContracts),
        HOOK(Ttetel_importForm, chooseFile),
        HOOK(Ttetel_lista_egyedikodForm, tetelAblakSzuro),
    };
    return hooks;
}

// The pick slots through which code asks the user to choose a record. None of these names is in
// the seam map, so each slot listed must be wired. A new picker has to be added by hand, as
// nothing here finds pickers by itself.
QList<Check> Slots()
{
    return {PICK_SLOT(SzallitoiSzamlaPicker), PICK_SLOT(FizetesmodPicker), PICK_SLOT(SzallitasmodPicker), PICK_SLOT(DevizaPicker),
            PICK_SLOT(FokonyviszamPicker), PICK_SLOT(ProjektPicker), PICK_SLOT(PartnerCsoportPicker), PICK_SLOT(PenzeszkozPicker),
            PICK_SLOT(KedvezmenyPicker), PICK_SLOT(UzletkotoPicker), PICK_SLOT(TetelEgyediPicker), PICK_SLOT(IsoStatuszPicker),
            PICK_SLOT(IranyitoszamPicker), PICK_SLOT(ProjektUtemezesPicker), PICK_SLOT(ProjektStatuszPicker),
            PICK_SLOT(ProjektBesorolasPicker), PICK_SLOT(EsemenyPicker), PICK_SLOT(EsemenyNaploPicker), PICK_SLOT(MozgasnemPicker),
            PICK_SLOT(MunkatarsPicker), PICK_SLOT(MennyisegiEgysegPicker), PICK_SLOT(TermekdijPicker), PICK_SLOT(PartnerPicker),
            PICK_SLOT(TetelPicker), PICK_SLOT(RaktarPicker), PICK_SLOT(EgysegarPicker), PICK_SLOT(FajtaPicker),
            PICK_SLOT(TulajdonsagPicker), PICK_SLOT(KampanyPicker),
            Check{QStringLiteral("pick::PartnerPick"), [] { return pick::PartnerPick::isWired(); }}};
}

// Single hooks held behind an accessor function, some free, some static members of a form, so they
// are read without making the form. None is excused as a seam. Mind the similar names:
// "TEGYEDI_57_rendeles_crForm::elonezet" here must be set, while
// "TEGYEDI_57_rendelesekForm::elonezet" is a seam that falls back on the print window.
QList<Check> Registries()
{
    return {
        FIELD(master::listReportRunner(), "master::listReportRunner"),
        FIELD(master::exportRunner(), "master::exportRunner"),
        FIELD(master::importRunner(), "master::importRunner"),
        FIELD(master::refusalPresenter(), "master::refusalPresenter"),
        FIELD(crm::rtfSzerkeszto(), "crm::rtfSzerkeszto"),
        FIELD(items::vonalkodBekeresAblak(), "items::vonalkodBekeresAblak"),
        FIELD(printing::previewMailRoute(), "printing::previewMailRoute"),
        FIELD(TDeviza_arfolyamForm::YearlyRefreshWindow(), "TDeviza_arfolyamForm::YearlyRefreshWindow"),
        FIELD(TEGYEDI_57_rendeles_crForm::elonezet(), "TEGYEDI_57_rendeles_crForm::elonezet"),
        FIELD(T_57_bejovoForm::elonezet(), "T_57_bejovoForm::elonezet"),
        FIELD(TRaktarmozgasForm::egysegarEllenorzoAblak(), "TRaktarmozgasForm::egysegarEllenorzoAblak"),
        FIELD(TRaktarmozgasForm::munkalapAtvetelNyomtatas(), "TRaktarmozgasForm::munkalapAtvetelNyomtatas"),
    };
}

// These six macros use f twice, as the member to read and, through #f, as the end of the name, so
// the two cannot drift apart. The accessor stands in the name with its brackets:
// HOOK_PARTNER(korlevelHaladas) gives "partners::partnerAblakok().korlevelHaladas", which is the
// seam map's key. Changing the text of a prefix means changing such keys too.
#define HOOK_TETEL(f) FIELD(items::tetelAblakok().f, "items::tetelAblakok()." #f)
#define HOOK_PARTNER(f) FIELD(partners::partnerAblakok().f, "partners::partnerAblakok()." #f)
#define HOOK_ENTRY(f) FIELD(documents::entry::entryWindows().f, "documents::entry::entryWindows()." #f)
#define HOOK_PRINT(f) FIELD(printing::printWindows().f, "printing::printWindows()." #f)
#define HOOK_DM(f) FIELD(dmwindows::windows().f, "dmwindows::windows()." #f)
#define HOOK_MAIL(f) FIELD(dmmail::hooks().f, "dmmail::hooks()." #f)

// The members of the shared hook tables. The same member name occurs in more than one table, for
// example forgalmiAdatlap and cimkeRogzites for both items and document entry; the prefix keeps
// them apart in the set of seen names. Two entries, korlevelHaladas and queued, are seams: they
// are listed so that their names are met, but they may be unset. A member added to a table is not
// noticed until it is named here.
QList<Check> HookTables()
{
    return {HOOK_TETEL(afaKulcs), HOOK_TETEL(besorolas), HOOK_TETEL(fokonyviSzam), HOOK_TETEL(partner), HOOK_TETEL(szuloTetel), HOOK_TETEL(fajta), HOOK_TETEL(egyedNyilvantarto),
            HOOK_TETEL(polcrendszer), HOOK_TETEL(fuggoSzallitoiRendelesek), HOOK_TETEL(fuggoVevoiRendelesek), HOOK_TETEL(rendelesTabla),
            HOOK_TETEL(foglalasTabla), HOOK_TETEL(vonalkodok), HOOK_TETEL(arnyilvantartas), HOOK_TETEL(tetelLista), HOOK_TETEL(forgalmiAdatlap),
            HOOK_TETEL(cimkeRogzites), HOOK_TETEL(atrako), HOOK_TETEL(hiany), HOOK_TETEL(tetel), HOOK_TETEL(memo),
            HOOK_PARTNER(partnerLista), HOOK_PARTNER(esemenyNaplo), HOOK_PARTNER(szerzodesek), HOOK_PARTNER(projektek), HOOK_PARTNER(kapcsoltFajlok), HOOK_PARTNER(foglalasok),
            HOOK_PARTNER(egyediLevel), HOOK_PARTNER(foBizonylatokNyitva), HOOK_PARTNER(foBizonylatok), HOOK_PARTNER(korlevelValaszt), HOOK_PARTNER(korlevelNyomtat),
            HOOK_PARTNER(korlevelHaladas), HOOK_PARTNER(boritekValaszt), HOOK_PARTNER(boritekNyomtat), HOOK_PARTNER(import), HOOK_PARTNER(emailtar),
            HOOK_ENTRY(builderWindow), HOOK_ENTRY(egyediFelosztas), HOOK_ENTRY(forgalmiAdatlap), HOOK_ENTRY(cimkeRogzites), HOOK_ENTRY(menuAblak),
            HOOK_ENTRY(foglalasTabla),
            HOOK_PRINT(printDialog), HOOK_PRINT(choosePrinter),
            HOOK_DM(connectAttempt), HOOK_DM(connectDone), HOOK_DM(connectSettings), HOOK_DM(sztorno), HOOK_DM(szEgytekOkirat),
            HOOK_DM(szallitoiSzamla), HOOK_DM(mplValaszto), HOOK_DM(reopenWindowQueries), HOOK_DM(printerNames), HOOK_DM(defaultPrinter),
            HOOK_DM(formulaError), HOOK_DM(egyedLista),
            HOOK_MAIL(indicator), HOOK_MAIL(queued)};
}

// Wires the real shell on top of ShellTest for the length of one test and takes the wiring down
// again. GoogleTest makes a fresh fixture object for each test, so both steps run once per test.
class HooksWired : public ShellTest {
protected:
    // Does the wiring in the constructor, so the test body finds the services built, the windows
    // registered and one short run of the event loop finished.
    HooksWired() : ShellTest("shell_hooks")
    {
        shell::BuildServices();
        shell::RegisterWindows();
        // The exit is posted through a timer because calling exit before exec has no effect on a
        // loop that has not started. Once the loop runs, the timer fires and ends it, which gives
        // work queued during the wiring a turn before the hooks are read.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }
    // Runs before the destructor of ShellTest, so what the base fixture holds is still there while
    // the registry and the services are emptied. This wiring is process-wide state: anything left
    // behind would be seen by the next test in the same program.
    ~HooksWired() override
    {
        // The next tests start from an empty registry and no pickers, as
        // before the shell wired anything.
        shell::Windows().DestroyWindows();
        // Window names and action names come from two separate lists but are removed through the
        // same Unregister, so both loops are needed to leave the registry empty.
        for (const QString& name : shell::Windows().WindowNames()) shell::Windows().Unregister(name);
        for (const QString& name : shell::Windows().ActionNames()) shell::Windows().Unregister(name);
        // The pickers and the partner pick are held apart in the services, so clearing the first
        // does not reset the second.
        app::services().pickers.clear();
        app::services().partnerPick = {};
    }

    // Fails for each unset check that is no listed seam; returns the seams
    // met set or unset, for the check that the list holds no stale names.
    void Expect(const QList<Check>& checks, std::set<QString>& seen)
    {
        for (const Check& c : checks) {
            // Recorded before the seam test below. If it came after the continue, the seams in the
            // hook tables would never reach the set and the test would report them as checked
            // nowhere.
            seen.insert(c.name);
            // For a seam the hook is not even read: set and unset are equally good.
            if (SeamsWithDefaults().count(c.name)) continue;
            // EXPECT rather than ASSERT, so one run names each unset hook instead of stopping at
            // the first.
            EXPECT_TRUE(c.set()) << c.name.toStdString() << " is not set by the shell";
        }
    }
};

// Goes from the hooks that need no window to those that do. The three lists are read first; then
// the registry is asked for each window by name, which makes it, and the widgets now alive are
// searched for the listed classes. The last two loops check the lists themselves, so that neither
// a window hook nor a seam can stay listed without being met.
TEST_F(HooksWired, EveryHookTheShellMustSetIsSet)
{
    // Shared by the three calls and the window loop, since a seam may be met in any of them and is
    // judged only at the end.
    std::set<QString> seen;
    Expect(Slots(), seen);
    Expect(Registries(), seen);
    Expect(HookTables(), seen);

    // Every window the registry makes, and the hooks of each.
    for (const QString& name : shell::Windows().WindowNames()) shell::Windows().Window(name);
    // Only the presence of a key matters at the end; the number of windows is not compared with
    // anything.
    std::map<QString, int> found; // hook → windows of its class
    for (QWidget* w : QApplication::allWidgets())
        for (const WindowHook& h : WindowHooks()) {
            // allWidgets returns child widgets as well as windows, so most pairs of widget and
            // hook give -1 and are passed over.
            const int state = h.state(w);
            if (state < 0) continue;
            // Counted before the seam test, so a seam's class must also have a window, even though
            // its hook may be empty.
            ++found[h.name];
            seen.insert(h.name);
            if (SeamsWithDefaults().count(h.name)) continue;
            // Only 0 can fail here, as -1 was skipped above. The object name tells which window is
            // meant when several share a class and only one lacks the hook.
            EXPECT_EQ(state, 1) << h.name.toStdString() << " is not set on " << qPrintable(w->objectName());
        }
    // Without this a hook whose class has no window would never be read, and the test would pass
    // without having checked it.
    for (const WindowHook& h : WindowHooks())
        EXPECT_TRUE(found.count(h.name)) << h.name.toStdString() << ": the registry makes no window of its class";
    // Catches a seam whose hook was renamed or removed: its old key would otherwise stay in the
    // map and could later excuse an unrelated hook of the same name.
    for (const auto& [name, why] : SeamsWithDefaults())
        EXPECT_TRUE(seen.count(name)) << name.toStdString() << " is listed as a seam but checked nowhere";
}

} // namespace
