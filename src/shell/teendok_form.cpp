/*
 * Builds a read-only, numbered list of set-up gaps from the owner row, the default bank account
 * and the number of staff. TeendokRefresh gathers and shows the text; neither the constructor nor
 * FormShow does so, so it has to be called for the list to appear. The on/off switch is a column
 * of the owner row: FormShow loads it into the check box, a toggle writes it into the row's
 * pending edit, and FormClose posts that edit.
 */
#include "shell/teendok_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/info_queries.h"
#include "data/dm_info_records.h"
#include "data/windows/ini_funct_forms.h"
#include "data/z_query.h"
#include "platform/ui/action_boundary.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "platform/ui/dialog_service.h"

namespace {

// The column the check box writes. The two places that read it spell the same name as a literal,
// so all three must change together.
const QString kTeendokSwitch = QStringLiteral("segitseg_a_munka_megkezdesehez");

// A null, closed or empty dataset gives an empty string, so a missing owner row reads the same as
// a blank column.
QString teendokOwnerText(TZQuery* q, const char* column)
{
    return q && q->isActive() && !q->isEmpty() ? q->fieldByName(QString::fromLatin1(column)).asString().trimmed()
                                               : QString();
}

} // namespace

TTeendokForm::TTeendokForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
{
    setObjectName(QStringLiteral("TeendokForm"));
    setWindowTitle(QStringLiteral("Javaslatok a munka megkezdéséhez ..."));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    RxRichEdit_teendok = new QTextEdit(this);
    RxRichEdit_teendok->setObjectName(QStringLiteral("RxRichEdit_teendok"));
    RxRichEdit_teendok->setReadOnly(true);
    layout->addWidget(RxRichEdit_teendok);
    DBCheckBox_igen = new QCheckBox(
        QStringLiteral("A továbbiakban is kérem a munka megkezdéséhez nyújtott automata segítséget "), this);
    DBCheckBox_igen->setObjectName(QStringLiteral("DBCheckBox_igen"));
    layout->addWidget(DBCheckBox_igen);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    for (QAction* a : {Segitseg, Kilepes}) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QStringLiteral("Button_") + a->objectName());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        buttons->addWidget(b);
    }
    connect(Kilepes, &QAction::triggered, this, [this] { accept(); });
    connect(Segitseg, &QAction::triggered, this, platform::ui::guarded([] { IniFunct::ShowHelpMain(); }));
    connect(DBCheckBox_igen, &QCheckBox::toggled, this, platform::ui::guarded([this](bool on) { checkBoxToggled(on); }));
    FormCreate();
}

int TTeendokForm::TeendokRefresh()
{
    m_count = 0;
    TDM& dm = shell::dataModule();
    TZQuery* owner = ownerRowOf(dm);
    // With no owner row the switch reads as empty, not "1", so the hints count as switched off and
    // the lookups below are not run.
    if (teendokOwnerText(owner, "segitseg_a_munka_megkezdesehez") != QStringLiteral("1")) return 0;
    QStringList lines;
    // The number is raised first and put straight before the text, which is why the texts start
    // with ".)": the first hint becomes "1.) A tulajdonos ...".
    const auto add = [&](const QString& text) { lines << QString::number(++m_count) + text; };
    if (teendokOwnerText(owner, "nev1").isEmpty())
        add(QStringLiteral(".) A tulajdonos adatok táblán a tulajdonos név üres, kitöltését el kell végezni!"));
    if (teendokOwnerText(owner, "telepules").isEmpty() || teendokOwnerText(owner, "utca").isEmpty())
        add(QStringLiteral(".) A tulajdonos adatok táblán a tulajdonos címe hiányos, kitöltését el kell végezni!"));
    if (teendokOwnerText(owner, "adoszam").isEmpty())
        add(QStringLiteral(".) A tulajdonos adatok táblán a tulajdonos adószáma üres, kitöltését el kell végezni!"));
    TPenzeszkozInfo bank;
    lookupsOf(dm).GetPenzeszkozInfo(dminfo::GetAlapertelmezettPenzeszkoz(mainConnectionOf(dm), 2, QStringLiteral("HUF")), bank);
    if (bank.bank_szamlaszam.trimmed().isEmpty())
        add(QStringLiteral(".) A pénzeszköz törzsben az alapértelmezett bank bankszámla száma nincs kitöltve. A kitöltését "
                           "el kell végezni, amennyiben halasztott fizetésű számlát kíván készíteni!"));
    // Two staff records still bring the hint; it goes away from the third on.
    if (dminfo::GetMunkatarsCount(mainConnectionOf(dm)) <= 2) {
        add(QStringLiteral(".) A biztonsági szint emelése érdekében hozzon létre munkatársakat a munkatárs törzsben, és a "
                           "továbbiakban mindeki a saját nevével és jelszavával lépjen a rendszerbe!"));
        // Goes into the list without add(), so this line has no number and is not counted: with
        // all five hints present the box shows six lines and the method returns 5.
        lines << QStringLiteral(" Így felhasználónként állítható a jogosultság, továbbá egy-egy változtatás egy-egy "
                                "felhasználó nevével együtt kerül naplózásra. Az \"admin\" nevet napi munkafeladatok "
                                "végzésére ne használja. Esetleg csak akkor, ha egyszemélyben használja a programot!");
    }
    RxRichEdit_teendok->setPlainText(lines.join(u'\n'));
    return m_count;
}

void TTeendokForm::FormShow()
{
    TZQuery* owner = ownerRowOf(shell::dataModule());
    // setChecked() emits toggled when the state changes; unblocked, that would run checkBoxToggled
    // and put the owner row into edit merely because the window was shown.
    const QSignalBlocker block(DBCheckBox_igen);
    DBCheckBox_igen->setChecked(teendokOwnerText(owner, "segitseg_a_munka_megkezdesehez") == QStringLiteral("1"));
}

void TTeendokForm::checkBoxToggled(bool on)
{
    TZQuery* owner = ownerRowOf(shell::dataModule());
    if (!owner || !owner->isActive() || owner->isEmpty()) return;
    // An edit already under way is carried on; only a row in Browse has to be opened for editing
    // before the field can be set.
    if (owner->state() == platform::db::DatasetState::Browse) owner->edit();
    owner->fieldByName(kTeendokSwitch).setAsInteger(on ? 1 : 0);
}

void TTeendokForm::FormClose()
{
    // Posts only a row in the Edit state, so closing without a pending change writes nothing.
    TZQuery* owner = ownerRowOf(shell::dataModule());
    if (owner && owner->state() == platform::db::DatasetState::Edit)
        platform::ui::runAction([owner] { owner->post(); });
}
