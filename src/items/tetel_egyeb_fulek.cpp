/*
 * Builds the fields of two pages of the item form, all bound to the item query of TetelTorzs, and
 * handles the keys and clicks that need more than a bound field. Look-up buttons start from the
 * current row's value and hand the chosen code to kodBeallitas, so the widgets change through the
 * data and not directly. Memo double-clicks, the Del key and the packaging unit field come in
 * through eventFilter, which learns the field concerned from a property set on the widget. Boxes
 * that depend on the owner are shown or hidden by tulajdonosDobozok.
 */
#include "items/tetel_egyeb_fulek.h"

#include <QtCore/QEvent>
#include <QtGui/QColor>
#include <QtGui/QKeyEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/message_box.h"
#include "data/owner_switches.h"
#include "data/pick_contract.h"
#include "items/tetel_ablakok.h"
#include "items/tetel_csomagolasi_egyseg_dialog_form.h"
#include "items/rules/tetel_torzs.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using platform::ui::guarded;

namespace items {

namespace {

// The item's long texts a double-click opens in the memo editor.
const char* const kMemok[] = {"DBMemo_leiras", "DBMemo_megjegyzes", "DBMemo_megjegyzes_bizonylatra",
                              "DBMemo_figyelmeztetes", "DBMemo_zaradek"};

// Name of the widget property that holds the field a double-click edits; eventFilter passes over
// widgets without it.
const char* const kMemoProperty = "tetelMemoMezo";
// The same for the field that Del empties.
const char* const kTorlesProperty = "tetelTorolhetoMezo";

} // namespace

// The object belongs to the form and goes with it. It keeps a reference to the item rules, which
// must live at least as long. The helper lambdas below that capture by reference are for use in
// this constructor only; what a click handler keeps is captured by value.
TetelEgyebFulek::TetelEgyebFulek(TetelTorzs& torzs, QWidget* form, QWidget* egyeb, QWidget* webbolt)
    : QObject(form)
    , m_torzs(torzs)
{
    TZQuery* q = &torzs.TetelZQuery();
    // A form layout already on the page is carried on, so rows that stand there stay above the new
    // ones.
    auto* e = qobject_cast<QFormLayout*>(egyeb->layout());
    if (!e) e = new QFormLayout(egyeb);
    auto edit = [&](QWidget* host, const char* name, const char* field) {
        auto* w = new QLineEdit(host);
        // The object names are more than labels: code further down finds some of these fields by
        // them to attach the Del key and the colouring.
        w->setObjectName(QString::fromLatin1(name));
        platform::ui::bindLineEdit(w, q, QString::fromLatin1(field));
        return w;
    };
    auto readOnly = [&](QWidget* host, const char* name, const char* field) {
        QLineEdit* w = edit(host, name, field);
        w->setReadOnly(true);
        // Shown for information only, so neither Tab nor a click stops here.
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    };
    auto check = [&](QWidget* host, const char* name, const char* field, const QString& caption) {
        auto* b = new QCheckBox(caption, host);
        b->setObjectName(QString::fromLatin1(name));
        platform::ui::bindCheckBox(b, q, QString::fromLatin1(field));
        return b;
    };
    // A code, its name beside it and, where given, the button of its
    // look-up window.
    auto coded = [&](const char* name, const char* field, const char* nevName, const char* nevField,
                     QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        QLineEdit* code = edit(egyeb, name, field);
        code->setMaximumWidth(90);
        row->addWidget(code);
        // The stretch of 1 gives the name the spare width, while the code beside it is held to 90
        // pixels.
        if (nevName) row->addWidget(readOnly(egyeb, nevName, nevField), 1);
        if (button) row->addWidget(button);
        return row;
    };
    auto button = [&](const char* name, const QString& hint) {
        auto* b = new QPushButton(hint, egyeb);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // In a dialog, Qt makes push buttons automatic defaults, and Enter in a field could then
        // press a look-up button.
        b->setAutoDefault(false);
        return b;
    };
    // The current row's value as text, or an empty string with a closed query or no row; toInt
    // then makes 0 of it. It captures nothing but `this`, so handlers can keep a copy after the
    // constructor has ended.
    auto current = [this](const char* field) {
        const TZQuery& tq = m_torzs.TetelZQuery();
        return tq.isActive() && !tq.isEmpty() ? tq.fieldByName(QString::fromLatin1(field)).asString() : QString();
    };

    e->addRow(QStringLiteral("Besorolás:"), edit(egyeb, "DBEdit_besorolas", "besorolas"));
    e->addRow(QStringLiteral("Nyitás:"), edit(egyeb, "DBEdit_nyitas", "nyitas"));
    e->addRow(QStringLiteral("Szülő tétel:"),
              coded("DBEdit_szulo", "tetel_kapcsolat_szulo", "DBEdit_szulo_str", "tetel_kapcsolat_szulo_str", nullptr));
    e->addRow(QStringLiteral("Főkönyvi szám:"), edit(egyeb, "DBEdit_fokonyviszam", "kapcsolt_fokonyviszam"));
    e->addRow(QStringLiteral("Jellemző beszállító:"), coded("DBEdit_beszallito", "jellemzo_beszallito",
                                                           "DBEdit_beszallito_nev", "Jellemzo_beszallito_nev", nullptr));
    auto* beszCsomag = new QHBoxLayout;
    beszCsomag->addWidget(edit(egyeb, "DBEdit_besz_csomagolasi_egyseg", "jellemzo_beszallito_csomagolasi_egyseg"));
    beszCsomag->addWidget(edit(egyeb, "DBEdit_besz_csomagolasi_egyseg_db", "jellemzo_beszallito_csomagolasi_egyseg_db"));
    e->addRow(QStringLiteral("Beszállítói csomagolási egység:"), beszCsomag);
    DBEdit_csomagolasi_egyseg = edit(egyeb, "DBEdit_csomagolasi_egyseg", "csomagolasi_egyseg");
    // Lets eventFilter choose between typing and the dialog at the moment the field is used.
    DBEdit_csomagolasi_egyseg->installEventFilter(this);
    e->addRow(QStringLiteral("Csomagolási egység:"), DBEdit_csomagolasi_egyseg);

    QPushButton* termekdij = button("Button_termekdij", QStringLiteral("Termékdíj törzs"));
    // The picker opens on the code the item has now; a pick given up leaves the item untouched.
    connect(termekdij, &QPushButton::clicked, this, guarded([this, current] {
                pick::PickRequest req;
                req.KeresettKod = current("termekdij_kod").toInt();
                const pick::PickResult r = pick::TermekdijPicker::pick(req);
                if (r.picked()) m_torzs.kodBeallitas(QStringLiteral("termekdij_kod"), r.KivalasztottKod.toInt());
            }));
    e->addRow(QStringLiteral("Termékdíj:"), coded("DBEdit_termekdij", "termekdij_kod", "DBEdit_termekdij_str",
                                                  "termekdij_str", termekdij));

    // The VAT keys of reverse charge and of the agricultural compensation.
    auto afaGomb = [&](const char* name, const char* field, const char* startField) {
        // The window may open on another field than the one it writes: compensation starts from
        // `afa_kulcs` but stores into `kompenzacio_mezogazd`. The handler keeps startField as a
        // bare pointer, so callers must pass string literals.
        QPushButton* b = button(name, QStringLiteral("ÁFAkulcs törzs"));
        const QString f = QString::fromLatin1(field);
        connect(b, &QPushButton::clicked, this, guarded([this, f, current, startField] {
                    const QString valasz = TetelAblakok::pick(tetelAblakok().afaKulcs, current(startField));
                    if (!valasz.isEmpty()) m_torzs.kodBeallitas(f, valasz.toInt());
                }));
        return b;
    };
    e->addRow(check(egyeb, "DBCheckBox_forditottan_adozhat", "forditottan_adozhat", QStringLiteral("Fordítottan adózhat")));
    QPushButton* forditott = afaGomb("Button_forditottado_kulcs", "forditottado_kulcs", "forditottado_kulcs");
    e->addRow(QStringLiteral("Fordított adózás ÁFA kulcsa:"),
              coded("DBEdit_forditottado_kulcs", "forditottado_kulcs", "DBEdit_forditottado_kulcs_str",
                    "forditottado_kulcs_str", forditott));
    // The reverse-charge key is chosen only for an item that may be sold
    // so: light yellow with its button then, silver without.
    auto* forditottMezo = egyeb->findChild<QLineEdit*>(QStringLiteral("DBEdit_forditottado_kulcs"));
    // Without a current row the answer is no as well, so the button cannot be pressed on an empty
    // list.
    auto forditottAllapot = [this, forditott, forditottMezo] {
        const TZQuery& tq = m_torzs.TetelZQuery();
        const bool lehet = tq.isActive() && !tq.isEmpty()
                           && tq.fieldByName(QStringLiteral("forditottan_adozhat")).asInteger() == 1;
        forditott->setEnabled(lehet);
        if (!forditottMezo) return;
        QPalette p = forditottMezo->palette();
        p.setColor(QPalette::Base, lehet ? QColor(0xFF, 0xFF, 0xBF) : QColor(0xC0, 0xC0, 0xC0));
        forditottMezo->setPalette(p);
    };
    // The button is the context of both connections, so they end when it is destroyed even if the
    // query lives on. Both signals are needed: one for moving to another row, the other for
    // ticking the box within the row.
    connect(q, &platform::db::Dataset::currentChanged, forditott, [forditottAllapot](int) { forditottAllapot(); });
    connect(q, &platform::db::Dataset::fieldChanged, forditott, [forditottAllapot](int) { forditottAllapot(); });
    e->addRow(QStringLiteral("Kompenzáció:"),
              coded("DBEdit_kompenzacio", "kompenzacio_mezogazd", "DBEdit_kompenzacio_str", "Kompenzacio_mezogazd_str",
                    afaGomb("Button_kompenzacio", "kompenzacio_mezogazd", "afa_kulcs")));

    // The six category levels, picked together.
    auto* fajtak = new QHBoxLayout;
    // The number builds both names: 1 gives the widget "DBEdit_fajta1" on the field "fajta1_nev".
    // The names are shown read-only, since the levels are chosen by the button.
    for (int i = 1; i <= 6; ++i) {
        const QByteArray name = "DBEdit_fajta" + QByteArray::number(i);
        const QByteArray field = "fajta" + QByteArray::number(i) + "_nev";
        fajtak->addWidget(readOnly(egyeb, name.constData(), field.constData()));
    }
    QPushButton* fajtaGomb = button("Button_fajta", QStringLiteral("Fajta törzs"));
    connect(fajtaGomb, &QPushButton::clicked, this, guarded([this, current] {
                QStringList kodok;
                // All six codes go out as one text joined by ';', with an empty part for a level
                // that has no value, so the position always tells the level. The temporary byte
                // array lives to the end of the statement, long enough for the look-up.
                for (int i = 1; i <= 6; ++i) kodok << current(QByteArray("fajta" + QByteArray::number(i)).constData());
                const QString valasz = TetelAblakok::pick(tetelAblakok().fajta, kodok.join(u';'));
                if (valasz.isEmpty()) return;
                const QStringList uj = valasz.split(u';');
                // The answer is read by position: "4;9" sets fajta1 to 4 and fajta2 to 9 and
                // leaves the other four as they are. Parts after the sixth are ignored, and one
                // that is not a number is written as 0.
                for (int i = 0; i < 6 && i < uj.size(); ++i)
                    m_torzs.kodBeallitas(QStringLiteral("fajta%1").arg(i + 1), uj[i].toInt());
            }));
    fajtak->addWidget(fajtaGomb);
    e->addRow(QStringLiteral("Fajta:"), fajtak);

    e->addRow(QStringLiteral("Garancia (hónap):"), edit(egyeb, "DBEdit_garancia", "garancia"));
    e->addRow(QStringLiteral("Értékesítési egység:"), edit(egyeb, "DBEdit_min_ert_egyseg", "min_ert_egyseg"));
    auto* si = new QHBoxLayout;
    si->addWidget(new QLabel(QStringLiteral("Egységár x"), egyeb));
    si->addWidget(edit(egyeb, "DBEdit_si_szorzo", "si_egyseg_szorzo_egysegarhoz"));
    si->addWidget(new QLabel(QStringLiteral("= 1"), egyeb));
    auto* siEgyseg = new QComboBox(egyeb);
    siEgyseg->setObjectName(QStringLiteral("DBComboBox_si_egyseg"));
    // Captions and stored values pair up by position, so "kg" stands for 3. A new unit needs an
    // entry at the same place in both lists.
    platform::ui::bindValueCombo(siEgyseg, q, QStringLiteral("si_egyseg"),
                                 {QStringLiteral("l"), QStringLiteral("db"), QStringLiteral("kg"), QStringLiteral("m"),
                                  QStringLiteral("m2")},
                                 {1, 2, 3, 4, 5});
    si->addWidget(siEgyseg);
    e->addRow(si);
    e->addRow(QStringLiteral("Minimum készlet:"), edit(egyeb, "DBEdit_minimum_keszlet", "minimum_keszlet"));
    e->addRow(QStringLiteral("Maximum készlet:"), edit(egyeb, "DBEdit_maximum_keszlet", "maximum_keszlet"));
    e->addRow(check(egyeb, "DBCheckBox_engedely_koteles", "engedely_koteles", QStringLiteral("Engedély-köteles termék")));
    e->addRow(check(egyeb, "DBCheckBox_arlistaban", "arlistaban", QStringLiteral("Árlistában megjelenik.")));
    e->addRow(check(egyeb, "DBCheckBox_akcios", "akcios", QStringLiteral("Akciós árú tétel")));
    e->addRow(check(egyeb, "DBCheckBox_szigoru", "szigoruszamadasu_nyomtatvany",
                    QStringLiteral("Szigorú számadású bizonylat- ez a tétel")));
    e->addRow(check(egyeb, "DBCheckBox_kozvetitett", "kozvetitett_szolglatatas", QStringLiteral("Közvetített szolgáltatás")));
    DBCheckBox_fobizonylaton_nem_latszik = check(egyeb, "DBCheckBox_fobizonylaton_nem_latszik", "fobizonylaton_nem_latszik",
                                                 QStringLiteral("Főbizonylaton nem látszik"));
    e->addRow(DBCheckBox_fobizonylaton_nem_latszik);

    // "Webbolt": the flags and the shop's name above the description.
    auto* w = qobject_cast<QVBoxLayout*>(webbolt->layout());
    if (!w) w = new QVBoxLayout(webbolt);
    auto* wf = new QFormLayout;
    wf->addRow(check(webbolt, "DBCheckBox_webboltban", "webboltban", QStringLiteral("Webboltban")));
    wf->addRow(check(webbolt, "DBCheckBox_webboltban_akcios", "webboltban_akcios", QStringLiteral("Webboltban akciós")));
    wf->addRow(check(webbolt, "DBCheckBox_webboltban_kiemelt", "webboltban_kiemelt", QStringLiteral("Webboltban kiemelt")));
    wf->addRow(QStringLiteral("Akció (%):"), edit(webbolt, "DBEdit_webboltban_akcio_szazalek", "webboltban_akcio_szazalek"));
    wf->addRow(QStringLiteral("Webbolt név:"), edit(webbolt, "DBEdit_webbolt_nev", "webbolt_nev"));
    DBCheckBox_pradomit_fenvarsz_hu = check(webbolt, "DBCheckBox_pradomit_fenvarsz_hu", "webboltban_pradomit_fenvarsz_hu",
                                            QStringLiteral("Webboltban (fenvarsz.hu)"));
    wf->addRow(DBCheckBox_pradomit_fenvarsz_hu);
    DBCheckBox_pradomit_rendeles_alatt_jelzo = check(webbolt, "DBCheckBox_pradomit_rendeles_alatt_jelzo",
                                                     "pradomit_rendeles_alatt_jelzo", QStringLiteral("Rendelés alatt jelző"));
    wf->addRow(DBCheckBox_pradomit_rendeles_alatt_jelzo);
    // Must come after the three owner-dependent boxes are created, because it uses them without a
    // null check.
    tulajdonosDobozok(true);
    w->insertLayout(0, wf);

    // Del empties these coded fields; the categories go back to "< üres >".
    const std::pair<const char*, const char*> torolhetok[] = {
        {"DBEdit_szulo", "tetel_kapcsolat_szulo"}, {"DBEdit_fokonyviszam", "kapcsolt_fokonyviszam"},
        {"DBEdit_beszallito", "jellemzo_beszallito"}, {"DBEdit_termekdij", "termekdij_kod"},
        {"DBEdit_fajta1", "fajta1"}, {"DBEdit_fajta2", "fajta2"}, {"DBEdit_fajta3", "fajta3"},
        {"DBEdit_fajta4", "fajta4"}, {"DBEdit_fajta5", "fajta5"}, {"DBEdit_fajta6", "fajta6"}};
    // Runs after all fields of the page exist, since they are looked up by object name; a name
    // that is not found is passed over.
    for (const auto& [name, field] : torolhetok)
        if (auto* mezo = egyeb->findChild<QLineEdit*>(QString::fromLatin1(name))) {
            // The property carries the code field, which for the supplier is `jellemzo_beszallito`
            // and not the name shown beside it.
            mezo->setProperty(kTorlesProperty, QString::fromLatin1(field));
            mezo->installEventFilter(this);
        }

    // These memos are not created here but searched for in the whole form, so they must be there,
    // with their binders, before this object is constructed.
    for (const char* name : kMemok)
        if (auto* memo = form->findChild<QPlainTextEdit*>(QString::fromLatin1(name))) {
            // The field name is taken from the memo's own binder, so it need not be repeated here.
            // A memo without a binder gets no property, and its double-click stays an ordinary
            // one.
            if (auto* b = memo->findChild<platform::ui::FieldBinder*>())
                memo->viewport()->setProperty(kMemoProperty, b->fieldName());
            // A text edit is a scroll area and gets its mouse events on the viewport, so a filter
            // on the memo itself would not see the double-click.
            memo->viewport()->installEventFilter(this);
        }
}

// Sets visibility from the switches that belong to the owner's tax number. The two second-webshop
// boxes need both the switch and the argument, so passing false hides them for every owner.
void TetelEgyebFulek::tulajdonosDobozok(bool masodikWebbolt)
{
    const owners::OwnerSwitches& k = owners::ownerSwitches(m_torzs.kornyezet.tulajdonosAdoszam);
    DBCheckBox_fobizonylaton_nem_latszik->setVisible(k.itemHiddenOnMainDocumentBox);
    for (QCheckBox* b : {DBCheckBox_pradomit_fenvarsz_hu, DBCheckBox_pradomit_rendeles_alatt_jelzo})
        b->setVisible(k.itemSecondWebshopBoxes && masodikWebbolt);
}

// Looked up on each call and not stored, so it follows the tax number held in the environment at
// that moment.
bool TetelEgyebFulek::csomagolasDialogussal() const
{
    return owners::ownerSwitches(m_torzs.kornyezet.tulajdonosAdoszam).packagingUnitDialog;
}

// Returning true stops the event before the widget sees it; what is not handled here goes on to
// the base class. The work runs inside runAction, as this is called from Qt's event delivery and
// not from a guarded click.
bool TetelEgyebFulek::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A widget without the property yields an empty string, so double-clicks on the other
        // watched fields fall through.
        const QString field = watched->property(kMemoProperty).toString();
        if (!field.isEmpty()) {
            platform::ui::runAction([this, field] { memoSzerkesztes(field); });
            return true;
        }
    }
    // Only Del without a modifier empties the field; combinations such as Shift+Del keep their
    // usual meaning in the edit.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        const QString field = watched->property(kTorlesProperty).toString();
        if (!field.isEmpty()) {
            platform::ui::runAction([this, field] { m_torzs.kodTorles(field); });
            // Swallowed, so the line edit does not also delete a character from the text it shows.
            return true;
        }
    }
    if (watched == DBEdit_csomagolasi_egyseg) {
        // Set again each time the field is shown, entered or pressed, so a change of owner takes
        // effect without rebuilding the page.
        if (event->type() == QEvent::Show || event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
            DBEdit_csomagolasi_egyseg->setReadOnly(csomagolasDialogussal());
        // With the dialog in use a press opens it in place of setting the cursor, and the field
        // itself is read-only. Otherwise the event goes on and the value is typed directly.
        if (event->type() == QEvent::MouseButtonPress && csomagolasDialogussal()) {
            platform::ui::runAction([this] { csomagolasiEgyseg(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TetelEgyebFulek::memoSzerkesztes(const QString& field)
{
    const TZQuery& q = m_torzs.TetelZQuery();
    if (!q.isActive() || q.isEmpty()) return;
    // The editor works on this copy, so the item stays as it was unless the editor reports
    // success.
    QString text = q.fieldByName(field).asString();
    // The editor is a hook that may not be set; the user then gets a notice and nothing is
    // changed.
    if (!tetelAblakok().memo) {
        master::showNotYetAvailable();
        return;
    }
    if (tetelAblakok().memo(QStringLiteral("Tétel megjegyzés"), text)) m_torzs.kodBeallitas(field, text);
}

void TetelEgyebFulek::csomagolasiEgyseg()
{
    const TZQuery& q = m_torzs.TetelZQuery();
    if (!q.isActive() || q.isEmpty()) return;
    Ttetel_csomagolasi_egyseg_dialogForm dlg(m_torzs.dataModule(), DBEdit_csomagolasi_egyseg->window());
    dlg.BemenoSzoveg = q.fieldByName(QStringLiteral("csomagolasi_egyseg")).asString();
    // Only an accepted dialog writes back, and the text is already sorted: "12|6" comes back as
    // "6|12" even if the user changed nothing.
    if (dlg.exec() == QDialog::Accepted) m_torzs.kodBeallitas(QStringLiteral("csomagolasi_egyseg"), dlg.EredmenySzoveg);
}

} // namespace items
