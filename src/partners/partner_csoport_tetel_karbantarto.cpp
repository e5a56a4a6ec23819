/*
 * Edits one item price line of a group in a modal window. Betolt() fills the fields from the
 * stored line or empties them for a new one, the pickers set item and campaign, and Rogzites()
 * checks, converts and writes. One edit serves two prices: the members keep net and gross with
 * their null flags, while ArEdit holds the text of the one BruttoMod() selects. The members
 * therefore lag behind the typing until ArTipusValtas() stores it, and Rogzites() takes the shown
 * price from the edit.
 */
#include "partners/partner_csoport_tetel_karbantarto.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/info_lookups.h"
#include "data/pick_contract.h"
#include "data/windows/picker_row.h"
#include "partners/partner_csoport_kampany_form.h"
#include "partners/rules/partner_csoport_rules.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;
using platform::ui::guarded;

namespace partners {

namespace {

// Blank text becomes a null value, not zero, so an unset bound or price stays unset. Text that
// does not parse throws, and both callers parse before they change a member or write a line.
QVariant decimalOrNull(const QString& text)
{
    if (text.trimmed().isEmpty()) return {};
    const std::optional<Decimal> d = Decimal::parseHungarian(text);
    if (!d) throw platform::UserError(QStringLiteral("'%1' nem érvényes szám!").arg(text));
    return QVariant::fromValue(*d);
}

// A stored number as the user types it: decimal comma, no trailing zeros.
QString shownDecimal(const Decimal& d)
{
    QString t = d.toHungarian(4, false);
    // Zeros may go only behind a decimal comma; without this test "100" would shrink to "1". From
    // "12,5000" the loop leaves "12,5"; from "12,0000" it leaves "12,", and the next test drops
    // the comma.
    if (t.contains(u',')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u',')) t.chop(1);
    }
    return t;
}

// Counterpart of decimalOrNull(): null shows as an empty edit, which is read back as null when the
// line is saved.
QString shown(const QVariant& v)
{
    return v.isNull() ? QString() : shownDecimal(v.value<Decimal>());
}

} // namespace

// Returned by reference so that ArTipusValtas() can flip it. The static is shared by all instances
// of the window and starts as net with each program run.
bool& TPartner_csoport_tetel_karbantartoForm::BruttoMod()
{
    static bool brutto = false;
    return brutto;
}

TPartner_csoport_tetel_karbantartoForm::TPartner_csoport_tetel_karbantartoForm(TDM& dm, platform::db::Connection& conn,
                                                                               QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("Partner_csoport_tetel_karbantartoForm"));
    setWindowTitle(QStringLiteral("Partner csoport tétel"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetEnterMovesFocus(true);
    auto* form = new QFormLayout;

    QWidget* termek = dmwindows::pickerRow(this, TermekEdit, "TermekEdit", TermekButton, "TermekButton");
    connect(TermekButton, &QToolButton::clicked, this, guarded([this] { TetelValasztas(); }));
    form->addRow(QStringLiteral("Termék:"), termek);

    auto* band = new QHBoxLayout;
    Mennyiseg1Edit = new QLineEdit(this);
    Mennyiseg1Edit->setObjectName(QStringLiteral("Mennyiseg1Edit"));
    Mennyiseg2Edit = new QLineEdit(this);
    Mennyiseg2Edit->setObjectName(QStringLiteral("Mennyiseg2Edit"));
    band->addWidget(Mennyiseg1Edit);
    band->addWidget(new QLabel(QStringLiteral("-"), this));
    band->addWidget(Mennyiseg2Edit);
    form->addRow(QStringLiteral("Mennyiség:"), band);

    ArLabel = new QLabel(this);
    ArLabel->setObjectName(QStringLiteral("ArLabel"));
    ArLabel->installEventFilter(this);
    // Qt sends HoverEnter and HoverLeave only to widgets with this attribute; eventFilter() needs
    // them to make the label look clickable.
    ArLabel->setAttribute(Qt::WA_Hover);
    ArEdit = new QLineEdit(this);
    ArEdit->setObjectName(QStringLiteral("ArEdit"));
    form->addRow(ArLabel, ArEdit);

    auto* kampany = new QHBoxLayout;
    DBLookupComboBox_kampanynev = new QComboBox(this);
    DBLookupComboBox_kampanynev->setObjectName(QStringLiteral("DBLookupComboBox_kampanynev"));
    KampanyButton = new QToolButton(this);
    KampanyButton->setObjectName(QStringLiteral("KampanyButton"));
    KampanyButton->setText(QStringLiteral("..."));
    connect(KampanyButton, &QToolButton::clicked, this, guarded([this] { KampanyValasztas(); }));
    kampany->addWidget(DBLookupComboBox_kampanynev, 1);
    kampany->addWidget(KampanyButton);
    form->addRow(QStringLiteral("Kampány:"), kampany);

    auto* buttons = new QHBoxLayout;
    RogzitesButton = new QPushButton(QStringLiteral("Rögzítés (F10)"), this);
    RogzitesButton->setObjectName(QStringLiteral("RogzitesButton"));
    // Push buttons in a QDialog are auto-default, so Enter in an edit could press one. With that
    // off on both buttons, Enter is left to move the focus.
    RogzitesButton->setAutoDefault(false);
    KilepesButton = new QPushButton(QStringLiteral("Kilépés"), this);
    KilepesButton->setObjectName(QStringLiteral("KilepesButton"));
    KilepesButton->setAutoDefault(false);
    connect(RogzitesButton, &QPushButton::clicked, this, guarded([this] { Rogzites(); }));
    connect(KilepesButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(RogzitesButton);
    buttons->addWidget(KilepesButton);

    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);
    // The mode may still be gross from an earlier window, so the label gets its text from the mode
    // and not from a constant.
    showPriceEdit();
    FormCreate();
}

// Overwrites ArEdit with the member of the current mode. A caller that wants to keep typed text
// has to store it in the members first.
void TPartner_csoport_tetel_karbantartoForm::showPriceEdit()
{
    const bool brutto = BruttoMod();
    ArLabel->setText(brutto ? QStringLiteral("Bruttó egységár:") : QStringLiteral("Nettó egységár:"));
    const bool isNull = brutto ? m_bruttoNull : m_nettoNull;
    ArEdit->setText(isNull ? QString() : shownDecimal(brutto ? m_brutto : m_netto));
}

void TPartner_csoport_tetel_karbantartoForm::loadCampaigns(int current)
{
    DBLookupComboBox_kampanynev->clear();
    for (const auto& [kod, nev] : csoport::Campaigns(m_conn)) DBLookupComboBox_kampanynev->addItem(nev, kod);
    // findData() gives -1 for a code that is not in the list, and index -1 selects nothing.
    // currentData() is then null, and Rogzites() refuses to save until a campaign is chosen.
    DBLookupComboBox_kampanynev->setCurrentIndex(DBLookupComboBox_kampanynev->findData(current));
}

// Keeps three things in step: the key that is saved, the name that is shown and the VAT key that
// Rogzites() needs to get net from gross.
void TPartner_csoport_tetel_karbantartoForm::setTetel(int tetelKod)
{
    m_tetelKod = tetelKod;
    const csoport::PriceItem item = csoport::PriceItemOf(m_conn, tetelKod);
    TermekEdit->setText(item.nev);
    TetelAfaKulcs = item.afaKulcs;
}

void TPartner_csoport_tetel_karbantartoForm::Betolt()
{
    // Set again only by a successful save, so after a cancelled showing the caller reads 0.
    RogzitettTetelKod = 0;
    m_netto = Decimal();
    m_brutto = Decimal();
    m_nettoNull = true;
    m_bruttoNull = true;
    ArEdit->clear();
    Mennyiseg1Edit->clear();
    Mennyiseg2Edit->clear();
    int kampany = 0;
    if (ArSorKod != 0) {
        const csoport::ItemPriceLine line = csoport::ReadItemPriceLine(m_conn, CsoportKod, ArSorKod);
        if (line.found) {
            setTetel(line.tetelKod);
            // The flag tells a null price from a stored zero. Both leave zero in the member, but
            // only the null one shows as an empty edit.
            m_nettoNull = line.egysegar.isNull();
            m_netto = m_nettoNull ? Decimal() : line.egysegar.value<Decimal>();
            m_bruttoNull = line.egysegarBrutto.isNull();
            m_brutto = m_bruttoNull ? Decimal() : line.egysegarBrutto.value<Decimal>();
            Mennyiseg1Edit->setText(shown(line.mennyiseg1));
            Mennyiseg2Edit->setText(shown(line.mennyiseg2));
            kampany = line.kampanyKod;
        }
    } else {
        setTetel(0);
        // Whatever the lookup gave for item 0, a new line has no VAT key until an item is picked.
        TetelAfaKulcs = 0;
    }
    loadCampaigns(kampany);
    showPriceEdit();
}

// An existing line already has its item, so the focus goes to the price. A new line asks for the
// item first, and TetelValasztas() moves the focus to the price once one is picked.
void TPartner_csoport_tetel_karbantartoForm::FormShow()
{
    Betolt();
    if (ArSorKod != 0)
        ArEdit->setFocus();
    else
        platform::ui::runAction([this] { TetelValasztas(); });
}

void TPartner_csoport_tetel_karbantartoForm::TetelValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = m_tetelKod;
    const pick::PickResult r = pick::TetelPicker::pick(req);
    if (!r.picked()) return;
    setTetel(r.KivalasztottKod.toInt());
    ArEdit->setFocus();
}

void TPartner_csoport_tetel_karbantartoForm::KampanyValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = DBLookupComboBox_kampanynev->currentData().toInt();
    const pick::PickResult r = pick::KampanyPicker::pick(req);
    if (!r.picked()) return;
    loadCampaigns(r.KivalasztottKod.toInt());
    DBLookupComboBox_kampanynev->setFocus();
}

void TPartner_csoport_tetel_karbantartoForm::ArTipusValtas()
{
    // What was typed counts before the edit shows the other price.
    const QVariant typed = decimalOrNull(ArEdit->text());
    // The text belongs to the mode still in force, so the flag is flipped only after storing it.
    // With "100" typed in net mode, m_netto becomes 100, the mode turns to gross and the edit
    // shows m_brutto; nothing is converted here.
    if (BruttoMod()) {
        m_bruttoNull = typed.isNull();
        m_brutto = typed.isNull() ? Decimal() : typed.value<Decimal>();
    } else {
        m_nettoNull = typed.isNull();
        m_netto = typed.isNull() ? Decimal() : typed.value<Decimal>();
    }
    BruttoMod() = !BruttoMod();
    showPriceEdit();
}

// Campaign, numbers and right are checked in that order before the write. The window is accepted
// only after the write has returned, so an exception on the way leaves it open with the typed
// values.
void TPartner_csoport_tetel_karbantartoForm::Rogzites()
{
    const QVariant kampany = DBLookupComboBox_kampanynev->currentData();
    if (kampany.isNull() || kampany.toInt() == 0) {
        platform::ui::showMessage(QStringLiteral("A Kampány mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba"));
        DBLookupComboBox_kampanynev->setFocus();
        return;
    }
    const QVariant m1 = decimalOrNull(Mennyiseg1Edit->text());
    const QVariant m2 = decimalOrNull(Mennyiseg2Edit->text());
    const QVariant ar = decimalOrNull(ArEdit->text());
    QVariant netto = m_nettoNull ? QVariant() : QVariant::fromValue(m_netto);
    QVariant brutto = m_bruttoNull ? QVariant() : QVariant::fromValue(m_brutto);
    // In gross mode the net price is derived from the typed gross one with the item's VAT rate.
    // With an empty edit there is nothing to derive from: gross becomes null and net keeps its
    // member value.
    if (BruttoMod()) {
        brutto = ar;
        if (!ar.isNull()) {
            TAFAInfo afa;
            lookupsOf(m_dm).GetAFAInfo(TetelAfaKulcs, QString(), afa);
            netto = QVariant::fromValue(csoport::NetFromGross(ar.value<Decimal>(), afa.afakulcs, 4));
        }
    } else {
        netto = ar;
    }
    // A changed price is a change of the group's prices: it needs the right.
    csoport::RequireRight(m_conn, ArSorKod == 0 ? csoport::Jog::Insert : csoport::Jog::Edit);
    csoport::ItemPriceLine line;
    line.tetelKod = m_tetelKod;
    line.egysegar = netto;
    line.egysegarBrutto = brutto;
    line.mennyiseg1 = m1;
    line.mennyiseg2 = m2;
    line.kampanyKod = kampany.toInt();
    // An ArSorKod of 0 asks for a new line. The result goes back into ArSorKod, while the item key
    // is kept for the caller to find the row.
    ArSorKod = csoport::WriteItemPriceLine(m_conn, CsoportKod, ArSorKod, line);
    RogzitettTetelKod = m_tetelKod;
    accept();
}

bool TPartner_csoport_tetel_karbantartoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ArLabel) {
        // QLabel has no clicked signal, so the filter installed in the constructor turns a mouse
        // release on it into the price switch and consumes the event.
        if (event->type() == QEvent::MouseButtonRelease) {
            platform::ui::runAction([this] { ArTipusValtas(); });
            return true;
        }
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            QFont f = ArLabel->font();
            f.setBold(event->type() == QEvent::HoverEnter);
            f.setUnderline(event->type() == QEvent::HoverEnter);
            ArLabel->setFont(f);
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

void TPartner_csoport_tetel_karbantartoForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10) {
        platform::ui::runAction([this] { Rogzites(); });
        // F10 ends here, whether or not the save succeeded; other keys go on to the base class.
        return;
    }
    LumaroForm::keyPressEvent(event);
}

} // namespace partners
