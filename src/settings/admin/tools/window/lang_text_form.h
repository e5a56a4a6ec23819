#pragma once

// "Nyelvi adattábla a program idegen nyelvű működtetése érdekében": the
// language texts in an editable grid, and the bulk translation exchange
// (the Hungarian texts one per line, the translated RTF file read back).

#include <memory>

#include <QtCore/QList>

#include "data/windows/lumaro_form.h"

namespace platform::db {
class Connection;
}

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableView;
class TZQuery;

namespace platform::ui {
class DatasetModel;
}

class TLang_text_Form : public LumaroForm {
    Q_OBJECT
public:
    TLang_text_Form(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TLang_text_Form() override;

    void Generalas_();
    // Loads the translated lines of `fileName` (the button asks for it).
    void Bemasolas(const QString& fileName);

    QTableView* Grid = nullptr;
    QPlainTextEdit* MagyarMemo = nullptr;
    QPlainTextEdit* ForditasMemo = nullptr;
    QComboBox* ComboBox_lang_gen = nullptr;
    QLabel* BetoltesLabel = nullptr;
    QAction* Generalas = nullptr;
    QAction* BemasolasAction = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    TDM& m_dm;
    std::unique_ptr<TZQuery> m_query;
    platform::ui::DatasetModel* m_model = nullptr;
    QList<int> m_codes;
    platform::db::Connection& m_conn; // the connection its creator gave it
};
