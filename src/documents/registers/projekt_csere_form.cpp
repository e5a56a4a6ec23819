/*
 * Moves a saved document to another project or partner. The rules live in ProjektCsere, which
 * keeps the stored header and lines open in two datasets and the user's pending choice beside
 * them; what may be done follows from comparing the two. Saving rebuilds the document in a
 * builder's memory tables with the new codes, then copies the result back over the stored rows in
 * one transaction. The dialog holds no choice of its own: it passes clicks on and redraws itself
 * from ProjektCsere afterwards. FormShow must run first, as it opens the rows and sets the choice
 * to the stored codes.
 */
#include "documents/registers/projekt_csere_form.h"

#include <memory>
#include <stdexcept>

#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/document_builder.h"
#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/info_lookups.h"
#include "data/project_lookups.h"
#include "data/ini_funct_copy_record.h"
#include "data/windows/ini_funct_forms.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/progress_form.h"
#include "data/projekt_info.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/registers/rules/nyilvantartas_olvasasok.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

namespace {

const QString kModositasiHiba = QStringLiteral("Módosítási hiba");
// Used twice: as a warning when the window opens on an invoiced document, and as the refusal when
// the check under lock finds an invoice during saving.
const QString kSzamlazott = QStringLiteral(
    "Ez a bizonylat már átesett egy teljes vagy részleges számlázáson, ezért nem módosítható!");

// A refusal found while writing: its text goes into the save's failure box.
class Refusal : public std::runtime_error {
public:
    // The text is carried as UTF-8; the handler in rogzitesExecute turns it back with
    // fromStdString, so the accented letters survive.
    explicit Refusal(const QString& text) : std::runtime_error(text.toStdString()) {}
};

int num(Dataset& d, const char* f)
{
    return int(d.fieldByName(QLatin1String(f)).asInteger());
}

// Stands in when the rogzitoAblakNyitva hook is not set. An entry window that exists but is hidden
// does not count.
bool rogzitoAblakLathato()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TRaktarmozgasForm*>(w) && w->isVisible()) return true;
    return false;
}

} // namespace

// Both datasets use the main connection, the one rogzitesExecute opens its transaction on, so
// header and lines are posted inside that transaction.
ProjektCsere::ProjektCsere(TDM& dm)
    : FejZQuery(&mainConnectionOf(dm))
    , TetelZQuery(&mainConnectionOf(dm))
    , m_dm(dm)
{
    FejZQuery.setName(QStringLiteral("FejZQuery"));
    FejZQuery.sql().setLines(projektCsereFejSql());
    FejZQuery.setUpdateTable(QStringLiteral("raktar_mozgas_fej"));
    TetelZQuery.setName(QStringLiteral("TetelZQuery"));
    TetelZQuery.sql().setLines(projektCsereTetelSql());
    TetelZQuery.setUpdateTable(QStringLiteral("raktar_mozgas"));
}

// Reads the document of BizKod afresh. Besides the first opening it runs after a save and after a
// failed one, so the stored codes are then compared with what the database holds.
void ProjektCsere::nyitas()
{
    for (TZQuery* q : {&FejZQuery, &TetelZQuery}) {
        q->close();
        q->setParam(QStringLiteral("kod"), BizKod);
        q->open();
    }
}

// 0 stands both for a header without a project and for no open header row, so callers need no
// check of their own.
int ProjektCsere::taroltProjekt()
{
    return FejZQuery.isActive() && !FejZQuery.isEmpty() ? num(FejZQuery, "projekt") : 0;
}

int ProjektCsere::taroltPartner()
{
    return FejZQuery.isActive() && !FejZQuery.isEmpty() ? num(FejZQuery, "partner_kod") : 0;
}

QString ProjektCsere::bizonylatszam() const
{
    auto& q = const_cast<TZQuery&>(FejZQuery);
    return q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("bizonylatszam")).asString() : QString();
}

// For partner 0 no lookup is made and the name comes from a fresh TPartnerInfo, so the previous
// partner's name does not linger.
void ProjektCsere::partnerNevFrissit()
{
    TPartnerInfo p;
    if (UjPartner != 0) lookupsOf(m_dm).GetPartnerInfo(UjPartner, 0, 0, p);
    partnerNev = p.nev;
}

// The rows are opened before anything else because the invoiced flag and both starting codes are
// read from them. Starting the choice at the stored codes is what makes the window open with
// nothing to undo or save.
void ProjektCsere::FormShow()
{
    nyitas();
    Szamlazott = false;
    // One line with a non-zero invoiced quantity, a negative one included, locks the whole
    // document.
    for (TetelZQuery.first(); !TetelZQuery.eof(); TetelZQuery.next())
        if (!TetelZQuery.fieldByName(QStringLiteral("mennyiseg_szamlazva")).asDecimal().isZero()) Szamlazott = true;
    TetelZQuery.first();
    // The window still opens after this warning; it is rogzitesEngedelyezett that keeps saving off
    // while the flag is set.
    if (Szamlazott) platform::ui::showMessage(kSzamlazott, kModositasiHiba);
    UjProjekt = taroltProjekt();
    UjPartner = taroltPartner();
    projektSzin = Szin::Normal;
    partnerNevFrissit();
    RefreshProjekt();
}

// Builds the one-line project text. Without a textual code the number is padded to eight digits,
// so project 123 starts as "00000123". Empty parts keep their separators: with no site,
// description or remark the text is "00000123; ; ; ".
void ProjektCsere::RefreshProjekt()
{
    if (UjProjekt == 0) {
        projektSzoveg = QStringLiteral("-");
        return;
    }
    TProjektInfo p;
    dmprojects::GetProjektInfo(mainConnectionOf(m_dm), UjProjekt, p);
    const QString kod = p.kod_szoveg.isEmpty() ? QStringLiteral("%1").arg(UjProjekt, 8, 10, QLatin1Char('0'))
                                               : p.kod_szoveg;
    projektSzoveg = QStringList{kod, p.helyszin, p.leiras, p.megjegyzes}.join(QStringLiteral("; "));
}

// Decided by comparing codes, not by remembering a click. With project 12 stored, picking 15
// allows undoing, and picking 12 again with the same partner turns it off.
bool ProjektCsere::visszavonasEngedelyezett() const
{
    auto* self = const_cast<ProjektCsere*>(this);
    return UjProjekt != self->taroltProjekt() || UjPartner != self->taroltPartner();
}

// The project must not be 0, so after a partner change saving waits until a project is picked for
// the new partner.
bool ProjektCsere::rogzitesEngedelyezett() const
{
    return visszavonasEngedelyezett() && UjProjekt != 0 && !Szamlazott;
}

// The pending partner goes along as a preset, so the picker starts from the partner chosen here,
// not the stored one. A cancelled pick leaves choice and colour untouched.
void ProjektCsere::SpeedButton_projektClick()
{
    pick::PickRequest req;
    req.KeresettKod = UjProjekt;
    req.presets.insert(QStringLiteral("partner_kod"), UjPartner);
    const pick::PickResult r = pick::ProjektPicker::pick(req);
    if (!r.picked()) return;
    UjProjekt = r.KivalasztottKod.toInt();
    projektSzin = Szin::Sarga;
    RefreshProjekt();
}

// The search starts from the current partner and the first five characters of its name. A pick
// clears the project, even if the same partner is picked again: from project 12, partner 5,
// picking partner 7 gives 0 and 7, which can be undone but not saved. Red marks the missing
// project.
void ProjektCsere::SpeedButton1Click()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = UjPartner;
    req.KezdoNevSzuro = partnerNev.left(5);
    req.partnerTipusIndex = 0;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    UjPartner = r.KivalasztottKod.toInt();
    partnerNevFrissit();
    UjProjekt = 0;
    projektSzin = Szin::Piros;
    RefreshProjekt();
}

// The codes come from the rows already open, without reopening them; the partner name and project
// text are derived from the codes and must be looked up again.
void ProjektCsere::VisszavonasExecute()
{
    UjProjekt = taroltProjekt();
    UjPartner = taroltPartner();
    partnerNevFrissit();
    projektSzin = Szin::Sarga;
    RefreshProjekt();
}

// True only after the commit. A refusal or failed write gives false, while SilentAbort and errors
// raised before the write begins pass on to the caller.
bool ProjektCsere::rogzitesExecute()
{
    // The action is offered only then; a direct call is held to it too.
    if (!rogzitesEngedelyezett() || !FejZQuery.isActive() || FejZQuery.isEmpty()) return false;
    if (rogzitoAblakNyitva ? rogzitoAblakNyitva() : rogzitoAblakLathato()) {
        platform::ui::showMessage(QStringLiteral("A módosítás nem hajtható végre, mivel a bizonylat rögzítő ablak a "
                                                 "háttérben nyitva van!"),
                                  kModositasiHiba);
        return false;
    }
    const auto lepes = [this](int p) {
        if (folyamatLepes) folyamatLepes(p);
    };
    const auto mutat = [this](const QString& h, int max) {
        if (folyamatMutat) folyamatMutat(h, max);
    };
    mutat(QStringLiteral("Adatok karbantartása folyamatban ..."), 100);
    // Runs on every way out from here on, exceptions included, so the progress display does not
    // stay up after a failure.
    const auto rejt = qScopeGuard([this] {
        if (folyamatRejt) folyamatRejt();
        RefreshProjekt();
    });

    // A session of its own, as an automatic caller; the date handlers
    // stay off until the end.
    std::unique_ptr<docbuild::DocumentBuilder> b = docbuild::create();
    if (!b) throw std::runtime_error("document builder not wired");
    b->openAutomatic(BizFajta);
    const auto datumok = b->detachDateHandlers(true);
    // Taken before the header row is overwritten; afterwards taroltPartner would give the new
    // partner and the header text below would not be renewed.
    const int regiPartner = taroltPartner();

    mutat(QStringLiteral("Fejrész betöltése ..."), 100);
    Dataset& h = b->FejMemoryTable();
    // The row must be open for editing before the copy. A table that is already inserting or
    // editing is used as it stands.
    if (h.state() == DatasetState::Browse) {
        if (h.isEmpty()) h.append();
        else h.edit();
    }
    // The stored fields are copied first and the new codes set over them; the other way round the
    // copy would bring the old codes back.
    IniFunct::CopyRecordFields(FejZQuery, h);
    lepes(100);
    h.fieldByName(QStringLiteral("projekt")).setAsInteger(UjProjekt);
    h.fieldByName(QStringLiteral("partner_kod")).setAsInteger(UjPartner);
    h.post();

    mutat(QStringLiteral("Tételek betöltése ..."), TetelZQuery.recordCount());
    Dataset& t = b->MemoryTable();
    int n = 0;
    for (TetelZQuery.first(); !TetelZQuery.eof(); TetelZQuery.next()) {
        t.checkBrowseMode();
        t.append();
        IniFunct::CopyRecordFields(TetelZQuery, t);
        // Keeps the stored line's key in the memory row; the write loop finds the row to update by
        // it.
        t.fieldByName(QStringLiteral("kod_in_table")).setAsInteger(num(TetelZQuery, "kod"));
        b->GetTetelData(num(TetelZQuery, "tetel_kod"));
        t.post();
        lepes(++n);
    }
    // Called once all lines are in and before the header is copied back.
    b->RefreshOsszeg();

    try {
        platform::db::Transaction tx(mainConnectionOf(m_dm));
        // The lines may have been invoiced since the window opened: checked
        // again under lock, so that an invoice cannot slip in between.
        if (szamlazottZarolva(mainConnectionOf(m_dm), BizKod)) {
            // The flag outlasts the reopening in the handler, so saving stays disabled until
            // FormShow evaluates the lines again.
            Szamlazott = true;
            throw Refusal(kSzamlazott);
        }
        mutat(QStringLiteral("Fejrész rögzítése ..."), 100);
        FejZQuery.edit();
        IniFunct::CopyRecordFields(h, FejZQuery);
        FejZQuery.post();
        lepes(100);
        // The printed header follows a new partner: name and addresses.
        if (UjPartner != regiPartner) {
            TPartnerInfo p;
            // Only the second language is used from this lookup; the name, addresses and tax
            // number come from the memory header.
            lookupsOf(m_dm).GetPartnerInfo(UjPartner, 0, 0, p);
            const auto szoveg = [&h](const char* f) { return h.fieldByName(QLatin1String(f)).asString(); };
            textsOf(m_dm).AddBizonylatszoveg_fej(BizKod, szoveg("partner_nev"), szoveg("partner_iszam"),
                                        szoveg("partner_telepules"), szoveg("partner_cim"), szoveg("partner_adoszam"),
                                        num(h, "partner_szamlazasi_cim"), num(h, "partner_posta_cim"),
                                        szoveg("egyedi_zaradek"), p.masodik_nyelv, 0);
        }
        mutat(QStringLiteral("Tételek rögzítése ..."), t.recordCount());
        n = 0;
        for (t.first(); !t.eof(); t.next()) {
            // Lines are matched by key, not by position. A line that is no longer there ends the
            // save before the commit, rather than leaving it out.
            const int kod = num(t, "kod_in_table");
            if (!TetelZQuery.locate(QStringLiteral("kod"), kod))
                throw Refusal(QStringLiteral("A bizonylat tétele nem található: ") + QString::number(kod));
            TetelZQuery.edit();
            IniFunct::CopyRecordFields(t, TetelZQuery);
            TetelZQuery.post();
            // Line texts are written for each line whether or not the partner changed, unlike the
            // header text above.
            textsOf(m_dm).AddBizonylatszoveg(kod, num(t, "tetel_kod"), num(t, "tetel_mee_kod"), num(t, "afakulcs"),
                                    t.fieldByName(QStringLiteral("Nev_teljes")).asString(), 0);
            lepes(++n);
        }
        tx.commit();
    } catch (const platform::db::SilentAbort&) {
        // Handled apart from the other errors: the rows are reopened, but no failure box is shown
        // here and the exception goes on.
        nyitas();
        throw;
    } catch (const std::exception& e) {
        // The stored rows as they are again; the choice stays pending.
        nyitas();
        platform::ui::showMessage(QStringLiteral("Bizonylat rögzítési hiba!\r\r") + QString::fromStdString(e.what()),
                                  platform::ui::dialogCaption());
        return false;
    }
    // After this the stored codes equal the chosen ones, so nothing counts as pending any more.
    nyitas();
    return true;
}

// ---- the window ------------------------------------------------------------------------

Tprojekt_csereForm::Tprojekt_csereForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_c(dm)
{
    setObjectName(QStringLiteral("projekt_csereForm"));
    setWindowTitle(QStringLiteral("Projekt hovatartozás cseréje"));
    auto* fo = new QVBoxLayout(this);
    auto* racs = new QGridLayout;
    racs->addWidget(new QLabel(QStringLiteral("Bizonylatszám:"), this), 0, 0);
    DBEdit_bizszam = new QLineEdit(this);
    DBEdit_bizszam->setObjectName(QStringLiteral("DBEdit_bizszam"));
    DBEdit_bizszam->setReadOnly(true);
    racs->addWidget(DBEdit_bizszam, 0, 1);
    racs->addWidget(new QLabel(QStringLiteral("Partner:"), this), 1, 0);
    Edit_partner_nev = new QLineEdit(this);
    Edit_partner_nev->setObjectName(QStringLiteral("Edit_partner_nev"));
    Edit_partner_nev->setReadOnly(true);
    racs->addWidget(Edit_partner_nev, 1, 1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Partner törzs"));
    racs->addWidget(SpeedButton1, 1, 2);
    racs->addWidget(new QLabel(QStringLiteral("Projekt:"), this), 2, 0);
    Edit_projekt_kod = new QLineEdit(this);
    Edit_projekt_kod->setObjectName(QStringLiteral("Edit_projekt_kod"));
    Edit_projekt_kod->setReadOnly(true);
    // The field is read-only, so F2 is caught by the filter and opens the project picker.
    Edit_projekt_kod->installEventFilter(this);
    racs->addWidget(Edit_projekt_kod, 2, 1);
    SpeedButton_projekt = new QToolButton(this);
    SpeedButton_projekt->setObjectName(QStringLiteral("SpeedButton_projekt"));
    SpeedButton_projekt->setText(QStringLiteral("..."));
    SpeedButton_projekt->setToolTip(QStringLiteral("Projekt törzs"));
    racs->addWidget(SpeedButton_projekt, 2, 2);
    fo->addLayout(racs);

    auto* gombsor = new QHBoxLayout;
    // Makes an action with its push button. The button does not follow the action by itself, so
    // its enabled state is copied on each change; elsewhere it is enough to enable or disable the
    // action.
    const auto uj = [this, gombsor](QAction*& a, const char* nev, const QString& felirat) {
        a = new QAction(felirat, this);
        a->setObjectName(QLatin1String(nev));
        auto* b = new QPushButton(felirat, this);
        b->setObjectName(QStringLiteral("Button_") + QLatin1String(nev));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        gombsor->addWidget(b);
    };
    uj(m_rogzites, "rogzites", QStringLiteral("Rögzítés"));
    uj(m_visszavonas, "Visszavonas", QStringLiteral("Visszavonás"));
    gombsor->addStretch();
    uj(m_segitseg, "Segitseg", QStringLiteral("Segítség"));
    uj(m_kilepes, "Kilepes", QStringLiteral("Kilépés"));
    fo->addLayout(gombsor);

    connect(SpeedButton_projekt, &QToolButton::clicked, this, platform::ui::guarded([this] {
        m_c.SpeedButton_projektClick();
        megjelenit();
    }));
    connect(SpeedButton1, &QToolButton::clicked, this, platform::ui::guarded([this] {
        m_c.SpeedButton1Click();
        megjelenit();
    }));
    connect(m_visszavonas, &QAction::triggered, this, platform::ui::guarded([this] {
        m_c.VisszavonasExecute();
        megjelenit();
    }));
    connect(m_kilepes, &QAction::triggered, this, [this] {
        // While this is set, a reject() arriving during closing is let through.
        m_mentes = true;
        QDialog::reject();
        m_mentes = false;
    });
    connect(m_rogzites, &QAction::triggered, this, [this] {
        // The progress hooks process events in the middle of the save, so a second click could
        // otherwise start inside the first. With m_kilepes disabled, reject() also refuses to
        // close the window meanwhile.
        SpeedButton_projekt->setEnabled(false);
        for (QAction* a : {m_rogzites, m_visszavonas, m_kilepes, m_segitseg}) a->setEnabled(false);
        // Stays false unless the save reports success, so after a refusal or an error the window
        // remains open with the choice kept.
        bool kesz = false;
        platform::ui::runAction([&] { kesz = m_c.rogzitesExecute(); });
        SpeedButton_projekt->setEnabled(true);
        megjelenit();
        if (kesz) {
            m_mentes = true;
            accept();
            m_mentes = false;
        }
    });

    // The save runs on the window's own thread; without processing events the progress window
    // would not be repainted until the end.
    m_c.folyamatMutat = [](const QString& heading, int maximum) {
        TProgress_Form& p = Progress_Form();
        p.SetHeading(heading);
        p.DuckInit(maximum);
        p.show();
        QApplication::processEvents();
    };
    m_c.folyamatLepes = [](int position) {
        Progress_Form().DuckRepaint(position);
        QApplication::processEvents();
    };
    m_c.folyamatRejt = [] { Progress_Form().hide(); };
}

// Matches the object name exactly, case included: "rogzites" and "Visszavonas" are found,
// "Rogzites" gives null.
QAction* Tprojekt_csereForm::action(const QString& name) const
{
    for (QAction* a : {m_rogzites, m_visszavonas, m_kilepes, m_segitseg})
        if (a->objectName() == name) return a;
    return nullptr;
}

void Tprojekt_csereForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Running FormShow then would throw away the pending choice.
    if (e->spontaneous()) return;
    IniFunct::SetFormAppearance(m_dm, this);
    setCursor(Qt::WaitCursor);
    platform::ui::runAction([this] { m_c.FormShow(); });
    unsetCursor();
    megjelenit();
}

bool Tprojekt_csereForm::eventFilter(QObject* o, QEvent* e)
{
    // click() does nothing on a disabled button, so F2 has no effect while a save has it disabled.
    // Returning true keeps the key from going further.
    if (o == Edit_projekt_kod && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        SpeedButton_projekt->click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Escape arrives here too, as in any QDialog; while leaving is not allowed it is ignored without a
// message.
void Tprojekt_csereForm::reject()
{
    // A pending change is saved or undone before leaving.
    if (m_mentes || m_kilepes->isEnabled()) QDialog::reject();
}

// The one place where the state of m_c reaches the widgets; call it after each change to m_c, as
// nothing else refreshes the texts, the colour and the enabled states.
void Tprojekt_csereForm::megjelenit()
{
    DBEdit_bizszam->setText(m_c.bizonylatszam());
    Edit_partner_nev->setText(m_c.partnerNev);
    Edit_projekt_kod->setText(m_c.projektSzoveg);
    QPalette pal = Edit_projekt_kod->palette();
    switch (m_c.projektSzin) {
    case ProjektCsere::Szin::Sarga: pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xBF)); break;
    case ProjektCsere::Szin::Piros: pal.setColor(QPalette::Base, Qt::red); break;
    // Yellow and red change only the base colour of the current palette; here the whole palette is
    // replaced, so an earlier mark disappears.
    case ProjektCsere::Szin::Normal: pal = QApplication::palette(Edit_projekt_kod); break;
    }
    Edit_projekt_kod->setPalette(pal);
    m_visszavonas->setEnabled(m_c.visszavonasEngedelyezett());
    m_rogzites->setEnabled(m_c.rogzitesEngedelyezett());
    m_kilepes->setEnabled(m_c.kilepesEngedelyezett());
    m_segitseg->setEnabled(true);
    SpeedButton_projekt->setEnabled(true);
}

} // namespace documents::registers
