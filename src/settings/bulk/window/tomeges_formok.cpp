/*
 * Builds three windows on the shared bulk run frame, each with its own controls and a rules
 * object, m_svc, that does the work. A window's vezerlokbol() copies the controls into m_svc's
 * fields; the list statement, the filter texts and the run are then taken from m_svc, so a copy
 * has to come first. Repricing makes it in ellenoriz(), which the base calls before a preview or a
 * run; the VAT window copies there and again in futtat(); the markup window has no check of its
 * own and copies in listaSql() and futtat(). The controls added to m_zarolt are disabled by the
 * base while a run lasts.
 */
#include "settings/bulk/window/tomeges_formok.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_lookups.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace bulk {

using platform::ui::guarded;

namespace {

// Reads the narrow literal as UTF-8, which accented captions such as "Nettó Egységár" need.
QString oszlop(const char* s) { return QString::fromUtf8(s); }

// A refusal of the input check with the offending control focused.
template <class Fn>
void fokusszal(QWidget* w, Fn&& fn)
{
    try {
        // Only a UserError moves the focus; another exception passes through untouched. The
        // refusal is rethrown because the caller has to stop: a swallowed one would let the
        // preview or the run go on with bad input.
        fn();
    } catch (const platform::UserError&) {
        w->setFocus();
        throw;
    }
}

Decimal decimalis(const QDoubleSpinBox* e)
{
    return Decimal::parse(QString::number(e->value(), 'f', e->decimals())).value_or(Decimal());
}

} // namespace

// ---- Group repricing ------------------------------------------------------------------

TAtarazoForm::TAtarazoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TTomegesTetelForm(dm,
                        {QStringLiteral("AtarazoForm"), QStringLiteral("Csoportos átárazás"),
                         QStringLiteral("Átárazás indítása"), 374, 32, true,
                         {{1, {oszlop("Név"), oszlop("lang_0000040e")}},
                          {2, {oszlop("Nettó Egységár"), oszlop("egysegar")}},
                          {3, {oszlop("Új Nettó egységár"), oszlop("ujar_netto")}},
                          {4, {oszlop("Bruttó Egységár"), oszlop("egysegar_brutto")}},
                          {5, {oszlop("Új Bruttó egységár"), oszlop("ujar_brutto")}}}},
                        parent)
    , m_svc(dm, conn)
{
    // The base constructor has already created the start action, so it can be named here.
    Inditas->setObjectName(QStringLiteral("Atarazas"));
    auto* form = new QFormLayout;
    EgysegarRxLookupEdit = new QComboBox(this);
    EgysegarRxLookupEdit->setObjectName(QStringLiteral("EgysegarRxLookupEdit"));
    EgysegarRxLookupEdit->setToolTip(QStringLiteral("Eredmény mező"));
    form->addRow(QStringLiteral("Eredmény mező:"), EgysegarRxLookupEdit);
    auto* sor = new QHBoxLayout;
    EditKeplet = new QLineEdit(this);
    EditKeplet->setObjectName(QStringLiteral("EditKeplet"));
    QFont f = EditKeplet->font();
    f.setBold(true);
    EditKeplet->setFont(f);
    SpeedButtonTeszt = new QToolButton(this);
    SpeedButtonTeszt->setObjectName(QStringLiteral("SpeedButtonTeszt"));
    SpeedButtonTeszt->setText(QStringLiteral("?"));
    SpeedButtonTeszt->setToolTip(QStringLiteral("Képlet tesztelése"));
    sor->addWidget(EditKeplet, 1);
    sor->addWidget(SpeedButtonTeszt);
    form->addRow(QStringLiteral("Árképző képlet"), sor);
    sajatPanel()->addLayout(form);
    connect(SpeedButtonTeszt, &QToolButton::clicked, this, guarded([this] { KepletTeszt(); }));
    // futtat() does not read the controls again, so they are locked to keep what the user sees
    // equal to what was checked.
    m_zarolt << EgysegarRxLookupEdit << EditKeplet << SpeedButtonTeszt;
    // Comes last, when the controls exist and sit in the panel; the other two constructors keep
    // the same order.
    FormCreate();
}

void TAtarazoForm::FormShow()
{
    // The base part resets the shared filters and disables the stop action before this window
    // refreshes its own controls.
    TTomegesTetelForm::FormShow();
    // The price kinds afresh; the chosen one and the formula are kept.
    const int valasztott = EgysegarRxLookupEdit->currentData().toInt();
    // The choice is read before this line because clear() drops the items with their data. On the
    // first show there is no current item and toInt() gives 0.
    EgysegarRxLookupEdit->clear();
    for (const Atarazas::ArFajta& a : m_svc.arFajtak()) EgysegarRxLookupEdit->addItem(a.nev, a.kod);
    // Needed even when nothing was chosen: adding to an empty combo box selects its first item. If
    // the earlier kind is gone, findData() gives -1 and the box is left without a selection.
    EgysegarRxLookupEdit->setCurrentIndex(EgysegarRxLookupEdit->findData(valasztott));
    EditKeplet->setToolTip(m_svc.tipp());
}

void TAtarazoForm::vezerlokbol()
{
    m_svc.szurok = szurok();
    // No selection is passed on as 0, the value by which ellenoriz() picks the control to focus.
    m_svc.egysegarKod = EgysegarRxLookupEdit->currentIndex() < 0 ? 0 : EgysegarRxLookupEdit->currentData().toInt();
    m_svc.keplet = EditKeplet->text();
}

// Besides testing the formula, this is where the window's controls reach m_svc; ellenoriz()
// depends on that side effect and ignores the result.
bool TAtarazoForm::KepletTeszt()
{
    vezerlokbol();
    // Red is set before the test, so the early exits below leave it in place and only a formula
    // that evaluates turns green.
    EditKeplet->setStyleSheet(QStringLiteral("color: red"));
    if (m_svc.keplet.isEmpty()) return false;
    const IniFormula::Evaluation e = m_svc.teszt();
    if (!e.ok) {
        // The caret counts from 0 and errorPosition from 1: a fault at 5 puts the caret at 4, just
        // before the fifth character. A position of 0 would give -1 and is held at 0.
        EditKeplet->setCursorPosition(qMax(0, e.errorPosition - 1));
        return false;
    }
    EditKeplet->setStyleSheet(QStringLiteral("color: green"));
    return true;
}

void TAtarazoForm::ellenoriz(bool)
{
    KepletTeszt();
    // The control to blame is settled before the check runs: a missing price kind comes first, and
    // with a kind chosen a refusal is put down to the formula.
    QWidget* hibas = m_svc.egysegarKod == 0 ? static_cast<QWidget*>(EgysegarRxLookupEdit) : EditKeplet;
    // The refusal itself comes from the rules' own check, not from the test above, which only
    // colours the field.
    fokusszal(hibas, [this] { m_svc.ellenoriz(); });
}

// Works from the fields copied by the last ellenoriz(); called without it, the statement would
// follow an older state of the controls.
QString TAtarazoForm::listaSql(QVariantList& params) { return m_svc.listaSql(params); }

QStringList TAtarazoForm::szuroReszek(const QStringList& tipus, const QStringList& akcios, const QStringList& engkot)
{
    return m_svc.szuroReszek(tipus, akcios, engkot);
}

QString TAtarazoForm::kerdes() const { return QStringLiteral("Megkezdődhet az átárazási folyamat?"); }

QString TAtarazoForm::folyamatFejlec() const { return QStringLiteral("Kis türelmet...\rAz átárazás folyamatban."); }

// Counts the listed items for which the formula gave no valid price and asks only if there are
// some. With 3 such rows among 120 the question names 3. No is the default button, and an answer
// other than Yes ends the run before anything is written.
bool TAtarazoForm::futhat()
{
    int hibas = 0;
    for (const Atarazas::Sor& s : m_svc.lista()) hibas += s.ok ? 0 : 1;
    if (hibas == 0) return true;
    return platform::ui::askQuestion(
               QStringLiteral("%1 tétel új ára nem számítható ki a képlettel (hiányzó egységár vagy hibás érték).\r"
                              "Ezek ára nem változik. Folytatja az átárazást?")
                   .arg(hibas),
               {}, platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
               platform::ui::DialogButton::No)
        == platform::ui::DialogButton::Yes;
}

// No fresh copy is made: the fields are those ellenoriz() checked and futhat() counted with.
Futas TAtarazoForm::futtat(const std::function<bool(int, int)>& halad) { return m_svc.futtat(halad); }

// ---- Markup -----------------------------------------------------------------------------

THaszonkulcs_feltoltoForm::THaszonkulcs_feltoltoForm(TDM& dm, QWidget* parent)
    : TTomegesTetelForm(dm,
                        {QStringLiteral("Haszonkulcs_feltoltoForm"), QStringLiteral("Haszonkulcs csoportos beállítása"),
                         QStringLiteral("Haszonkulcs átírás indítása"), 383, 51, true,
                         {{1, {oszlop("Név"), oszlop("lang_0000040e")}},
                          {2, {oszlop("Haszonkulcs"), oszlop("haszonkulcs")}},
                          {3, {oszlop("Új Haszonkulcs"), oszlop("haszonkulcs_uj")}},
                          {4, {oszlop("Minimum haszonkulcs"), oszlop("minimum_haszonkulcs")}},
                          {5, {oszlop("Új minimum haszonkulcs"), oszlop("minimum_haszonkulcs_uj")}}}},
                        parent)
    , m_svc(dm)
{
    Inditas->setObjectName(QStringLiteral("HaszonkulcsAtiras"));
    auto* racs = new QGridLayout;
    // Builds one grid row: fill switch, value, "only empty" switch. The pointers come in by
    // reference, so the widgets land directly in the class members.
    const auto sor = [&](int n, QCheckBox*& tolt, const char* toltNev, const QString& cim, QDoubleSpinBox*& ertek,
                         const char* ertekNev, QCheckBox*& ures, const char* uresNev, const QString& tipp) {
        tolt = new QCheckBox(cim, this);
        tolt->setObjectName(QLatin1String(toltNev));
        tolt->setChecked(true);
        ertek = new QDoubleSpinBox(this);
        ertek->setObjectName(QLatin1String(ertekNev));
        ertek->setDecimals(2);
        // Set explicitly because a QDoubleSpinBox otherwise accepts only 0 to 99.99 and would
        // clamp a negative or larger percentage.
        ertek->setRange(-9999999, 9999999);
        ertek->setSuffix(QStringLiteral(" %"));
        ures = new QCheckBox(QStringLiteral("Csak üreset"), this);
        ures->setObjectName(QLatin1String(uresNev));
        ures->setToolTip(tipp);
        racs->addWidget(tolt, n, 0);
        racs->addWidget(ertek, n, 1);
        racs->addWidget(ures, n, 2);
        // clicked is sent for the user's clicks, not for setChecked(), so FormShow() has to set
        // the first state itself. The slot captures only `this`, as the constructor's locals are
        // gone by the time it runs.
        for (QCheckBox* c : {tolt, ures}) connect(c, &QCheckBox::clicked, this, [this] { inditasAllapot(); });
        // The lock also keeps inditasAllapot() from enabling the start action again during a run,
        // since a disabled box cannot be clicked.
        m_zarolt << tolt << ertek << ures;
    };
    sor(0, CheckBox_haszonkulcs, "CheckBox_haszonkulcs", QStringLiteral("Haszonkulcs mező feltöltése:"),
        RxCalcEdit_haszonkulcs, "RxCalcEdit_haszonkulcs", CheckBox_haszonkulcs_ures, "CheckBox_haszonkulcs_ures",
        QStringLiteral("Csak üres (nulla) értékű haszonkulcs mezőt\r\ntölti fel az előző mezőben megadott értékkel."));
    sor(1, CheckBox_minimumhaszonkulcs, "CheckBox_minimumhaszonkulcs",
        QStringLiteral("Minimum haszonkulcs mező feltöltése:"), RxCalcEdit_minimumhaszonkulcs,
        "RxCalcEdit_minimumhaszonkulcs", CheckBox_minimumhaszonkulcs_ures, "CheckBox_minimumhaszonkulcs_ures",
        QStringLiteral("Csak üres (nulla) értékű minimum haszonkulcs mezőt\r\ntölti fel az előző mezőben megadott "
                       "értékkel."));
    sajatPanel()->addLayout(racs);
    FormCreate();
}

// The rules decide whether the switches leave anything to do, so they need the current controls
// first.
void THaszonkulcs_feltoltoForm::inditasAllapot()
{
    vezerlokbol();
    Inditas->setEnabled(m_svc.indithato());
}

void THaszonkulcs_feltoltoForm::FormShow()
{
    TTomegesTetelForm::FormShow();
    // After the base part, so that the filters copied here are the freshly reset ones.
    inditasAllapot();
}

void THaszonkulcs_feltoltoForm::vezerlokbol()
{
    m_svc.szurok = szurok();
    // Both values are copied whether or not their box is ticked; the separate flags tell the rules
    // which field to fill and whether to touch only empty ones.
    m_svc.haszonkulcs = CheckBox_haszonkulcs->isChecked();
    m_svc.haszonkulcsCsakUres = CheckBox_haszonkulcs_ures->isChecked();
    m_svc.haszonkulcsErtek = decimalis(RxCalcEdit_haszonkulcs);
    m_svc.minimum = CheckBox_minimumhaszonkulcs->isChecked();
    m_svc.minimumCsakUres = CheckBox_minimumhaszonkulcs_ures->isChecked();
    m_svc.minimumErtek = decimalis(RxCalcEdit_minimumhaszonkulcs);
}

QString THaszonkulcs_feltoltoForm::listaSql(QVariantList& params)
{
    // This window does not override ellenoriz(), so nothing has copied the controls before the
    // preview asks for its statement.
    vezerlokbol();
    return m_svc.listaSql(params);
}

QStringList THaszonkulcs_feltoltoForm::szuroReszek(const QStringList& tipus, const QStringList& akcios,
                                                   const QStringList& engkot)
{
    return m_svc.szuroReszek(tipus, akcios, engkot);
}

QString THaszonkulcs_feltoltoForm::kerdes() const
{
    return QStringLiteral("Megkezdődhet a haszonkulcs átírási folyamat?");
}

QString THaszonkulcs_feltoltoForm::folyamatFejlec() const
{
    return QStringLiteral("Kis türelmet...\rA haszonkulcs átírás folyamatban.");
}

Futas THaszonkulcs_feltoltoForm::futtat(const std::function<bool(int, int)>& halad)
{
    // Copied again for the run, which may start without a preview. The controls are locked by now,
    // so the values cannot change under it.
    vezerlokbol();
    return m_svc.futtat(halad);
}

// ---- VAT key ------------------------------------------------------------------------------

Tafa_valtasForm::Tafa_valtasForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TTomegesTetelForm(dm,
                        {QStringLiteral("afa_valtasForm"), QStringLiteral("Áfa kulcs csoportos beállítása"),
                         QStringLiteral("Áfakulcs átírás indítása"), 379, 51, false,
                         {{1, {oszlop("Név"), oszlop("lang_0000040e")}},
                          {2, {oszlop("Áfakulcs"), oszlop("afa_kulcs_leiras")}},
                          {3, {oszlop("Új áfakulcs"), oszlop("uj_afa_kulcs_leiras")}}}},
                        parent)
    , m_svc(dm, conn)
{
    Inditas->setObjectName(QStringLiteral("HaszonkulcsAtiras"));
    auto* form = new QFormLayout;
    Edit_cel_afakulcs_kod = new QComboBox(this);
    Edit_cel_afakulcs_kod->setObjectName(QStringLiteral("Edit_cel_afakulcs_kod"));
    auto* celCimke = new QLabel(QStringLiteral("Cél áfa kulcs:"), this);
    celCimke->setToolTip(QStringLiteral("Amire a leszűrt tételek\r\náfakulcsa átírásra kerül."));
    form->addRow(celCimke, Edit_cel_afakulcs_kod);
    auto* szuroKeret = new QGroupBox(QStringLiteral(" ÁFA kulcs "), this);
    auto* szuroSor = new QHBoxLayout(szuroKeret);
    Edit_afakulcs_kod = new QComboBox(szuroKeret);
    Edit_afakulcs_kod->setObjectName(QStringLiteral("Edit_afakulcs_kod"));
    CheckBox_afakulcs_kod = new QCheckBox(QStringLiteral("aktív"), szuroKeret);
    CheckBox_afakulcs_kod->setObjectName(QStringLiteral("CheckBox_afakulcs_kod"));
    szuroSor->addWidget(Edit_afakulcs_kod, 1);
    szuroSor->addWidget(CheckBox_afakulcs_kod);
    // Picking a key switches its filter on. activated is sent only for a choice by the user, so
    // refilling the box in kulcsok() does not tick the switch.
    connect(Edit_afakulcs_kod, &QComboBox::activated, this, [this] { CheckBox_afakulcs_kod->setChecked(true); });
    form->addRow(szuroKeret);
    auto* hatokorKeret = new QGroupBox(QStringLiteral(" Hatókör "), this);
    auto* hatokorSor = new QVBoxLayout(hatokorKeret);
    RxCheckListBox_hatokor = new QListWidget(hatokorKeret);
    RxCheckListBox_hatokor->setObjectName(QStringLiteral("RxCheckListBox_hatokor"));
    // The position in this list is the index into m_svc.hatokor, so an entry moved here changes
    // which scope its tick controls.
    const QString hatokorok[] = {
        QStringLiteral("Tételtörzs (fenti szűréssel meghatározott) tételeinek áfa kulcs felülírása a cél áfa kulccsal"),
        QStringLiteral("Aktív szerződések (fenti szűréssel meghatározott) tételeinek áfa kulcs felülírása"),
        QStringLiteral("Tárgyévben aktív árajánlatok (fenti szűréssel meghatározott) tételeinek áfakulcs felülírása")};
    for (const QString& h : hatokorok) {
        auto* elem = new QListWidgetItem(h, RxCheckListBox_hatokor);
        elem->setFlags(elem->flags() | Qt::ItemIsUserCheckable);
        // The item joined the list in its constructor, so count() is already 1 for the first one:
        // the item master starts ticked, the contracts and the quotations unticked.
        elem->setCheckState(RxCheckListBox_hatokor->count() == 1 ? Qt::Checked : Qt::Unchecked);
    }
    RxCheckListBox_hatokor->setMaximumHeight(70);
    hatokorSor->addWidget(RxCheckListBox_hatokor);
    form->addRow(hatokorKeret);
    sajatPanel()->addLayout(form);
    // Disabling the two group boxes disables the controls inside them as well, so those are not
    // listed one by one.
    m_zarolt << Edit_cel_afakulcs_kod << szuroKeret << hatokorKeret;
    FormCreate();
}

void Tafa_valtasForm::kulcsok()
{
    for (QComboBox* c : {Edit_cel_afakulcs_kod, Edit_afakulcs_kod}) {
        c->clear();
        for (const auto& [kod, leiras] : m_svc.kulcsok()) c->addItem(leiras, kod);
        // Undoes the automatic selection of the first item, so the target key has to be picked
        // deliberately and the filter names no key by itself.
        c->setCurrentIndex(-1);
    }
}

void Tafa_valtasForm::FormShow()
{
    TTomegesTetelForm::FormShow();
    CloseLookup(m_dm, QStringLiteral("afa_kulcs"));
    // Each show starts without the VAT filter; the refill below also drops both earlier
    // selections.
    CheckBox_afakulcs_kod->setChecked(false);
    kulcsok();
}

void Tafa_valtasForm::vezerlokbol()
{
    m_svc.szurok = szurok();
    m_svc.celKulcs = Edit_cel_afakulcs_kod->currentIndex() < 0 ? 0 : Edit_cel_afakulcs_kod->currentData().toInt();
    // The filter counts only when it is ticked and a key is chosen. Ticked with no selection, it
    // is passed on as inactive with key 0.
    m_svc.szuroAktiv = CheckBox_afakulcs_kod->isChecked() && Edit_afakulcs_kod->currentIndex() >= 0;
    m_svc.szuroKulcs = m_svc.szuroAktiv ? Edit_afakulcs_kod->currentData().toInt() : 0;
    // Relies on the constructor having added exactly three entries; item(i) would be null for a
    // missing one.
    for (int i = 0; i < 3; ++i) m_svc.hatokor[size_t(i)] = RxCheckListBox_hatokor->item(i)->checkState() == Qt::Checked;
    // The day is taken at each copy. As futtat() copies again, a run confirmed after midnight
    // works with the new day, not with that of the check.
    m_svc.ma = QDate::currentDate();
}

void Tafa_valtasForm::ellenoriz(bool futas)
{
    vezerlokbol();
    // A preview is allowed without a target key; only a run insists on one. The controls have been
    // copied in both cases.
    if (futas && m_svc.celKulcs == 0) {
        Edit_cel_afakulcs_kod->setFocus();
        throw platform::UserError(QStringLiteral("Adja meg a cél áfa kulcsot!"));
    }
}

QString Tafa_valtasForm::listaSql(QVariantList& params) { return m_svc.listaSql(params); }

QStringList Tafa_valtasForm::szuroReszek(const QStringList& tipus, const QStringList& akcios,
                                         const QStringList& engkot)
{
    return m_svc.szuroReszek(tipus, akcios, engkot);
}

QString Tafa_valtasForm::kerdes() const { return QStringLiteral("Megkezdődhet a áfakulcs átírási folyamat?"); }

QString Tafa_valtasForm::folyamatFejlec() const
{
    return QStringLiteral("Kis türelmet...\rA áfakulcs átírás folyamatban a tétel törzsben.");
}

Futas Tafa_valtasForm::futtat(const std::function<bool(int, int)>& halad)
{
    vezerlokbol();
    // The rules return more than the frame's Futas can carry, so the extra flag is put aside for
    // futasUtan() and only the common part goes back to the base.
    const AfaValtas::Eredmeny2 e = m_svc.futtat(halad);
    m_szuroHianyzott = e.szuroHianyzott;
    return e.futas;
}

void Tafa_valtasForm::futasUtan()
{
    // The base calls this only after a run that ended with Kesz, so the notice does not follow a
    // stopped or failed one.
    if (m_szuroHianyzott) platform::ui::showMessage(AfaValtas::szuroHianyUzenet());
}

} // namespace bulk
