/*
 * Offers two ways to edit the program's translations: a grid over the language table, and a text
 * page that generates lists and loads a translated RTF file. Generalas_ fills both text boxes and
 * keeps the matching row codes in m_codes. Bemasolas later pairs the file's lines with those
 * codes, so a list has to be generated in the same form before a file can be loaded. The grid's
 * query is opened in FormShow, and FormClose posts a pending edit before closing it.
 */
#include "settings/admin/tools/window/lang_text_form.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/file_dialogs.h"
#include "settings/admin/tools/lang_text_exchange.h"

using platform::ui::guarded;

// The grid's query and the bulk load use the same connection, held by reference, so it must
// outlive the form.
TLang_text_Form::TLang_text_Form(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_query(std::make_unique<TZQuery>(&conn))
    , m_conn(conn)
{
    setObjectName(QStringLiteral("Lang_text_Form"));
    const QString title = QStringLiteral("Nyelvi adattábla a program idegen nyelvű működtetése érdekében");
    setWindowTitle(title);
    setModal(true);
    settings::SetUpLangTextQuery(*m_query);
    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(title, this), 1);
    // Has to run before the button is made, because the button takes its caption from the action.
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    auto* exit = new QPushButton(Kilepes->text(), this);
    exit->setObjectName(QStringLiteral("KilepesButton"));
    // The button only triggers the action, so the work is connected once, to the action, at the
    // end of the constructor.
    connect(exit, &QPushButton::clicked, Kilepes, &QAction::trigger);
    head->addWidget(exit);
    root->addLayout(head);

    auto* tabs = new QTabWidget(this);
    Grid = new QTableView(tabs);
    Grid->setObjectName(QStringLiteral("Grid"));
    m_model = new platform::ui::DatasetModel(m_query.get(), this);
    m_model->setColumns({{QStringLiteral("lang_0000040e"), QStringLiteral("Magyar"), 350},
                         {QStringLiteral("lang_00000409"), QStringLiteral("Angol"), 350, true, 1},
                         {QStringLiteral("lang_00000407"), QStringLiteral("Német"), 350, true, 2},
                         {QStringLiteral("lang_formname"), QStringLiteral("Ablak neve"), 0, true, 3},
                         {QStringLiteral("lang_object_type"), QStringLiteral("Objektum típus"), 0, true, 4},
                         {QStringLiteral("lang_object"), QStringLiteral("Objektum"), 0, true, 5}});
    Grid->setModel(m_model);
    // Must follow setModel, which gives the view a new selection model; a link to the earlier one
    // would not see the user's moves.
    m_model->followCurrent(Grid->selectionModel());
    tabs->addTab(Grid, QStringLiteral("Táblázatos"));

    auto* text = new QWidget(tabs);
    auto* tl = new QVBoxLayout(text);
    auto* memos = new QHBoxLayout;
    MagyarMemo = new QPlainTextEdit(text);
    MagyarMemo->setObjectName(QStringLiteral("MagyarMemo"));
    MagyarMemo->setReadOnly(true);
    // Without wrapping, each text takes one visual line in both boxes, so a translation stands
    // level with its Hungarian text.
    MagyarMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ForditasMemo = new QPlainTextEdit(text);
    ForditasMemo->setObjectName(QStringLiteral("ForditasMemo"));
    ForditasMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memos->addWidget(MagyarMemo);
    memos->addWidget(ForditasMemo);
    tl->addLayout(memos, 1);
    auto* gen = new QHBoxLayout;
    gen->addWidget(new QLabel(QStringLiteral("Nyelv:"), text));
    ComboBox_lang_gen = new QComboBox(text);
    ComboBox_lang_gen->setObjectName(QStringLiteral("ComboBox_lang_gen"));
    // These captions are compared letter for letter in LangTargetFromText. The empty first item
    // gives None, so no language is chosen at the start.
    ComboBox_lang_gen->addItems({QString(), QStringLiteral("Angol"), QStringLiteral("Német")});
    gen->addWidget(ComboBox_lang_gen);
    addWindowAction(Generalas, "Generalas", QStringLiteral("Generálás"));
    auto* genButton = new QPushButton(Generalas->text(), text);
    genButton->setObjectName(QStringLiteral("GeneralasButton"));
    connect(genButton, &QPushButton::clicked, Generalas, &QAction::trigger);
    gen->addWidget(genButton);
    gen->addStretch();
    tl->addLayout(gen);
    auto* load = new QHBoxLayout;
    BetoltesLabel = new QLabel(text);
    BetoltesLabel->setObjectName(QStringLiteral("BetoltesLabel"));
    load->addWidget(BetoltesLabel);
    addWindowAction(BemasolasAction, "Bemasolas", QStringLiteral("Bemásolás"));
    auto* loadButton = new QPushButton(BemasolasAction->text(), text);
    loadButton->setObjectName(QStringLiteral("BemasolasButton"));
    connect(loadButton, &QPushButton::clicked, BemasolasAction, &QAction::trigger);
    load->addWidget(loadButton);
    load->addStretch();
    tl->addLayout(load);
    tabs->addTab(text, QStringLiteral("Szöveges"));
    root->addWidget(tabs, 1);

    // Shows beside the load button which language the file will be written to, since Bemasolas
    // reads this same combo.
    connect(ComboBox_lang_gen, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { BetoltesLabel->setText(t); });
    connect(Generalas, &QAction::triggered, this, guarded([this] { Generalas_(); }));
    connect(BemasolasAction, &QAction::triggered, this, guarded([this] {
        const QString name = platform::ui::openFileName(this, QStringLiteral("lang_text"), QStringLiteral("Bemásolás"),
                                                        QStringLiteral("Rich (*.rtf)"));
        // An empty name means no file was chosen, and nothing is loaded.
        if (!name.isEmpty()) Bemasolas(name);
    }));
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

TLang_text_Form::~TLang_text_Form() = default;

void TLang_text_Form::FormShow()
{
    if (!m_query->isActive()) m_query->open();
}

void TLang_text_Form::FormClose()
{
    if (m_query->isActive()) {
        // A row still being edited is posted first, as closing alone would not store it. If post
        // throws, the query stays open.
        if (m_query->state() == platform::db::DatasetState::Edit || m_query->state() == platform::db::DatasetState::Insert)
            m_query->post();
        m_query->close();
    }
}

void TLang_text_Form::Generalas_()
{
    const settings::LangTarget target = settings::LangTargetFromText(ComboBox_lang_gen->currentText());
    // Without a language, the boxes and m_codes keep the list generated before.
    if (target == settings::LangTarget::None) return;
    const settings::LangTextExport e = settings::GenerateLangText(m_conn, target);
    MagyarMemo->setPlainText(e.hungarian.join(QLatin1Char('\n')));
    ForditasMemo->setPlainText(e.translated.join(QLatin1Char('\n')));
    // Replaced together with the boxes, so the codes always belong to the list on show.
    m_codes = e.codes;
}

// Loads a translated file into the chosen language's column. The texts come from the file, not
// from ForditasMemo.
void TLang_text_Form::Bemasolas(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::UserError(QStringLiteral("A fájl nem olvasható: ") + fileName);
    // An unreadable or non-RTF file throws here, before the database is touched.
    const QStringList lines = settings::RtfLines(f.readAll());
    // The language is read now, not remembered from the generation. The codes name rows rather
    // than columns, so they hold for either language.
    const settings::LangTarget target = settings::LangTargetFromText(ComboBox_lang_gen->currentText());
    // Before the first generation m_codes is empty, so a file with any lines is refused for its
    // count.
    const int n = settings::LoadLangText(m_conn, target, m_codes, lines);
    // The load writes past the grid's dataset, so the grid would go on showing the old texts
    // without this.
    if (m_query->isActive()) m_query->refresh();
    platform::ui::showMessage(QStringLiteral("%1 sor betöltve.").arg(n));
}
