/*
 * Lets the user store a file, make a folder, edit a row's properties and copy a file out, over
 * crm::FajlTar. The four dialogs share one base, which makes the layout and the actions; a derived
 * constructor adds its own controls and then calls finish(). The caller sets the public inputs
 * (keys, links, content) before showing, FormShow fills the controls from them, and Rogzites_ does
 * the work. A failure is thrown before accept() is reached, so the dialog does not close as
 * accepted. The store object is made afresh for each use with the logged user's id, and the rights
 * are decided there; enabling controls here only mirrors them.
 */
#include "crm/files/window/fajl_dialogok.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QImage>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "crm/files/fajl_megnyitas.h"
#include "crm/files/window/fajl_window_parts.h"
#include "data/dm_fwd.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_events.h"
#include "data/pick_reference.h"
#include "data/temp_folder.h"
#include "platform/core/owner_only_file.h"
#include "platform/core/user_error.h"
#include "platform/scan/scanner.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/button_frame.h"
#include "platform/widgets/file_dialogs.h"

using platform::ui::runAction;

namespace {

// A read-only edit a "..." button fills (a link, a path).
QLineEdit* linkEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

// Only makes the button; the caller connects it, since what it opens differs from field to field.
QToolButton* linkButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace

// The layouts must exist before the derived constructor's body runs, because that body adds rows
// to `fields` and groups to `mainLayout`. Rogzites_ is called only when the action triggers, by
// which time the derived object is complete and its own version runs. Kilepes ends with reject(),
// so nothing typed is saved.
FajlDialogAlap::FajlDialogAlap(TDM& dm, platform::db::Connection& conn, QWidget* parent, const char* name,
                               const QString& caption)
    : LumaroForm(dm, parent)
    , m_conn(conn)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    mainLayout = new QVBoxLayout(this);
    fields = new QFormLayout;
    mainLayout->addLayout(fields);
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setEnabled(false);
    // Rogzites_ reports its failures by throwing, so it runs inside runAction rather than letting
    // an exception pass through Qt's signal delivery.
    connect(Rogzites, &QAction::triggered, this, [this] { runAction([this] { Rogzites_(); }); });
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
}

// Must be the last call of a derived constructor: the bars go under whatever mainLayout holds by
// then, and FormCreate may count on the controls being there. `extra` actions join Rogzites on the
// left bar.
void FajlDialogAlap::finish(std::initializer_list<QAction*> extra)
{
    QHBoxLayout* bars = crm::fajlActionBars(this, {Rogzites}, {Kilepes, Segitseg});
    // Relies on fajlActionBars putting the bar with Rogzites first in its layout; if the order
    // there changes, this cast has to follow.
    auto* left = qobject_cast<QToolBar*>(bars->itemAt(0)->widget());
    for (QAction* a : extra) left->addAction(a);
    mainLayout->addLayout(bars);
    FormCreate();
}

// --- Store a file ---------------------------------------------------------------------

Tfile_betarolas_dialogForm::Tfile_betarolas_dialogForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : FajlDialogAlap(dm, conn, parent, "file_betarolas_dialogForm", QStringLiteral("Fájl betárolás"))
{
    QFormLayout* form = fields;
    auto* fileRow = new QHBoxLayout;
    FajlEdit = linkEdit(this, "FajlEdit");
    Tallozas = linkButton(this, "Tallozas");
    fileRow->addWidget(FajlEdit);
    fileRow->addWidget(Tallozas);
    form->addRow(QStringLiteral("Fájl:"), fileRow);
    LeirasEdit = new QLineEdit(this);
    LeirasEdit->setObjectName(QStringLiteral("LeirasEdit"));
    LeirasEdit->setMaxLength(500);
    form->addRow(QStringLiteral("Leírás:"), LeirasEdit);
    addWindowAction(Szkenneles, "Szkenneles", QStringLiteral("Szkennelés (Twain eszközzel)"));

    // Held as a replaceable function, like chooseScanner below; the callers test it for being set,
    // and an unset one acts like a cancelled choice.
    chooseFile = [](QWidget* w) {
        return platform::ui::openFileName(w, QStringLiteral("Fájltár"), QStringLiteral("Betárolandó fájl kiválasztása"),
                                          QString());
    };
    connect(Tallozas, &QToolButton::clicked, this, [this] {
        const QString f = chooseFile ? chooseFile(this) : QString();
        // A cancelled choice keeps the file picked before.
        if (f.isEmpty()) return;
        FajlEdit->setText(f);
        LeirasEdit->setFocus();
    });
    // The edit is read-only, so its text changes only from code: Tallozas, a scan or FormShow.
    // This one connection keeps Rogzites in step with all three.
    connect(FajlEdit, &QLineEdit::textChanged, this, [this] { fileChanged(); });
    connect(LeirasEdit, &QLineEdit::returnPressed, this, [this] {
        // Enter in the description must not store while no valid file is chosen.
        if (Rogzites->isEnabled()) Rogzites->trigger();
    });
    chooseScanner = [](QWidget* w, const std::vector<platform::scan::Device>& devices) {
        QStringList labels;
        for (const auto& d : devices) labels << d.label();
        bool ok = false;
        const QString choice = QInputDialog::getItem(w, QStringLiteral("Lapolvasó kiválasztása"),
                                                     QStringLiteral("Lapolvasó:"), labels, 0, false, &ok);
        // Cancel gives -1 and so an empty device name, which Szkenneles_ reports as a cancelled
        // scan. Otherwise the label's position in `labels` is also the device's position in
        // `devices`, as both were filled in the same order.
        const qsizetype i = ok ? labels.indexOf(choice) : -1;
        return i >= 0 ? devices[size_t(i)].name : QString();
    };
    connect(Szkenneles, &QAction::triggered, this, [this] { runAction([this] { Szkenneles_(); }); });
    finish({Szkenneles});
}

// TaroltKod goes back to 0 so that the caller can tell a stored file from a dialog closed without
// storing. fileChanged() is called directly because clearing an already empty edit emits no
// textChanged, and Rogzites would then keep its earlier state.
void Tfile_betarolas_dialogForm::FormShow()
{
    FajlEdit->clear();
    LeirasEdit->clear();
    TaroltKod = 0;
    fileChanged();
}

void Tfile_betarolas_dialogForm::FormClose()
{
    // The links hold for one showing only.
    Kapcsolat = {};
    // Without this reset a later showing meant for the folder MappaKod would store into the root
    // instead.
    Gyokerbe = false;
}

// Rogzites is enabled only for an existing file; a folder or a path that is gone disables it. The
// check runs when the path changes, so a file deleted afterwards is met by the open in Rogzites_.
void Tfile_betarolas_dialogForm::fileChanged()
{
    const QFileInfo fi(FajlEdit->text());
    Rogzites->setEnabled(!FajlEdit->text().isEmpty() && fi.isFile());
}

// One page from a scanner the user chooses, as PNG in the temporary folder
// under one name (the next scan overwrites it); its path becomes the file
// to store. A scan that fails or is stopped leaves the file chosen before.
void Tfile_betarolas_dialogForm::Szkenneles_()
{
    platform::scan::Scanner scanner;
    const auto devices = scanner.devices();
    if (devices.empty()) throw platform::UserError(platform::scan::notInstalledText());
    const QString device = chooseScanner ? chooseScanner(this, devices) : QString();
    if (device.isEmpty()) throw platform::UserError(platform::scan::cancelledText());
    // Declared outside the block so that the page outlives the progress window, which closes at
    // the end of the block, before the file is written.
    QImage page;
    {
        QProgressDialog progress(QStringLiteral("Szkennelés..."), QStringLiteral("Mégsem"), 0, 100, this);
        progress.setWindowTitle(windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        // The window appears only when the scan is expected to take longer than half a second.
        progress.setMinimumDuration(500);
        // Called back during the scan; returning false asks the scanner to stop. A negative
        // percent means no known progress, so events are processed by hand to let a click on the
        // cancel button arrive. For 0 to 100 setValue does that itself, because the dialog is
        // modal.
        page = scanner.scanPage(device, [&progress](int percent) {
            if (percent < 0) QCoreApplication::processEvents();
            else progress.setValue(percent);
            return !progress.wasCanceled();
        });
    }
    // The name is appended without a separator, so GetTempDir has to return a path that ends in
    // one.
    const QString path = IniFunct::GetTempDir() + QStringLiteral("now_scanned.png");
    // QSaveFile writes beside the target and replaces it only at commit(). If the open, the write
    // or the commit fails, the page of the previous scan is still whole, and FajlEdit has not been
    // touched yet.
    QSaveFile out(path);
    if (!platform::openOwnerOnly(out) || out.write(platform::scan::pngBytes(page)) < 0 || !out.commit())
        throw platform::UserError(QStringLiteral("A beolvasott kép nem írható ki: %1").arg(out.errorString()));
    // The same path again is a new page all the same.
    FajlEdit->clear();
    // setText emits textChanged only when the text differs. After the clear it does, so
    // fileChanged runs for a repeated scan too: first it disables Rogzites, then it enables it
    // again for the new page.
    FajlEdit->setText(path);
    LeirasEdit->setFocus();
}

// Reads the chosen file whole into memory and hands it to the store, which returns the new key.
// With no path it closes as accepted and TaroltKod stays 0, so the caller has to look at the key
// and not only at the dialog's result.
void Tfile_betarolas_dialogForm::Rogzites_()
{
    const QString path = FajlEdit->text();
    if (path.isEmpty()) {
        accept();
        return;
    }
    auto tar = std::make_unique<crm::FajlTar>(m_conn, IniFunct::MainTable.UserId,
                                              crm::fajlTarMaxBytes());
    QFile f(path);
    // The size is tested before reading, so that an oversized file is never loaded. With a cap of
    // 256 MB (268435456 bytes) a file of exactly that size passes and one byte more is refused;
    // the message divides the cap back to 256.
    if (QFileInfo(path).size() > tar->maxBytes())
        throw platform::UserError(
            QStringLiteral("A fájl túl nagy: legfeljebb %1 MB tárolható.").arg(tar->maxBytes() / (1024 * 1024)));
    if (!f.open(QIODevice::ReadOnly))
        throw platform::UserError(QStringLiteral("A fájl nem olvasható: %1").arg(f.errorString()));
    const QByteArray content = f.readAll();
    f.close();
    crm::FajlWaitCursor wait;
    // With Gyokerbe the file goes into the root and MappaKod is ignored. If the store throws,
    // TaroltKod keeps the 0 set by FormShow and accept() is not reached.
    TaroltKod = Gyokerbe ? tar->storeLinked(path, content, LeirasEdit->text(), Kapcsolat)
                         : tar->store(MappaKod, path, content, LeirasEdit->text(), Kapcsolat);
    accept();
}

// --- New folder -----------------------------------------------------------------------

Tfile_Tar_uj_mappaForm::Tfile_Tar_uj_mappaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : FajlDialogAlap(dm, conn, parent, "file_Tar_uj_mappaForm", QStringLiteral("Új mappa létrehozása"))
{
    MappaEdit = new QLineEdit(this);
    MappaEdit->setObjectName(QStringLiteral("MappaEdit"));
    // The same limit as the name field of the properties dialog, so a folder's name fits there
    // when it is edited later.
    MappaEdit->setMaxLength(100);
    fields->addRow(QStringLiteral("Mappa:"), MappaEdit);
    connect(MappaEdit, &QLineEdit::returnPressed, Rogzites, &QAction::trigger);
    finish();
}

void Tfile_Tar_uj_mappaForm::FormShow()
{
    MappaEdit->clear();
    MappaEdit->setFocus();
}

// The new folder goes under SzuloKod, which the caller sets before showing. For an empty name
// newFolder makes nothing and returns 0, and the dialog still closes as accepted. The default size
// cap is enough here, since no content is stored.
void Tfile_Tar_uj_mappaForm::Rogzites_()
{
    crm::FajlTar tar(m_conn, IniFunct::MainTable.UserId);
    crm::FajlWaitCursor wait;
    tar.newFolder(SzuloKod, MappaEdit->text());
    accept();
}

// --- Properties -----------------------------------------------------------------------

namespace {

// An invalid date, such as that of a row without one, shows as an empty label.
QString dateText(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) : QString();
}

} // namespace

// Only builds the controls; values and enabled states come from FormShow, because one dialog
// object can be shown for different rows.
Tfile_Tar_tulajdonsagokForm::Tfile_Tar_tulajdonsagokForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : FajlDialogAlap(dm, conn, parent, "file_Tar_tulajdonsagokForm", QStringLiteral("Tulajdonságok"))
{
    QVBoxLayout* layout = mainLayout;
    Fejlec = new QGroupBox(QStringLiteral(" Fájl neve "), this);
    auto* nameRow = new QHBoxLayout(Fejlec);
    NevEdit = new QLineEdit(Fejlec);
    NevEdit->setObjectName(QStringLiteral("NevEdit"));
    NevEdit->setMaxLength(100);
    KiterjesztesLabel = new QLabel(Fejlec);
    nameRow->addWidget(NevEdit, 1);
    nameRow->addWidget(KiterjesztesLabel);
    layout->addWidget(Fejlec);

    auto* top = new QHBoxLayout;
    auto* dates = new QGroupBox(QStringLiteral(" Dátumok "), this);
    auto* df = new QFormLayout(dates);
    LetrejottLabel = new QLabel(dates);
    ModositvaLabel = new QLabel(dates);
    df->addRow(QStringLiteral("Létrejött:"), LetrejottLabel);
    df->addRow(QStringLiteral("Módosítva:"), ModositvaLabel);
    top->addWidget(dates);
    MeretBox = new QGroupBox(QStringLiteral(" Méret "), this);
    auto* mf = new QVBoxLayout(MeretBox);
    MeretLabel = new QLabel(MeretBox);
    mf->addWidget(MeretLabel);
    top->addWidget(MeretBox);
    layout->addLayout(top);

    auto* owner = new QGroupBox(QStringLiteral(" Tulajdonos "), this);
    auto* of = new QVBoxLayout(owner);
    TulajdonosCombo = new QComboBox(owner);
    TulajdonosCombo->setObjectName(QStringLiteral("TulajdonosCombo"));
    of->addWidget(TulajdonosCombo);
    layout->addWidget(owner);

    auto* rights = new QHBoxLayout;
    // checkFrame fills the three members named in the list; FormShow and Rogzites_ use them later
    // as plain check boxes.
    rights->addWidget(platform::ui::checkFrame(this, QStringLiteral(" Tulajdonos jogosultságai "),
                                               {{TulajOlvasas, "TulajOlvasas", QStringLiteral("Olvasási jog")},
                                                {TulajModositas, "TulajModositas", QStringLiteral("Módosítási jog")},
                                                {TulajTorles, "TulajTorles", QStringLiteral("Törlési jog")}}));
    rights->addWidget(platform::ui::checkFrame(this, QStringLiteral(" Más felhasználók jogosultságai "),
                                               {{Olvasas, "Olvasas", QStringLiteral("Olvasási jog")},
                                                {Modositas, "Modositas", QStringLiteral("Módosítási jog")},
                                                {Torles, "Torles", QStringLiteral("Törlési jog")}}));
    layout->addLayout(rights);

    auto* links = new QGroupBox(QStringLiteral(" Kapcsolódási pontok "), this);
    auto* lg = new QGridLayout(links);
    PartnerEdit = linkEdit(links, "PartnerEdit");
    EsemenyEdit = linkEdit(links, "EsemenyEdit");
    ProjektEdit = linkEdit(links, "ProjektEdit");
    PartnerGomb = linkButton(links, "PartnerGomb");
    EsemenyGomb = linkButton(links, "EsemenyGomb");
    ProjektGomb = linkButton(links, "ProjektGomb");
    lg->addWidget(new QLabel(QStringLiteral("Partner:"), links), 0, 0);
    lg->addWidget(PartnerEdit, 0, 1);
    lg->addWidget(PartnerGomb, 0, 2);
    lg->addWidget(new QLabel(QStringLiteral("Esemény:"), links), 1, 0);
    lg->addWidget(EsemenyEdit, 1, 1);
    lg->addWidget(EsemenyGomb, 1, 2);
    lg->addWidget(new QLabel(QStringLiteral("Projekt:"), links), 2, 0);
    lg->addWidget(ProjektEdit, 2, 1);
    lg->addWidget(ProjektGomb, 2, 2);
    layout->addWidget(links);
    // The link edits are read-only, so Delete and F2 would do nothing useful in them; eventFilter
    // gives these keys their meaning.
    for (QLineEdit* e : {PartnerEdit, EsemenyEdit, ProjektEdit}) e->installEventFilter(this);

    auto* desc = new QGroupBox(QStringLiteral(" Leírás "), this);
    auto* dl = new QVBoxLayout(desc);
    LeirasEdit = new QLineEdit(desc);
    LeirasEdit->setObjectName(QStringLiteral("LeirasEdit"));
    LeirasEdit->setMaxLength(500);
    dl->addWidget(LeirasEdit);
    layout->addWidget(desc);

    connect(PartnerGomb, &QToolButton::clicked, this, [this] { runAction([this] { pickPartner(); }); });
    connect(EsemenyGomb, &QToolButton::clicked, this, [this] { runAction([this] { pickEventRow(); }); });
    connect(ProjektGomb, &QToolButton::clicked, this, [this] { runAction([this] { pickProject(); }); });
    finish();
}

// Reads the row anew for `Kod` at each showing and keeps it in m_row. The link keys are then
// changed in m_row itself, while the other fields live in the controls until Rogzites_ collects
// them.
void Tfile_Tar_tulajdonsagokForm::FormShow()
{
    crm::FajlTar tar(m_conn, IniFunct::MainTable.UserId);
    const auto row = tar.row(Kod);
    if (!row) {
        IniFunct::ShowBox(QStringLiteral("A sort közben törölték."), IniFunct::DialogCaption());
        // The emptied row has kod 0, which Rogzites_ takes as the sign that there is nothing to
        // save.
        m_row = {};
        setEnabled(false);
        return;
    }
    // Undoes the disabling of an earlier showing whose row was gone. It must precede the
    // isEnabled() test in showLinks, since a child of a disabled window counts as disabled.
    setEnabled(true);
    m_row = *row;
    const bool folder = m_row.mappa == 1;
    Fejlec->setTitle(folder ? QStringLiteral("Tulajdonságok (Mappa)") : QStringLiteral("Tulajdonságok (Fájl)"));
    NevEdit->setText(m_row.nev);
    KiterjesztesLabel->setText(m_row.kiterjesztes);
    LetrejottLabel->setText(dateText(m_row.betoltve));
    ModositvaLabel->setText(dateText(m_row.modositva));
    MeretBox->setVisible(!folder);
    // Whole kilobytes, rounded down: 1536 bytes shows as 1 KByte and 1000 bytes as 0 KByte.
    MeretLabel->setText(QStringLiteral("%1 Byte (%2 KByte)").arg(m_row.file_size_byte).arg(m_row.file_size_byte / 1024));
    TulajdonosCombo->clear();
    // Each entry shows a name and carries the login name as its data; the empty first entry stands
    // for a row without owner.
    TulajdonosCombo->addItem(QString(), QString());
    for (const auto& [userid, nev] : tar.activeUsers()) TulajdonosCombo->addItem(nev, userid);
    int at = TulajdonosCombo->findData(m_row.tulajdonos_userid);
    // An owner who is not among the active users gets an entry under the login name. Otherwise the
    // combo could not hold that owner, and saving would send a different one, which the store
    // takes as a change of owner.
    if (at < 0) {
        TulajdonosCombo->addItem(m_row.tulajdonos_userid, m_row.tulajdonos_userid);
        at = TulajdonosCombo->count() - 1;
    }
    // A row without owner is put on the empty entry at index 0 whatever findData returned.
    TulajdonosCombo->setCurrentIndex(m_row.tulajdonos_userid.isEmpty() ? 0 : at);
    TulajOlvasas->setChecked(m_row.jogosultsag_tulaj_olvasas == 1);
    TulajModositas->setChecked(m_row.jogosultsag_tulaj_modositas == 1);
    TulajTorles->setChecked(m_row.jogosultsag_tulaj_torles == 1);
    Olvasas->setChecked(m_row.jogosultsag_olvasas == 1);
    Modositas->setChecked(m_row.jogosultsag_modositas == 1);
    Torles->setChecked(m_row.jogosultsag_torles == 1);
    LeirasEdit->setText(m_row.leiras);

    // The controls mirror what the store lets this user change.
    const bool su = tar.isSuperuser();
    // The test for an empty owner keeps an ownerless row from counting as the user's own when the
    // user id is empty too.
    const bool owner = !m_row.tulajdonos_userid.isEmpty() && m_row.tulajdonos_userid == IniFunct::MainTable.UserId;
    // Links are open to a wider circle than the other fields: anybody with the modify right on the
    // row may change them.
    const bool mayLink = su || owner || crm::FajlTar::rights(m_row, IniFunct::MainTable.UserId).modositas;
    TulajdonosCombo->setEnabled(su);
    for (QCheckBox* c : {TulajOlvasas, TulajModositas, TulajTorles}) c->setEnabled(su);
    for (QWidget* w : std::initializer_list<QWidget*>{Olvasas, Modositas, Torles, NevEdit, LeirasEdit})
        w->setEnabled(su || owner);
    // A folder can be linked to a project but not to a partner here. The event follows from this,
    // as showLinks enables it only when the partner button is enabled.
    PartnerGomb->setEnabled(mayLink && !folder);
    PartnerEdit->setEnabled(mayLink && !folder);
    ProjektGomb->setEnabled(mayLink);
    ProjektEdit->setEnabled(mayLink);
    // Comes last because it reads the enabled state of PartnerGomb set just above.
    showLinks();
}

// Looks up the texts for the keys now in m_row, saved or not, so it has to be called after each
// change of a key. An event can be chosen only once a partner is set, because the event picker
// lists that partner's entries.
void Tfile_Tar_tulajdonsagokForm::showLinks()
{
    crm::FajlTar tar(m_conn, IniFunct::MainTable.UserId);
    const auto t = tar.linkTexts({m_row.partner_kod, m_row.fesem_kod, m_row.projekt_kod});
    PartnerEdit->setText(t.partner);
    EsemenyEdit->setText(t.esemeny);
    ProjektEdit->setText(t.projekt);
    const bool enabled = PartnerGomb->isEnabled() && m_row.partner_kod != 0;
    EsemenyGomb->setEnabled(enabled);
    EsemenyEdit->setEnabled(enabled);
}

// Choosing a partner drops the event and the project, as they may belong to the former one. This
// happens even when the same partner is picked again; leaving the picker without a choice changes
// nothing.
void Tfile_Tar_tulajdonsagokForm::pickPartner()
{
    pick::PickRequest req;
    req.KeresettKod = m_row.partner_kod;
    const auto r = pick::PartnerPicker::pick(req);
    if (!r.picked()) return;
    m_row.partner_kod = r.KivalasztottKod.toInt();
    m_row.fesem_kod = 0;
    m_row.projekt_kod = 0;
    showLinks();
}

void Tfile_Tar_tulajdonsagokForm::pickProject()
{
    pick::PickRequest req;
    req.KeresettKod = m_row.projekt_kod;
    // The partner narrows the choice only when there is one; a preset of 0 would ask for projects
    // of partner 0.
    if (m_row.partner_kod != 0) req.presets.insert(QStringLiteral("partner_kod"), m_row.partner_kod);
    const auto r = pick::ProjektPicker::pick(req);
    if (!r.picked()) return;
    m_row.projekt_kod = r.KivalasztottKod.toInt();
    showLinks();
}

void Tfile_Tar_tulajdonsagokForm::pickEventRow()
{
    // The partner's event log in its pick mode, standing on the linked entry.
    pick::PickRequest req;
    req.KeresettKod = m_row.fesem_kod;
    req.presets.insert(QStringLiteral("PartnerKod"), m_row.partner_kod);
    const auto r = pick::EsemenyNaploPicker::pick(req);
    if (!r.picked()) return;
    const int k = r.KivalasztottKod.toInt();
    // A pick without a key keeps the present link; removing the link is done with Delete in the
    // edit.
    if (k == 0) return;
    m_row.fesem_kod = k;
    showLinks();
}

// Delete clears a link and F2 opens its picker, both only while the matching button is enabled, so
// the keys allow no more than the mouse does. Handled keys return true and go no further; others
// pass to the base class.
bool Tfile_Tar_tulajdonsagokForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete && watched == PartnerEdit && PartnerGomb->isEnabled()) {
            // The event and the project go with the partner, as in pickPartner. Nothing reaches
            // the database before Rogzites_.
            m_row.partner_kod = m_row.fesem_kod = m_row.projekt_kod = 0;
            showLinks();
            return true;
        }
        if (key == Qt::Key_Delete && watched == EsemenyEdit && EsemenyGomb->isEnabled()) {
            m_row.fesem_kod = 0;
            showLinks();
            return true;
        }
        if (key == Qt::Key_Delete && watched == ProjektEdit && ProjektGomb->isEnabled()) {
            m_row.projekt_kod = 0;
            showLinks();
            return true;
        }
        if (key == Qt::Key_F2) {
            // Going through click() runs the same slot as the mouse, including its runAction.
            if (watched == PartnerEdit && PartnerGomb->isEnabled()) PartnerGomb->click();
            if (watched == EsemenyEdit && EsemenyGomb->isEnabled()) EsemenyGomb->click();
            if (watched == ProjektEdit && ProjektGomb->isEnabled()) ProjektGomb->click();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

// Starts from a copy of m_row, which brings the key and the links along, and overlays the
// controls. Disabled controls still hold the loaded values, so fields the user may not change are
// sent back as they were and do not make saveProperties refuse the whole row. If it throws, m_row
// and the controls are untouched and the user can correct and try again.
void Tfile_Tar_tulajdonsagokForm::Rogzites_()
{
    if (m_row.kod == 0) {
        reject();
        return;
    }
    crm::FajlSor changed = m_row;
    changed.nev = NevEdit->text();
    changed.leiras = LeirasEdit->text();
    // The login name is the entry's data; its visible text is the person's name and must not be
    // stored.
    changed.tulajdonos_userid = TulajdonosCombo->currentData().toString();
    changed.jogosultsag_tulaj_olvasas = TulajOlvasas->isChecked() ? 1 : 0;
    changed.jogosultsag_tulaj_modositas = TulajModositas->isChecked() ? 1 : 0;
    changed.jogosultsag_tulaj_torles = TulajTorles->isChecked() ? 1 : 0;
    changed.jogosultsag_olvasas = Olvasas->isChecked() ? 1 : 0;
    changed.jogosultsag_modositas = Modositas->isChecked() ? 1 : 0;
    changed.jogosultsag_torles = Torles->isChecked() ? 1 : 0;
    crm::FajlTar(m_conn, IniFunct::MainTable.UserId).saveProperties(changed);
    accept();
}

// --- Copy out -------------------------------------------------------------------------

Tfile_masolat_keszitesForm::Tfile_masolat_keszitesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : FajlDialogAlap(dm, conn, parent, "file_masolat_keszitesForm", QStringLiteral("Fájl másolat készítés"))
{
    auto* row = new QHBoxLayout;
    HelyEdit = linkEdit(this, "HelyEdit");
    HelyEdit->setMinimumWidth(360);
    Tallozas = linkButton(this, "Tallozas");
    row->addWidget(HelyEdit);
    row->addWidget(Tallozas);
    fields->addRow(QStringLiteral("Hely:"), row);
    chooseFile = [](QWidget* w, const QString& suggested) {
        return QFileDialog::getSaveFileName(w, QStringLiteral("Fájl másolat készítés"), suggested);
    };
    connect(Tallozas, &QToolButton::clicked, this, [this] {
        // The present path is offered as the starting point, and a cancelled choice leaves it in
        // place.
        const QString f = chooseFile ? chooseFile(this, HelyEdit->text()) : QString();
        if (!f.isEmpty()) HelyEdit->setText(f);
    });
    connect(HelyEdit, &QLineEdit::returnPressed, Rogzites, &QAction::trigger);
    finish();
}

// A name given by the caller in JavasoltNev wins; otherwise it is made from the stored row. The
// name is then placed in the user's home folder, so for "terv.PDF" the field holds the home path
// followed by /terv.PDF.
void Tfile_masolat_keszitesForm::FormShow()
{
    QString name = JavasoltNev;
    if (name.isEmpty()) {
        crm::FajlTar tar(m_conn, IniFunct::MainTable.UserId);
        if (const auto row = tar.row(Kod)) name = crm::masolatNev(*row);
    }
    HelyEdit->setText(QDir::home().filePath(name));
}

// Writes either the content handed over in Tartalom or the one read from the store under the
// file's read right. The read comes before any writing, so a refused read leaves no file behind.
void Tfile_masolat_keszitesForm::Rogzites_()
{
    const QString path = HelyEdit->text();
    if (path.isEmpty()) {
        accept();
        return;
    }
    QByteArray content = Tartalom;
    // The flag decides, not the length of Tartalom, because a file of zero bytes is valid content
    // too.
    if (!VanTartalom) {
        // The wait cursor ends with this block, before the message boxes below.
        crm::FajlWaitCursor wait;
        content = crm::FajlTar(m_conn, IniFunct::MainTable.UserId, crm::fajlTarMaxBytes())
                      .content(Kod);
    }
    QString error;
    // Both values go into one arg() call, which replaces the marks in a single pass. With two
    // chained calls a path such as a%2.txt would have its own %2 filled with the error text.
    if (!crm::masolatIrasa(path, content, &error))
        throw platform::UserError(QStringLiteral("A másolat nem készült el (%1): %2").arg(path, error));
    IniFunct::ShowBox(QStringLiteral("A másolat elkészült. (") + path + QLatin1Char(')'), IniFunct::DialogCaption());
    accept();
}
