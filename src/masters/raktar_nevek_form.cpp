/*
 * Maintains warehouses with their partner and linked main warehouse, and adds a barcode strip to
 * the printed list. The filter bar stores indexes, which the beforeOpen hook turns into SQL lines
 * at the next opening. Three flags carry a row through a save: m_editingRow chooses the source of
 * the partner's name, m_partnerChanged asks for a reload afterwards, and m_newRow keeps the key
 * out of the audit text. KapcsoltRaktarSzerkesztheto is the common rule for the link: it enables
 * the box, guards its clearing and decides which check a save meets.
 */
#include "masters/raktar_nevek_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/user_layouts.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/z_query.h"
#include "masters/rules/master_profiles.h"
#include "masters/rules/master_reads.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using master::MasterEditor;
using master::MasterProfile;
using platform::db::Dataset;
using platform::ui::guarded;
using platform::ui::runAction;

namespace {

const QString kTetelFelviteliHiba = QStringLiteral("Tétel felviteli hiba");
const QString kVonalkodBand = QStringLiteral("ChildBand_Vonalkod");
// Ties the strip to the column of the print dialog: addLabelStrip looks for an enabled label with
// this tag.
constexpr int kVonalkodTag = 6;

// The partner's name as the window shows it: name (town, street address).
QString partnerLine(TDM& dm, int partnerKod)
{
    if (partnerKod == 0) return {};
    TPartnerInfo info;
    lookupsOf(dm).GetPartnerInfo(partnerKod, 0, 0, info);
    // Without this test a partner that is not found, with its texts empty, would show as " (, )".
    if (info.Kod <= 0) return {};
    return info.nev + QStringLiteral(" (") + info.Telepules + QStringLiteral(", ") + info.Cim + u')';
}

// A missing field reads as 0, the same as a stored 0, so a caller cannot tell the two apart.
int raktarInt(const Dataset& ds, const char* field)
{
    const platform::db::Field* f = ds.findField(QLatin1String(field));
    return f ? int(f->asInteger()) : 0;
}

} // namespace

MasterProfile Traktar_nevekForm::Profile() { return masters::raktarNevekProfile(); }

master::MasterHooks Traktar_nevekForm::hooks()
{
    master::MasterHooks h;
    h.beforeOpen = [this](MasterEditor&, platform::db::Query& q) {
        q.sql().setLine(3, RaktarTipusSzuro == 1   ? QStringLiteral("   and (raktar_tipus <> 3)")
                           : RaktarTipusSzuro == 2 ? QStringLiteral("   and (raktar_tipus = 3)")
                                                   : QString());
        q.sql().setLine(4, StatuszSzuro == 0   ? QStringLiteral(" and (hasznalatban = 1)")
                           : StatuszSzuro == 1 ? QStringLiteral(" and (hasznalatban = 0)")
                                               : QString());
        q.sql().setLine(9, layoutsOf(m_dm).get_engedelyezet_raktar_filter_sql(q, QStringLiteral("kod")));
    };
    h.newRecord = [](MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("raktar_tipus")).setValue(1);
        ed.query().fieldByName(QStringLiteral("partner_kod")).setValue(0);
    };
    h.calcFields = [this](Dataset& ds) {
        ds.fieldByName(QStringLiteral("raktar_tipus_nev")).setValue(IniFunct::GetRaktarTipusNev(raktarInt(ds, "raktar_tipus")));
        // The stored name unless the row is being changed: a partner picked
        // during an edit shows at once.
        // Partner 0 is the placeholder for "none": no name.
        const int partner = raktarInt(ds, "partner_kod");
        // Outside an edit the name comes with the row, which spares a partner lookup; partnerLine
        // is called when the stored name is empty or the row is being changed.
        const QString stored = ds.fieldByName(QStringLiteral("partner_nev_prl")).asString();
        ds.fieldByName(QStringLiteral("partner_nev"))
            .setValue(partner == 0                      ? QString()
                      : !stored.isEmpty() && !m_editingRow ? stored
                                                           : partnerLine(m_dm, partner));
    };
    h.checks = [this](MasterEditor& ed) {
        // Noted while the insert is still under way, for logText to read; afterPostCommitted
        // clears it.
        m_newRow = ed.isInserting();
        const Dataset& q = ed.query();
        const int kod = raktarInt(q, "kod");
        const int link = raktarInt(q, "kapcsolt_raktar");
        if (KapcsoltRaktarSzerkesztheto()) {
            // Key 0 is left out because a new row may have no key yet: key 0 with link 0 would
            // otherwise look like a warehouse linked to itself. Key 7 with link 7 is refused.
            if (kod != 0 && kod == link) {
                emit ed.focusField(QStringLiteral("kapcsolt_raktar"));
                master::refuse(QStringLiteral("Önmagához nem kapcsolható raktár!"), kTetelFelviteliHiba);
            }
        } else {
            // The box is shut for this user and row: the link stays as stored.
            const QVariant old = ed.isInserting() ? QVariant(0)
                                                  : q.fieldByName(QStringLiteral("kapcsolt_raktar")).oldValue();
            // Compares values instead of refusing outright, so the other fields can still be
            // saved. With a stored link of 4, a row that now says 0 or 5 is refused. A row whose
            // type was changed to 4 shuts the box too, but passes as long as its link is
            // untouched. A new row must have link 0.
            if (link != old.toInt()) {
                QString text = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
                langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), text, text);
                master::refuse(text);
            }
        }
    };
    // A new warehouse's audit row names it without its key, as written
    // before the key was given.
    h.logText = [this](Dataset& ds) -> QString {
        const QString lang = LangInForce(m_dm);
        const platform::db::Field* name = ds.findField(QStringLiteral("Lang_") + lang);
        // Falls back to the lang_0000040e column when the dataset has none for the language in
        // force. The text reads "name; 12" for key 12 and "name; " for a new row.
        if (!name) name = ds.findField(QStringLiteral("lang_0000040e"));
        return (name ? name->asString() : QString()) + QStringLiteral("; ")
               + (m_newRow ? QString() : ds.fieldByName(QStringLiteral("kod")).asString());
    };
    h.afterPostCommitted = [this](MasterEditor& ed) {
        m_newRow = false;
        updateKapcsoltRaktar();
        // The reload fetches partner_nev_prl again. Once the edit is over calcFields prefers that
        // stored text, so without the reload the list would go back to the former partner's name.
        if (m_partnerChanged) {
            m_partnerChanged = false;
            ed.Frissit();
        }
    };
    h.beforeDelete = [](MasterEditor& ed, platform::db::Connection& conn) {
        if (masters::raktarbanVanKeszlet(conn, ed.rowValue(QStringLiteral("kod"))))
            master::refuse(QStringLiteral("Ebben a raktárban van készlet, ezért nem törölhető!"));
    };
    h.reportLayout = [](MasterEditor&, platform::report::Report& r) { addLabelStrip(r); };
    return h;
}

Traktar_nevekForm::Traktar_nevekForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), {}, parent, conn)
    , m_dm(dm)
{
    // The hooks capture this window and its flags, so the base constructor is given an empty set
    // and the real one is put in here.
    editor().hooks() = hooks();
    auto& q = editor().query();
    // Whether the link may be changed depends on the row's type, so the box is set again at each
    // scroll.
    q.events().afterScroll = [this](Dataset&) { updateKapcsoltRaktar(); };
    connect(&editor(), &MasterEditor::editingChanged, this, [this](bool editing) {
        // The mark that the partner changed starts with every insert or edit.
        if (editing && !m_editingRow) m_partnerChanged = false;
        // Updated after the test above, so a repeated "editing" signal within one edit does not
        // wipe the partner mark. The end of an edit leaves the mark alone, for afterPostCommitted
        // to read.
        m_editingRow = editing;
    });
    buildFilterPanel();
    buildEditPanel();
}

void Traktar_nevekForm::buildFilterPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_Szures"));
    auto* rows = new QVBoxLayout(panel);
    auto* tipus = new QHBoxLayout;
    tipus->addWidget(new QLabel(QStringLiteral("Raktár típus:"), panel));
    m_tipusGroup = new QButtonGroup(this);
    m_tipusGroup->setExclusive(true);
    auto button = [&](QToolButton*& b, const char* name, const QString& text, int id) {
        b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setCheckable(true);
        m_tipusGroup->addButton(b, id);
        tipus->addWidget(b);
    };
    // The ids are the values of RaktarTipusSzuro that the beforeOpen hook compares with; a new
    // button needs its own case there.
    button(MindenRaktarButton, "MindenRaktarButton", QStringLiteral("Minden raktár"), 0);
    button(SajatRaktarButton, "SajatRaktarButton", QStringLiteral("Csak a saját felügyeletű raktárak"), 1);
    button(BizomanyosRaktarButton, "BizomanyosRaktarButton", QStringLiteral("Csak a bizományos raktárak"), 2);
    MindenRaktarButton->setChecked(true);
    tipus->addStretch(1);
    // idClicked answers clicks, not setChecked, so setRaktarTipusSzuro can check a button without
    // being called again.
    connect(m_tipusGroup, &QButtonGroup::idClicked, this, guarded([this](int id) { setRaktarTipusSzuro(id); }));
    rows->addLayout(tipus);

    auto* statusz = new QHBoxLayout;
    statusz->addWidget(new QLabel(QStringLiteral("Státusz:"), panel));
    // The order of the texts is the meaning of StatuszSzuro: 0 in use, 1 inactive, and 2 adds no
    // condition.
    StatuszCombo = filterCombo(panel, "StatuszCombo",
                               {QStringLiteral("Használatban"), QStringLiteral("Inaktív"), QStringLiteral("Mind")},
                               [this](int index) { setStatuszSzuro(index); });
    statusz->addWidget(StatuszCombo);
    statusz->addStretch(1);
    rows->addLayout(statusz);

    insertAboveList(panel);
}

void Traktar_nevekForm::buildEditPanel()
{
    auto& q = editor().query();
    FirstField = addNameRow(QStringLiteral("Raktár / Telephely:"), NyelvButton);

    TipusCombo = new QComboBox(this);
    TipusCombo->setObjectName(QStringLiteral("TipusCombo"));
    TipusCombo->setEditable(false);
    QStringList names;
    QVariantList values;
    // Names and values are filled in step, as the combo pairs them by position. Types 4 and 5 can
    // be chosen here, but KapcsoltRaktarSzerkesztheto allows a link for 1 to 3 only.
    for (int t = 1; t <= 5; ++t) {
        names << IniFunct::GetRaktarTipusNev(t);
        values << t;
    }
    platform::ui::bindValueCombo(TipusCombo, &q, QStringLiteral("raktar_tipus"), names, values);
    addEditRow(QStringLiteral("Raktár típus:"), TipusCombo, QStringLiteral("raktar_tipus"));

    // The edit shows the calculated partner_nev while the value kept is partner_kod, so the
    // partner is changed through the picker or the keys handled in eventFilter.
    addPickRow(QStringLiteral("Kapcsolt partner:"), PartnerEdit, "PartnerEdit", QStringLiteral("partner_nev"), PartnerButton,
               "PartnerButton", QStringLiteral("Partner törzs"), [this] { PartnerValasztas(); }, QStringLiteral("partner_kod"));

    KapcsoltRaktarCombo = masters::lookupCombo(*this, KapcsoltRaktarZQuery, "KapcsoltRaktarCombo",
                                               QStringLiteral("kapcsolt_raktar"),
                                               {"Kapcsolt_raktarZQuery", masters::kapcsolhatoRaktarakSql(),
                                                QStringLiteral("kod"), QStringLiteral("lang_0000040e"), true});
    KapcsoltRaktarCombo->setToolTip(
        QStringLiteral("A kapcsolás alaklmas a következőkre:\r\n- kizárólagos raktár kezelése esetén a \r\n"
                       "  kapcsolt raktárak is elérhetőek a felhasználó részére\r\n- telephelyenkénti "
                       "bizonylatszám intervallum használatakor\r\n  a kapcsolt raktárakból létrehozott "
                       "főbizonylatok a \r\n  főraktár bizonylatszám tartományába készülnek.\r\n\r\nUtóbbi "
                       "miatt csak adminisztrátori joggal módosítható ez a mező.\r\n\r\nSaját raktárak "
                       "lánckapcsolása kizárva."));
    KapcsoltRaktarCombo->installEventFilter(this);
    addEditRow(QStringLiteral("Kapcsolt fő raktár:"), KapcsoltRaktarCombo, QStringLiteral("kapcsolt_raktar"));

    HasznalatbanCheck = addCheckRow(QStringLiteral("Használatban"), QStringLiteral("hasznalatban"), QStringLiteral("HasznalatbanCheck"));
    AlapertelmezettCheck = addCheckRow(QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett"), QStringLiteral("AlapertelmezettCheck"));
}

void Traktar_nevekForm::FormShow()
{
    // The status filter starts again at "in use" with each showing, while the type filter keeps
    // its last value.
    StatuszSzuro = 0;
    StatuszCombo->setCurrentIndex(0);
    // Closed first so that the reopened lookup also holds warehouses added since the last showing.
    KapcsoltRaktarZQuery->close();
    KapcsoltRaktarZQuery->open();
    master::MasterForm::FormShow();
    // The partner box's changes mark the row for a refresh after the save.
    if (platform::db::Field* f = editor().query().findField(QStringLiteral("partner_kod")))
        f->setOnChange([this](platform::db::Field&) { m_partnerChanged = true; });
    updateKapcsoltRaktar();
}

// An index outside 0 to 2 checks no button and adds no type condition, so the list shows all
// types.
void Traktar_nevekForm::setRaktarTipusSzuro(int index)
{
    RaktarTipusSzuro = index;
    if (QAbstractButton* b = m_tipusGroup->button(index)) b->setChecked(true);
    editor().Frissit();
}

void Traktar_nevekForm::setStatuszSzuro(int index) { setComboFilter(StatuszSzuro, StatuszCombo, index); }

// Answers whether the link of the current row may be changed. Types outside 1 to 3 are refused
// even for a superuser. For type 2 a superuser gets true at once, without the numbering setting
// being read; another user gets true only while document numbers are not kept per site, because a
// link then decides which number range the documents use.
bool Traktar_nevekForm::KapcsoltRaktarSzerkesztheto()
{
    const Dataset& q = editor().query();
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return false;
    const int tipus = raktarInt(q, "raktar_tipus");
    if (tipus < 1 || tipus > 3) return false;
    if (IniFunct::MainTable.UserSuperuser == 1) return true;
    return !masters::telephelyenkentiSorszamozas(editor().connection());
}

void Traktar_nevekForm::updateKapcsoltRaktar()
{
    // Starts as false so that the box stays shut if the rule breaks off with an error.
    bool on = false;
    runAction([&] { on = KapcsoltRaktarSzerkesztheto(); });
    KapcsoltRaktarCombo->setEnabled(on);
}

void Traktar_nevekForm::putRowIntoEdit()
{
    if (!editor().isEditing()) editor().query().edit();
}

void Traktar_nevekForm::PartnerValasztas()
{
    Dataset& q = editor().query();
    if (!q.isActive()) return;
    // Taken before the picker opens: it chooses both the preset and the warning after the pick.
    const bool bizomanyos = raktarInt(q, "raktar_tipus") == 3;
    pick::PickRequest req;
    req.KeresettKod = raktarInt(q, "partner_kod");
    req.presets.insert(QStringLiteral("KezdoNevSzuro"), QString());
    // "Bizományos értékesítőnk" and "Vállalkozáson belüli" of the partner
    // type filter; status "Aktív".
    req.presets.insert(QStringLiteral("partner_tipus"), bizomanyos ? 3 : 2);
    req.presets.insert(QStringLiteral("hasznalatban"), 0);
    const pick::PickResult r = pick::PartnerPicker::pick(req);
    // A cancelled pick leaves here, before the row is put into edit mode.
    if (!r.picked()) return;
    const int kod = r.KivalasztottKod.toInt();
    // Must come before the field is written. Entering edit mode resets m_partnerChanged, and
    // writing partner_kod sets it through the handler from FormShow; the other way round the mark
    // would be lost and the save would skip the reload.
    putRowIntoEdit();
    q.fieldByName(QStringLiteral("partner_kod")).setValue(kod);
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(kod, 0, 0, info);
    // The picker's presets 3 and 2 are positions in its filter, while 5 and 4 here are the
    // partner's own type values for the same two kinds. The test only warns, as the user can
    // change the filter in the picker: for a warehouse of type 3, a partner of type 4 brings the
    // first message, yet its code stays in the row.
    if (bizomanyos && info.Partner_tipus != 5)
        platform::ui::showWarningIf(editor().interactive(),
                                    QStringLiteral("A kiválasztott partner nem \"Bizományosi értékesítőnk\" besorolású!"),
                                    QStringLiteral("Kiválasztás hiba."));
    else if (!bizomanyos && info.Partner_tipus != 4)
        platform::ui::showWarningIf(editor().interactive(),
                                    QStringLiteral("A kiválasztott partner nem \"Vállalkozáson belüli partner\" besorolású!"),
                                    QStringLiteral("Kiválasztás hiba."));
    PartnerEdit->setFocus();
}

void Traktar_nevekForm::PartnerTorles()
{
    Dataset& q = editor().query();
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    putRowIntoEdit();
    // Writes the placeholder 0 rather than null; calcFields then shows an empty name.
    q.fieldByName(QStringLiteral("partner_kod")).setValue(0);
}

void Traktar_nevekForm::KapcsoltRaktarTorles()
{
    Dataset& q = editor().query();
    // Asks the rule again instead of relying on the box being disabled, so Delete cannot clear a
    // link this user may not change.
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting()) || !KapcsoltRaktarSzerkesztheto()) return;
    putRowIntoEdit();
    q.fieldByName(QStringLiteral("kapcsolt_raktar")).setValue(0);
}

bool Traktar_nevekForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == PartnerEdit || watched == KapcsoltRaktarCombo)) {
        // The cast holds because the event type was tested first. Delete and F2 are swallowed once
        // handled, so the widget does not act on them as well; other keys go on to the base
        // window.
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Delete) {
            runAction([&] { watched == PartnerEdit ? PartnerTorles() : KapcsoltRaktarTorles(); });
            return true;
        }
        if (k == Qt::Key_F2 && watched == PartnerEdit) {
            runAction([this] { PartnerValasztas(); });
            return true;
        }
    }
    return master::MasterForm::eventFilter(watched, event);
}

// Hangs three child bands in a chain below the detail band: a spacer of 6 pixels, the strip of 76
// and another spacer of 6. The strip repeats the row's barcode and name in four equal cells. A
// report without the detail band is left as it is.
void Traktar_nevekForm::addLabelStrip(platform::report::Report& r)
{
    using namespace platform::report;
    Band* detail = r.band(QStringLiteral("QRBand_Detail"));
    if (!detail) return;
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    // The strip and its spacers print only when the "Vonalkód" column is
    // chosen in the print dialog.
    auto chosen = [&r](Band&, bool& print) {
        // Runs at print time, once the column choice is known. The lambda holds the report by
        // reference, so the report must outlive its bands.
        print = false;
        for (Control* c : r.controlsByTag(kVonalkodTag))
            if (c->kind == ControlKind::Label && c->enabled) print = true;
    };
    Band& before = r.addChild(*detail, QStringLiteral("ChildBand_Vonalkod_Elotte"), pxToMm(6));
    before.beforePrint = chosen;
    Band& strip = r.addChild(before, kVonalkodBand, pxToMm(76));
    strip.beforePrint = chosen;
    Band& after = r.addChild(strip, QStringLiteral("ChildBand_Vonalkod_Utana"), pxToMm(6));
    after.beforePrint = chosen;
    // With a usable width of 720 pixels a cell is 180 wide. The second cell then has its barcode
    // at 190, 160 wide, and its name at 184, 172 wide.
    const double cell = w / 4.0;
    for (int i = 0; i < 4; ++i) {
        Control& code = strip.addControl(ControlKind::Barcode, QStringLiteral("QRBarcode%1").arg(i + 1), {});
        code.field = QStringLiteral("kod");
        code.barcode = BarcodeType::Code128;
        code.barcodeText = false;
        code.setPixelGeometry(i * cell + 10, 4, cell - 20, 48);
        Control& name = strip.addDataText(QStringLiteral("QRDBText_Nev%1").arg(i + 1), QStringLiteral("lang_0000040e"), {});
        name.setPixelGeometry(i * cell + 4, 54, cell - 8, 16);
        name.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
        // Lines stand between cells, so four cells get three: at 180, 360 and 540 in the same
        // example.
        if (i > 0) {
            Control& line = strip.addControl(ControlKind::Line, QStringLiteral("QRShape_Vagas%1").arg(i), {});
            line.shape = ShapeKind::VerticalLine;
            line.setPixelGeometry(i * cell, 0, 1, 76);
        }
    }
}
