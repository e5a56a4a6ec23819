#pragma once

// The master-table editor is a rules library (data/windows/rules): windows
// that show one keep including it from here, with the grid model that shows
// its rows.
#include "data/windows/rules/master_editor.h"
#include "platform/widgets/dataset_model.h"
