/*
 * Makes one look-up combo box: its query is set up first, then the combo is bound both to that
 * query and to the editor's row.
 */
#include "data/windows/master_lookup_box.h"

#include <QtWidgets/QComboBox>

#include "data/windows/rules/master_editor.h"
#include "data/z_query.h"
#include "platform/db/read_only_query.h"
#include "platform/widgets/field_binder.h"

namespace master {

QComboBox* lookupBox(QWidget* parent, MasterEditor& editor, const LookupBox& box, TZQuery*& query)
{
    // A pointer already in `query` is overwritten, not deleted.
    query = new TZQuery(&editor.connection(), parent);
    platform::db::readOnlyQuery(*query, box.queryName, box.sql);
    auto* combo = new QComboBox(parent);
    combo->setObjectName(box.boxName);
    platform::ui::bindLookupCombo(combo, &editor.query(), box.field, query, box.keyField, box.displayField);
    return combo;
}

} // namespace master
