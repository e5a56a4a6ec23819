/*
 * Reads the tag of a component, from a dataset's own tag or from a widget's dynamic property.
 */
#include "data/ini_funct_forms.h"

#include <QtWidgets/QTableView>
#include <QtWidgets/QWidget>

#include "platform/db/dataset.h"

namespace IniFunct {

void SetFormAppearance(QWidget*) {}

bool FormDatasetsAction(QObject*, const QString&)
{
    return true;
}

bool DatasetAction(platform::db::Dataset*, const QString&)
{
    return true;
}

void SaveGridLayout(const QString&, QTableView*) {}

bool LoadGridLayout(const QString&, QTableView*)
{
    return false;
}

int ComponentTag(const QObject* component)
{
    if (!component) return 0;
    // Datasets come first because their tag is not held in the "Tag" property.
    if (auto* ds = qobject_cast<const platform::db::Dataset*>(component)) return int(ds->tag());
    // A missing or non-numeric property converts to 0.
    return component->property("Tag").toInt();
}

void SetTaggedControls(QWidget*, bool, bool) {}

void SetTaggedControlsEnabled(QWidget*, bool) {}

} // namespace IniFunct
