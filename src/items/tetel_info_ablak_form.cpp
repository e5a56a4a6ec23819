/*
 * Shows one item at a time with its stock, prices, pictures and web shop flags, found through a
 * row of filter fields, together with a partner and that partner's price. The TetelInfo object in
 * m_info holds the datasets, the hit list, the current position and the partner; the window only
 * sends it requests and then redraws. Enter in a filter runs kereses and the navigator buttons run
 * mozgas, and both end in mutat, which refills the item fields. The two grids are bound to their
 * datasets through models, so mutat does not fill them. The partner has its own path, from
 * partnerValasztas through setPartner to partnerMutat.
 */
#include "items/tetel_info_ablak_form.h"

#include <functional>

#include <QtCore/QDateTime>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/windows/wait_cursor.h"
#include "data/windows/window_key.h"
#include "data/z_query.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_torzs.h"
#include "items/rules/tetel_forgalom.h"
#include "items/rules/tetel_lista.h"
#include "platform/core/display_format.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"

using platform::ui::DatasetModel;

namespace items {

namespace {


// Creates the field without a parent; it gets one when the layout holding it is attached to the
// window's root layout. A field never added to such a layout would stay an ownerless top-level
// widget.
QLineEdit* csakOlvas(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

Ttetel_info_ablakForm::Ttetel_info_ablakForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_info(std::make_unique<TetelInfo>(dm))
{
    setObjectName(QStringLiteral("tetel_info_ablakForm"));
    setWindowTitle(QStringLiteral("Tétel információs ablak"));
    resize(1000, 700);
    auto* root = new QVBoxLayout(this);

    // Partner block.
    auto* partnerSor = new QHBoxLayout;
    Edit_partner_nev = csakOlvas("Edit_partner_nev");
    Edit_partner_iszam = csakOlvas("Edit_partner_iszam");
    Edit_partner_telepules = csakOlvas("Edit_partner_telepules");
    Edit_partner_cim = csakOlvas("Edit_partner_cim");
    Button_partner = new QPushButton(QStringLiteral("Partner törzs"));
    Button_partner->setObjectName(QStringLiteral("Button_partner"));
    // Otherwise QDialog could treat this as the default button, and an Enter not consumed
    // elsewhere would open the partner picker.
    Button_partner->setAutoDefault(false);
    connect(Button_partner, &QPushButton::clicked, this, [this] { platform::ui::runAction([this] { partnerValasztas(); }); });
    for (QWidget* w : {static_cast<QWidget*>(Edit_partner_nev), static_cast<QWidget*>(Edit_partner_iszam),
                       static_cast<QWidget*>(Edit_partner_telepules), static_cast<QWidget*>(Edit_partner_cim),
                       static_cast<QWidget*>(Button_partner)})
        partnerSor->addWidget(w);
    root->addLayout(partnerSor);

    // Item block.
    auto* tetelResz = new QGridLayout;
    int sor = 0;
    // Adds one caption and field per grid row. The row counter sor is shared with the combo box
    // and the fajta row below, so the order of these calls is the order on screen, and each direct
    // addWidget must advance sor itself.
    auto adat = [&](QLineEdit*& e, const char* name, QLabel* cim) {
        e = csakOlvas(name);
        tetelResz->addWidget(cim, sor, 0);
        tetelResz->addWidget(e, sor++, 1);
    };
    adat(DBEdit_nev, "DBEdit_nev", new QLabel(QStringLiteral("Név:")));
    adat(DBEdit_sor2, "DBEdit_sor2", Label_sor2 = new QLabel);
    adat(DBEdit_sor3, "DBEdit_sor3", Label_sor3 = new QLabel);
    adat(DBEdit_sor4, "DBEdit_sor4", Label_sor4 = new QLabel);
    adat(DBEdit_vonalkod, "DBEdit_vonalkod", new QLabel(QStringLiteral("Vonalkód:")));
    DBComboBox_tipus = new QComboBox;
    DBComboBox_tipus->setObjectName(QStringLiteral("DBComboBox_tipus"));
    // The item types up to the delivery item.
    DBComboBox_tipus->addItems(TetelTipusNevek().mid(0, 10));
    // Disabled because the window only displays the item; mutat selects the entry by using the
    // stored type number as the list index, so the entries must keep their order.
    DBComboBox_tipus->setEnabled(false);
    tetelResz->addWidget(new QLabel(QStringLiteral("Tétel típus:")), sor, 0);
    tetelResz->addWidget(DBComboBox_tipus, sor++, 1);
    adat(DBEdit_afa, "DBEdit_afa", new QLabel(QStringLiteral("ÁFA kulcs:")));
    adat(DBEdit_besorolas, "DBEdit_besorolas", new QLabel(QStringLiteral("Tétel besorolás:")));
    adat(DBEdit_mee, "DBEdit_mee", new QLabel(QStringLiteral("Mennyiségi egység:")));
    adat(DBEdit_szoveges_kod, "DBEdit_szoveges_kod", new QLabel(QStringLiteral("Szöveges kód:")));
    adat(DBEdit_kod, "DBEdit_kod", new QLabel(QStringLiteral("Kód:")));
    tetelResz->addWidget(new QLabel(QStringLiteral("Fajta besorolás:")), sor, 0);
    auto* fajtak = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        // Names run from 1 while the array runs from 0: index 0 becomes DBEdit_fajta1 and is
        // filled from the column fajta1_nev in mutat. The temporary Latin-1 buffer lives until the
        // call ends, which is enough because csakOlvas copies the name.
        DBEdit_fajta[i] = csakOlvas(QStringLiteral("DBEdit_fajta%1").arg(i + 1).toLatin1().constData());
        fajtak->addWidget(DBEdit_fajta[i]);
    }
    tetelResz->addLayout(fajtak, sor++, 1);

    auto* kozep = new QHBoxLayout;
    kozep->addLayout(tetelResz, 2);
    auto* jobb = new QVBoxLayout;
    DBGrid_raktar = new QTableView;
    DBGrid_raktar->setObjectName(QStringLiteral("DBGrid_raktar"));
    // The model is bound once to the dataset owned by m_info, which must therefore exist before
    // the widgets are built; the initializer list sees to that.
    auto* raktarModel = new DatasetModel(&m_info->Tetel_raktarZQuery(), this);
    raktarModel->setColumns(gridOszlopok({"Raktar", "szabad", "foglalt", "rendelt"}));
    DBGrid_raktar->setModel(raktarModel);
    DBGrid_raktar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    jobb->addWidget(DBGrid_raktar);
    auto* osszeg = new QHBoxLayout;
    Label_szabad = new QLabel;
    Label_szabad->setObjectName(QStringLiteral("Label_szabad"));
    Label_foglalt = new QLabel;
    Label_foglalt->setObjectName(QStringLiteral("Label_foglalt"));
    osszeg->addWidget(new QLabel(QStringLiteral("Szabad:")));
    osszeg->addWidget(Label_szabad);
    osszeg->addWidget(new QLabel(QStringLiteral("Foglalt:")));
    osszeg->addWidget(Label_foglalt);
    jobb->addLayout(osszeg);
    jobb->addWidget(new QLabel(QStringLiteral("Webbolt beállítások")));
    // The boxes are disabled, not just unconnected, so that a click cannot change a flag that
    // nothing here would save.
    auto doboz = [&](QCheckBox*& c, const char* name, const char* caption) {
        c = new QCheckBox(QString::fromUtf8(caption));
        c->setObjectName(QString::fromLatin1(name));
        c->setEnabled(false);
        jobb->addWidget(c);
    };
    doboz(DBCheckBox_webboltban_akcios, "DBCheckBox_webboltban_akcios", "Akciós");
    doboz(DBCheckBox_webboltban, "DBCheckBox_webboltban", "Webboltban");
    doboz(DBCheckBox_webboltban_kiemelt, "DBCheckBox_webboltban_kiemelt", "Kiemelt");
    DBMemo_leiras = new QPlainTextEdit;
    DBMemo_leiras->setObjectName(QStringLiteral("DBMemo_leiras"));
    DBMemo_leiras->setReadOnly(true);
    jobb->addWidget(DBMemo_leiras);
    kozep->addLayout(jobb, 2);

    auto* kepOszlop = new QVBoxLayout;
    Image_kep = new QLabel;
    Image_kep->setObjectName(QStringLiteral("Image_kep"));
    Image_kep->setMinimumSize(120, 120);
    kepOszlop->addWidget(Image_kep);
    auto* kepGombok = new QHBoxLayout;
    Button_kep_elozo = new QToolButton;
    Button_kep_elozo->setObjectName(QStringLiteral("Button_kep_elozo"));
    Button_kep_elozo->setText(QStringLiteral("<"));
    Label_kep_szamlalo = new QLabel;
    Label_kep_szamlalo->setObjectName(QStringLiteral("Label_kep_szamlalo"));
    Button_kep_kovetkezo = new QToolButton;
    Button_kep_kovetkezo->setObjectName(QStringLiteral("Button_kep_kovetkezo"));
    Button_kep_kovetkezo->setText(QStringLiteral(">"));
    // Stepping past either end is allowed here, because kep clamps the index to the pictures there
    // are.
    connect(Button_kep_elozo, &QToolButton::clicked, this, [this] { kep(m_kep - 1); });
    connect(Button_kep_kovetkezo, &QToolButton::clicked, this, [this] { kep(m_kep + 1); });
    kepGombok->addWidget(Button_kep_elozo);
    kepGombok->addWidget(Label_kep_szamlalo);
    kepGombok->addWidget(Button_kep_kovetkezo);
    kepOszlop->addLayout(kepGombok);
    kepOszlop->addWidget(new QLabel(QStringLiteral("Bruttó egységárak")));
    DBGrid_egysegar = new QTableView;
    DBGrid_egysegar->setObjectName(QStringLiteral("DBGrid_egysegar"));
    auto* arModel = new DatasetModel(&m_info->Tetel_egysegarZQuery(), this);
    arModel->setColumns(gridOszlopok({"Egysegar_szoveg", "egysegar_brutto"}));
    DBGrid_egysegar->setModel(arModel);
    DBGrid_egysegar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kepOszlop->addWidget(DBGrid_egysegar);
    Label_partner_ar_cim = new QLabel(QStringLiteral("Kiválasztott partner egységára:"));
    Label_partner_ar = new QLabel;
    Label_partner_ar->setObjectName(QStringLiteral("Label_partner_ar"));
    kepOszlop->addWidget(Label_partner_ar_cim);
    kepOszlop->addWidget(Label_partner_ar);
    kozep->addLayout(kepOszlop, 1);
    root->addLayout(kozep, 1);

    // Filters with the navigator.
    auto* szurok = new QGridLayout;
    int oszlop = 0;
    // Builds one filter column, caption above field, and ties a function key to it. The event
    // filter is what makes Enter start a search, so a field made without it would only accept
    // text. The key handler captures the pointer by value, so the member must already be assigned,
    // as it is on the first line.
    auto szuro = [&](QLineEdit*& e, const char* name, QLabel* cim, Qt::Key key) {
        e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        szurok->addWidget(cim, 0, oszlop);
        szurok->addWidget(e, 1, oszlop++);
        dmwindows::windowKey(this, QString(), QKeySequence(key), [e] { e->setFocus(); });
    };
    szuro(Edit_nev, "Edit_nev", new QLabel(QStringLiteral("Név:")), Qt::Key_F5);
    szuro(Edit_sor2_szuro, "Edit_sor2_szuro", Label_sor2_szuro = new QLabel, Qt::Key_F6);
    szuro(Edit_sor3_szuro, "Edit_sor3_szuro", Label_sor3_szuro = new QLabel, Qt::Key_F7);
    szuro(Edit_sor4_szuro, "Edit_sor4_szuro", Label_sor4_szuro = new QLabel, Qt::Key_F8);
    szuro(Edit_szoveges_kod, "Edit_szoveges_kod", new QLabel(QStringLiteral("Szöveges kód:")), Qt::Key_F4);
    szuro(Edit_vonalkod, "Edit_vonalkod", new QLabel(QStringLiteral("Vonalkód:")), Qt::Key_F10);
    szuro(Edit_kod, "Edit_kod", new QLabel(QStringLiteral("Kód:")), Qt::Key_F9);
    // Typing a code or a barcode starts a search of its own.
    for (QLineEdit* e : {Edit_kod, Edit_vonalkod})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            // The clearing does not set off this handler in the other fields, because clear emits
            // textChanged but not textEdited. For the same reason the texts that kereses writes
            // back leave the filters standing.
            for (QLineEdit* m : {Edit_nev, Edit_sor2_szuro, Edit_sor3_szuro, Edit_sor4_szuro, Edit_szoveges_kod,
                                 Edit_vonalkod, Edit_kod})
                if (m != e) m->clear();
        });
    // The target index is worked out by hova at the moment of the click, not when the button is
    // built, so it follows the current hit list. The slot keeps its own copy of hova, since the
    // parameter is gone once this lambda returns.
    auto nav = [&](QToolButton*& b, const char* name, const char* text, std::function<int()> hova) {
        b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        szurok->addWidget(b, 1, oszlop++);
        connect(b, &QToolButton::clicked, this, [this, hova] { mozgas(hova()); });
    };
    nav(Button_elso, "Button_elso", "|<", [] { return 0; });
    // The lower bound keeps the step on the first hit: from index 0 the target is qMax(0, -1) = 0,
    // so that row is loaded again.
    nav(Button_elozo, "Button_elozo", "<", [this] { return qMax(0, m_info->aktualis() - 1); });
    nav(Button_kovetkezo, "Button_kovetkezo", ">",
        [this] { return qMin(int(m_info->talalatok().size()) - 1, m_info->aktualis() + 1); });
    // With 5 hits this gives 4. With none it gives -1, which mozgas rejects; "next" yields at most
    // -1 in that case too, and "first" gives 0, which is not below the count of 0.
    nav(Button_utolso, "Button_utolso", ">|", [this] { return int(m_info->talalatok().size()) - 1; });
    root->addLayout(szurok);

    addWindowAction(Arfelfed, "Arfelfed", QStringLiteral("Árfelfedés"));
    connect(Arfelfed, &QAction::triggered, this, [this] { platform::ui::runAction([this] { forroArak(true); }); });
    addWindowAction(Arelrejtes, "Arelrejtes", QStringLiteral("Forró ár elrejtés"));
    connect(Arelrejtes, &QAction::triggered, this, [this] { platform::ui::runAction([this] { forroArak(false); }); });
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpMain(); });
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(Kilepes, &QAction::triggered, this, [this] { close(); });
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu_egysegar"));
    popup->addAction(Arfelfed);
    popup->addAction(Arelrejtes);
    popup->addAction(Kilepes);
    // The custom policy is needed for the request signal below. For a scroll area such as this
    // grid the signal's point is in viewport coordinates, so it is the viewport that maps it to
    // the screen.
    DBGrid_egysegar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid_egysegar, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(DBGrid_egysegar->viewport()->mapToGlobal(p)); });
    // Stays last, when the widgets and actions it may touch exist.
    FormCreate();
}

// Defaulted here, where TetelInfo is a complete type, as the unique_ptr needs in order to delete
// it.
Ttetel_info_ablakForm::~Ttetel_info_ablakForm() = default;

// Reads the settings again at each showing, so changed captions, partner rights or focus
// preference take effect without rebuilding the window. It also puts back the user's default
// partner and hides the hot prices, whatever was chosen before.
void Ttetel_info_ablakForm::FormShow()
{
    const TetelBeallitasok b = loadTetelBeallitasok(m_dm);
    const QString kettospont = QStringLiteral(":");
    for (QLabel* l : {Label_sor2, Label_sor2_szuro}) l->setText(b.tetelNevsor2 + kettospont);
    for (QLabel* l : {Label_sor3, Label_sor3_szuro}) l->setText(b.tetelNevsor3 + kettospont);
    for (QLabel* l : {Label_sor4, Label_sor4_szuro}) l->setText(b.tetelNevsor4 + kettospont);
    m_partnerModosithato = items::userSettingInt(m_dm, items::UserSettingInt::NyugtaPartnermezoModosithato) == 1;
    Button_partner->setEnabled(m_partnerModosithato);
    platform::ui::runAction([this] {
        m_info->setPartner(items::userSettingInt(m_dm, items::UserSettingInt::NyugtaDefaultPartner));
        forroArak(false);
    });
    // Has to come after setPartner, since it only copies what m_info holds into the fields.
    partnerMutat();
    Label_partner_ar->clear();
    Label_kep_szamlalo->clear();
    QLineEdit* const mezok[] = {Edit_nev, Edit_sor2_szuro, Edit_sor3_szuro, Edit_sor4_szuro,
                                Edit_nev, Edit_vonalkod,   Edit_kod,        Edit_szoveges_kod};
    // The setting is an index into the list above: 5 focuses the barcode field, 0 and 4 both focus
    // the name, and a value outside 0 to 7, such as -1 or 8, falls back to the name as well.
    const int m = b.legtobbetHasznaltSzuro;
    QLineEdit* fokusz = m >= 0 && m < 8 ? mezok[m] : Edit_nev;
    fokusz->setFocus();
}

// Switches the price mode in m_info first and the menu second, so an exception from the first step
// leaves the menu matching the old mode. Just one of the two actions is visible at a time, the one
// that leads to the other mode.
void Ttetel_info_ablakForm::forroArak(bool on)
{
    m_info->setForroArak(on);
    Arfelfed->setVisible(!on);
    Arelrejtes->setVisible(on);
}

// Runs a search with the texts of the seven filters together and shows the resulting item. mezo is
// the field in which Enter was pressed; it gets the focus back so that the next search can be
// typed at once.
void Ttetel_info_ablakForm::kereses(QLineEdit* mezo)
{
    // The values are matched to the struct by position, and all are strings, so a changed member
    // order would compile and silently search the wrong columns.
    TetelInfoSzuro sz{Edit_nev->text(),           Edit_sor2_szuro->text(), Edit_sor3_szuro->text(),
                      Edit_sor4_szuro->text(),    Edit_szoveges_kod->text(), Edit_vonalkod->text(),
                      Edit_kod->text()};
    // Lives to the end of the method, so the wait cursor covers the redraw as well as the search.
    dmwindows::WaitCursor wait;
    platform::ui::runAction([&] { m_info->Kereses(sz); });
    // A code search empties the other fields.
    Edit_nev->setText(sz.nev);
    Edit_sor2_szuro->setText(sz.sor2);
    Edit_sor3_szuro->setText(sz.sor3);
    Edit_sor4_szuro->setText(sz.sor4);
    Edit_szoveges_kod->setText(sz.szovegesKod);
    Edit_vonalkod->setText(sz.vonalkod);
    mutat();
    mezo->setFocus();
}

void Ttetel_info_ablakForm::mozgas(int index)
{
    // The navigator relies on this check for an empty hit list, where its targets are 0 or -1.
    if (index < 0 || index >= m_info->talalatok().size()) return;
    // Hidden while the item changes; mutat shows it again with the price for the new item.
    Label_partner_ar->hide();
    platform::ui::runAction([&] { m_info->Mozgas(index); });
    mutat();
}

// Redraws the item part from the current row of m_info's datasets. Without a row the helpers give
// an empty string or 0, so a search with no hit clears the fields instead of leaving the previous
// item on screen.
void Ttetel_info_ablakForm::mutat()
{
    TZQuery& t = m_info->TetelZQuery();
    const bool van = t.isActive() && !t.isEmpty();
    auto s = [&](const char* n) { return van ? t.fieldByName(QString::fromLatin1(n)).asString() : QString(); };
    auto i = [&](const char* n) { return van ? int(t.fieldByName(QString::fromLatin1(n)).asInteger()) : 0; };
    DBEdit_nev->setText(s("lang_0000040e"));
    DBEdit_sor2->setText(s("sor2"));
    DBEdit_sor3->setText(s("sor3"));
    DBEdit_sor4->setText(s("sor4"));
    DBEdit_vonalkod->setText(s("vonalkod"));
    // Type 0 is a real entry in the list, so a missing row needs -1, which leaves the box without
    // a selection.
    DBComboBox_tipus->setCurrentIndex(van ? i("tetel_tipus") : -1);
    DBEdit_afa->setText(s("AFA_kulcs_str"));
    DBEdit_besorolas->setText(s("tetel_azonosito_kod"));
    DBEdit_mee->setText(s("Mennyisegi_egyseg_str"));
    DBEdit_szoveges_kod->setText(s("szoveges_kod"));
    DBEdit_kod->setText(s("kod_str"));
    for (int f = 0; f < 6; ++f)
        DBEdit_fajta[f]->setText(van ? t.fieldByName(QStringLiteral("fajta%1_nev").arg(f + 1)).asString() : QString());
    DBCheckBox_webboltban_akcios->setChecked(i("webboltban_akcios") == 1);
    DBCheckBox_webboltban->setChecked(i("webboltban") == 1);
    DBCheckBox_webboltban_kiemelt->setChecked(i("webboltban_kiemelt") == 1);
    DBMemo_leiras->setPlainText(s("leiras"));
    TZQuery& o = m_info->Tetel_raktar_osszegZQuery();
    // The totals come from a query of their own, so they are tested separately: an item can be
    // shown while its totals stay blank.
    const bool osszeg = o.isActive() && !o.isEmpty();
    const QString mask = QStringLiteral("###,###,###,##0.##");
    Label_szabad->setText(osszeg ? platform::formatNumber(mask, o.fieldByName(QStringLiteral("szabad")).asDecimal()) : QString());
    Label_foglalt->setText(osszeg ? platform::formatNumber(mask, o.fieldByName(QStringLiteral("foglalt")).asDecimal()) : QString());
    // Each new item starts at its first picture; this also resets m_kep, which may be beyond the
    // new item's picture count.
    kep(0);
    Label_partner_ar->setText(m_info->partnerAr());
    Label_partner_ar->show();
}

// Shows the picture at the nearest valid index. With 3 pictures, 3 becomes 2 and -1 becomes 0;
// with none, the upper bound is held at 0 so that qBound gets a valid range.
void Ttetel_info_ablakForm::kep(int index)
{
    TZQuery& k = m_info->Tetel_KepekZQuery();
    const int m = k.isActive() ? k.recordCount() : 0;
    m_kep = qBound(0, index, qMax(0, m - 1));
    QPixmap p;
    if (m > 0) {
        // Record numbers start at 1 while m_kep starts at 0.
        k.setRecNo(m_kep + 1);
        p.loadFromData(k.fieldByName(QStringLiteral("kep_kicsi")).value().toByteArray());
    }
    // Without a picture, or when the bytes cannot be decoded, the pixmap is still null and setting
    // it clears the label.
    Image_kep->setPixmap(p);
    Label_kep_szamlalo->setText(m_info->kepSzamlalo(m_kep));
}

void Ttetel_info_ablakForm::partnerMutat()
{
    const TPartnerInfo& p = m_info->partner();
    // Code 0 stands for no partner, and the fields are then blanked regardless of what the partner
    // record holds.
    const bool van = m_info->partnerKod() != 0;
    Edit_partner_nev->setText(van ? p.nev : QString());
    Edit_partner_iszam->setText(van ? p.Iszam : QString());
    Edit_partner_telepules->setText(van ? p.Telepules : QString());
    Edit_partner_cim->setText(van ? p.Cim : QString());
}

// Opens the partner picker on the current partner, with the first five characters of the shown
// name as the starting filter: "Example Kft" gives "Examp".
void Ttetel_info_ablakForm::partnerValasztas()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = m_info->partnerKod();
    req.KezdoNevSzuro = Edit_partner_nev->text().left(5);
    req.partnerTipusIndex = 0;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    // A picker closed without a choice leaves the partner and the price as they were.
    if (!r.picked()) return;
    bool ok = false;
    const int kod = r.KivalasztottKod.toInt(&ok);
    // The picked code arrives as text; one that is not a whole number, such as "12a" or an empty
    // one, sets partner 0, and partnerMutat then shows empty fields.
    m_info->setPartner(ok ? kod : 0);
    partnerMutat();
    // The price depends on the partner as well as the item, so it is fetched again here without
    // redrawing the item.
    Label_partner_ar->setText(m_info->partnerAr());
}

// Enter on the main keyboard and on the number pad both start the search. Returning true stops the
// key there, so it reaches neither the line edit nor the dialog's default button handling; other
// events go on to the base class.
bool Ttetel_info_ablakForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        auto* mezo = qobject_cast<QLineEdit*>(watched);
        if (mezo && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            kereses(mezo);
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace items
